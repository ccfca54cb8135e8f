#include "content/battle/CampaignArtillery.h"

#include "content/battle/ArtilleryHud.h"
#include "content/battle/BattleLook.h"
#include "content/battle/BattleTuning.h"
#include "content/battle/WeaponTemplates.h"
#include "src/battle/ammunition/Weapon.h"

#include "engine/assets/Assets.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Renderers.h"

#include <algorithm>
#include <stdexcept>

namespace Content {

namespace GBC = Velk21::GameBattleController;
namespace Ammo = MorvaGames::Velk43::Ammunition;

std::string CrewedWeaponTemplateKey(const std::string& weapon) { return "crewed_" + WeaponTemplateKey(weapon); }

void RegisterCrewedWeaponTemplates() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    for (const WeaponTuning& weapon : Tuning().weapons) {
        if (weapon.kind != WeaponTuning::Kind::Mortar) continue;
        WeaponTuning copy = weapon;
        Eng::Assets::RegisterTemplate(CrewedWeaponTemplateKey(weapon.name), [copy](Eng::GameObject& root) {
            BuildWeaponTemplate(root, copy);
            AddCannonBrain(root, copy.side);
        });
    }
}

namespace {

using GunList = std::vector<Eng::Ref<Ammo::WeaponController>>;
using PhaseList = std::vector<Eng::Ref<GBC::ScriptingArtilleryController>>;

// The player's guns of the artillery phases (every phase lists the same ones).
GunList AllyGunsOf(const PhaseList& phases) {
    for (const auto& ref : phases)
        if (auto* phase = ref.get()) return phase->AllyWeapons();
    return {};
}

// The guns of the latest artillery phase that has spawned any: the phases run in order, and a
// finished phase's guns are all destroyed, or live on beside the next phase's (a combined phase
// ends with its banner), where the next rebuild of the call list finds them.
GunList EnemyGunsOf(const PhaseList& phases) {
    for (auto it = phases.rbegin(); it != phases.rend(); ++it)
        if (auto* phase = it->get(); phase && !phase->EnemyWeapons().empty()) return phase->EnemyWeapons();
    return {};
}

// The light dims at the rate of the first phase of each kind in the file (the light keys its
// rates by the kind of phase; the files give every phase of a kind the same rate).
std::vector<GBC::LightTimeToMinData> LightRates(const BattleDefinition& battle) {
    std::vector<GBC::LightTimeToMinData> rates;
    for (const BattlePhaseData& phase : battle.phases) {
        const bool listed = std::any_of(rates.begin(), rates.end(), [&](const GBC::LightTimeToMinData& r) {
            return r.scriptingType == phase.type;
        });
        if (!listed) rates.push_back({phase.type, phase.lightTimeToMin});
    }
    return rates;
}

// A low earth bank just ahead of the player's guns that catches the flattest enemy shells.
Eng::GameObject* BuildCover(const BattleDefinition& battle, const std::vector<Eng::GameObject*>& guns) {
    float front = battle.scene.groundMinX;
    for (Eng::GameObject* gun : guns) front = std::max(front, gun->transform().position().x);
    const float x = front + 4.0f;
    Eng::GameObject* cover = Eng::GameObject::Create("Cover");
    cover->SetLayer(BattleLayers::Obstacle);
    cover->transform().SetPosition({x, battle.SurfaceY(x) + 0.45f, 0.0f});
    auto* box = cover->AddComponent<Eng::BoxCollider2D>();
    box->SetSize({1.8f, 0.9f});
    auto* sprite = cover->AddComponent<Eng::SpriteRenderer>();
    sprite->sprite = BattleLook::RoundedRect({1.8f, 0.9f}, 0.35f);
    sprite->color = BattleLook::kEarth;
    sprite->sortingOrder = -5;
    return cover;
}

Ammo::Ballistic* ShellOf(const std::string& weapon) {
    Eng::GameObject* tpl = Eng::Assets::GetTemplate(CrewedWeaponTemplateKey(weapon));
    auto* gun = tpl ? tpl->GetComponent<Ammo::Gun>() : nullptr;
    return gun ? gun->ballistic.get() : nullptr;
}

Ammo::Effect* EnemyEffect(const std::string& effect) {
    Eng::GameObject* tpl = Eng::Assets::GetTemplate(SideTemplateKey(effect, BattleSide::Enemy));
    if (!tpl) throw std::runtime_error("The effect '" + effect + "' cannot be built");
    auto* made = tpl->GetComponent<Ammo::Effect>();
    if (!made) throw std::runtime_error("The effect '" + effect + "' has no Effect");
    return made;
}

} // namespace

CampaignArtilleryObjects BuildCampaignArtillery(const BattleDefinition& battle, const CampaignArtilleryInput& input) {
    CampaignArtilleryObjects out;
    for (Eng::GameObject* gun : input.allyGuns) AddCannonBrain(*gun, BattleSide::Ally);

    const PhaseList phases = input.artilleryPhases;
    ArtilleryAiWiring wiring;
    wiring.allyGuns = [phases] { return AllyGunsOf(phases); };
    wiring.enemyGuns = [phases] { return EnemyGunsOf(phases); };
    wiring.enemyManager = input.enemyManager;
    const float minX = battle.scene.groundMinX, maxX = battle.scene.groundMaxX;
    wiring.windCenter = {(minX + maxX) * 0.5f, battle.scene.groundTopY + 100.0f};
    wiring.windSize = {maxX - minX + 200.0f, 220.0f};
    out.ai = BuildArtilleryAi(wiring);

    // The battle's own tuning over the shared defaults.
    out.ai.enemyCallDiff->diffData.clear();
    for (const auto& [diff, data] : battle.difficulty) {
        GBC::DiffData<GBC::EnemyCallArtilleryDiffData> entry;
        entry.diffType = diff;
        entry.diffData.intervalCallArtillery = data.enemyCallInterval;
        entry.diffData.firstCallDelay = data.enemyCallFirstDelay;
        out.ai.enemyCallDiff->diffData.push_back(entry);
    }
    out.ai.light->lightTimeToMinData = LightRates(battle);
    out.ai.wind->maxRandomWind = battle.windMax;
    out.ai.wind->changeInterval = battle.windChangeInterval;
    out.injected.push_back(out.ai.enemyCallDiff);

    Eng::GameObject* pickers = Eng::GameObject::Create("Difficulty");
    if (!input.allyGuns.empty()) {
        out.cover = BuildCover(battle, input.allyGuns);
        out.coverDiff = pickers->AddComponent<GBC::EnableDiffController>();
        out.coverDiff->objEnable = out.cover;
        for (const auto& [diff, data] : battle.difficulty)
            if (data.cover) out.coverDiff->diffData.push_back({diff, {*data.cover}});
        out.injected.push_back(out.coverDiff);
    }
    // One picker per kind of enemy shell the phases fire.
    std::vector<Ammo::Ballistic*> shells;
    for (const BattlePhaseData& phase : battle.phases)
        for (const BattleEnemyGunSpawn& gun : phase.enemyGuns)
            if (Ammo::Ballistic* shell = ShellOf(gun.weapon); shell && std::find(shells.begin(), shells.end(), shell) == shells.end())
                shells.push_back(shell);
    // Without a battery of its own the enemy has nothing to call on.
    if (shells.empty()) out.ai.enemyCommand->enabledAutoCall = false;
    for (Ammo::Ballistic* shell : shells) {
        auto* picker = pickers->AddComponent<GBC::BallisticEffectDiffController>();
        picker->ballistic = shell;
        for (const auto& [diff, data] : battle.difficulty)
            if (!data.enemyShellEffect.empty()) picker->diffData.push_back({diff, {EnemyEffect(data.enemyShellEffect)}});
        out.injected.push_back(picker);
        if (!out.enemyShellDiff) out.enemyShellDiff = picker;
    }

    if (input.hudCanvas) {
        ArtilleryHudObjects hud = BuildArtilleryHud(*input.hudCanvas, ArtilleryAi().maxCallCount, !input.allyGuns.empty());
        if (hud.callView) out.callView = &hud.callView->gameObject();
        out.callBanner = &hud.callBanner->gameObject();
        out.windView = &hud.wind->gameObject();
        out.diffView = &hud.diff->gameObject();
        out.injected.push_back(hud.diff);
    }
    return out;
}

} // namespace Content
