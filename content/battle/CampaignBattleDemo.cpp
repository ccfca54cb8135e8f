/*
 * Plays a campaign battle by itself by counting frames: it dismisses the tutorial and then the
 * intro through their own buttons, accepts one artillery call, and fires the player's ready guns
 * on every later frame. Registration puts one such component into a separate scene per battle, on
 * top of the normal battle build.
 */
#include "content/battle/CampaignBattleDemo.h"

#include "content/battle/CampaignBattles.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/control/CallArtilleryView.h"
#include "src/battle/control/IntroduceBattle.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace Content {

namespace Ammo = MorvaGames::Velk43::Ammunition;
namespace GBC = Velk21::GameBattleController;

void CampaignBattleDemo::Update() {
    ++_frame;
    // The presses come two frames apart, tutorial first, and both frames return early, so no gun
    // fires before frame 5.
    if (_frame == 2 || _frame == 4) {
        for (auto* intro : Eng::Engine::FindObjectsByType<GBC::IntroduceBattle>()) {
            if (_frame == 2 && intro->btnCloseTutorial) intro->btnCloseTutorial->Press();
            if (_frame == 4 && intro->btnSkip) intro->btnSkip->Press();
        }
        return;
    }
    if (_frame < 4) return;
    if (_frame == 240) // one call of the player's, for its banner
        for (auto* view : Eng::Engine::FindObjectsByType<MorvaGames::Velk21::GameBattleController::CallArtilleryView>()) {
            view->OnCallArtilleryClicked();
            view->OnAcceptClicked();
        }
    for (auto* gun : Eng::Engine::FindObjectsByType<Ammo::WeaponController>())
        if (gun->gameObject().tag() == "AllyWeapon" && gun->Weapon()->State() == Ammo::WeaponState::Ready)
            gun->OnAttackWeapon();
}

void RegisterCampaignBattleDemos() {
    for (const auto& entry : EnumTable<IDMapBattle>::entries) {
        if (entry.value == IDMapBattle::None) continue;
        const IDMapBattle id = entry.value;
        // Scene values are battle values plus 100: battle 3 takes the name of scene 103, followed
        // by "Demo".
        const std::string scene(EnumName(static_cast<BattleScene>(100 + EnumToInt(id))));
        Eng::SceneManager::RegisterScene(scene + "Demo", [id](Eng::Scene&) {
            BuildCampaignBattle(CampaignBattleDefinition(id));
            Eng::GameObject::Create("CampaignBattleDemo")->AddComponent<CampaignBattleDemo>();
        });
    }
}

} // namespace Content
