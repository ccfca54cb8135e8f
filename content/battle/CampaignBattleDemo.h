#pragma once
// A campaign battle as a showcase ("<BattleScene>Demo", e.g. "SarvoBattleDemo"): the tutorial
// and the intro are passed at once and every gun of the player fires whenever it is ready, and
// one artillery call goes out after 4 s, so
// that a person (or a screenshot) sees the enemy's counter-fire, shells and blasts without
// playing.
#include "engine/core/Component.h"

namespace Content {

class CampaignBattleDemo : public Eng::Behaviour {
protected:
    void Update() override;

private:
    int _frame = 0;
};

// Registers the showcase of each campaign battle scene.
void RegisterCampaignBattleDemos();

} // namespace Content
