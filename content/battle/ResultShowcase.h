#pragma once
// Two showcase scenes of a battle's end, for a person or a screenshot to see the result modal
// without playing: "TestBattleResultWin" starts the game's data, opens the first campaign battle,
// skips its intro and destroys the enemy's guns through their health; "TestBattleResultLose"
// does the same but lets the time run out.
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace Content {

inline constexpr const char* kResultWinShowcaseScene = "TestBattleResultWin";
inline constexpr const char* kResultLoseShowcaseScene = "TestBattleResultLose";

class ResultShowcase : public Eng::Behaviour {
public:
    bool isWin = true;

protected:
    void Start() override;

private:
    Eng::Task<void> Run();
};

// Registers the two showcase scenes.
void RegisterResultShowcase();

} // namespace Content
