#pragma once
// The test battle as a showcase ("TestBattleDemo"): every gun of both sides fires by itself, in
// turn, whenever it is ready, so that a person (or a screenshot) sees shells, trails and blasts
// without playing. Guns take no damage here.
#include "engine/core/Component.h"

namespace Content {

inline constexpr const char* kTestBattleDemoScene = "TestBattleDemo";

class BattleShowcaseFire : public Eng::Behaviour {
public:
    float firstShotDelay = 0.3f; // seconds after the battle starts
    float spacing = 0.45f;       // seconds between two guns' shots

protected:
    void Start() override;
    void Update() override;

private:
    float _clock = 0;
    float _nextShot = 0;
    size_t _turn = 0;
};

// Registers the showcase scene (the test battle with the showcase fire).
void RegisterBattleShowcase();

} // namespace Content
