/*
 * Turns a battle definition into a playable scene and registers one such scene per campaign
 * battle. The build order matters, because each stage hands objects to later ones: ground, hills
 * and the player's guns come first, then the systems on one logic object, the intro and banner,
 * the phases, the artillery wiring, and finally the injection scope and the HUDs. Phases reach the
 * scripting in the order of the definition. Definitions are loaded on first use and kept, while
 * the crewed gun templates have to be registered before a battle with enemy guns is built.
 */
#include "content/battle/CampaignBattles.h"

#include "content/battle/BattleHud.h"
#include "content/battle/BattleLook.h"
#include "content/battle/CampaignArtillery.h"
#include "content/battle/CampaignBattleDemo.h"
#include "content/battle/CheckPointGate.h"
#include "content/battle/CoverGate.h"
#include "content/battle/ResultContent.h"
#include "content/battle/SoldierHud.h"
#include "content/battle/SoldierTemplates.h"
#include "content/audio/AudioContent.h"
#include "content/ui/UiLook.h"
#include "content/ui/UiTransitions.h"
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/characters/ArmyAllyManager.h"
#include "src/battle/characters/ArmyEnemyManager.h"
#include "src/battle/control/ActiveObjectInScripting.h"
#include "src/battle/control/CheckPointTrigger.h"
#include "src/battle/control/CommonBattleLogicController.h"
#include "src/battle/control/CommonBattleScripting.h"
#include "src/battle/control/GameBattleScope.h"
#include "src/battle/control/IntroduceBattle.h"
#include "src/battle/control/ScriptingArtilleryController.h"
#include "src/battle/control/ScriptingOffensiveController.h"
#include "src/battle/control/ScriptingUITransition.h"
#include "src/core/language/LocaleHelper.h"

#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Content {

namespace GBC = Velk21::GameBattleController;
namespace GC = MorvaGames::Ingame::GameCharacter;
namespace Ammo = MorvaGames::Velk43::Ammunition;

// The lock is held during the load as well, so two callers asking for the same battle cannot both
// read its file. The returned reference stays valid when other battles are added, because a
// std::map does not move its elements. If loading throws, nothing is stored and the next call
// tries again.
const BattleDefinition& CampaignBattleDefinition(IDMapBattle battle) {
    static std::map<IDMapBattle, BattleDefinition> cache;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    auto it = cache.find(battle);
    if (it == cache.end()) it = cache.emplace(battle, LoadBattleDefinition(BattleDefinitionFile(battle))).first;
    return it->second;
}

namespace {

// The remaining-time asset every battle writes and the timer reads.
const std::shared_ptr<MorvaGames::EntitySystem::GameDataSO>& BattleTimeData() {
    // Created on the first call and shared by every battle built afterwards, so a value left by
    // one battle is still there until the next one overwrites it.
    static const auto data = MorvaGames::EntitySystem::GameDataSO::Create();
    return data;
}

Eng::GameObject* Marker(const std::string& name, Eng::Transform* parent, Eng::Vec3 at) {
    Eng::GameObject* go = Eng::GameObject::Create(name, parent);
    go->transform().SetPosition(at);
    return go;
}

// The hills of the profile: one convex slab per stretch, from the flat ground up to the surface.
void BuildTerrain(const BattleDefinition& battle, Eng::GameObject* ground) {
    const float base = battle.scene.groundTopY;
    // Each stretch joins point i-1 to point i, so a profile with fewer than two points builds no
    // hills. With the base at 0, the stretch from (10, 0) to (20, 3) becomes a slab with the
    // corners (10, -0.4), (20, -0.4), (20, 3) and (10, 0).
    for (size_t i = 1; i < battle.terrain.size(); ++i) {
        const Eng::Vec2 a = battle.terrain[i - 1], b = battle.terrain[i];
        // A stretch with both ends at or below the flat ground has nothing to raise, and the flat
        // ground's own collider already covers it. One end above the base is enough to need a
        // slab.
        if (a.y <= base && b.y <= base) continue;
        Eng::GameObject* slab = Eng::GameObject::Create("Hill" + std::to_string(i), &ground->transform());
        slab->SetLayer(BattleLayers::Ground);
        // The corner points are battle coordinates, so the slab itself has to stand at the origin;
        // an offset here would shift its collider and its sprite away from the profile.
        slab->transform().SetPosition({0.0f, 0.0f, 0.0f});
        std::vector<Eng::Vec2> points{{a.x, base - 0.4f}, {b.x, base - 0.4f}, {b.x, b.y}, {a.x, a.y}};
        auto* poly = slab->AddComponent<Eng::PolygonCollider2D>();
        poly->SetPoints(points);
        auto* sprite = slab->AddComponent<Eng::SpriteRenderer>();
        // The scene name and the stretch number keep the sprite names of different hills and
        // battles apart. Collider and sprite use the same points, so what is seen is what shells
        // and soldiers meet.
        sprite->sprite = BattleLook::Polygon("hill_" + battle.scene.name + std::to_string(i), points);
        sprite->color = BattleLook::kEarth;
        sprite->sortingOrder = -8; // over the flat ground's grass, which the hill buries
        // The hill's own grass along its surface.
        Eng::GameObject* turf = Eng::GameObject::Create("Turf", &slab->transform());
        auto* turfSprite = turf->AddComponent<Eng::SpriteRenderer>();
        // A strip 0.3 deep whose upper edge is the collider's surface. It lies inside the slab's
        // outline on a raised stretch and is drawn one order above the earth, or the earth would
        // hide it.
        turfSprite->sprite = BattleLook::Polygon("turf_" + battle.scene.name + std::to_string(i),
                                                 {{a.x, a.y - 0.3f}, {b.x, b.y - 0.3f}, {b.x, b.y}, {a.x, a.y}});
        turfSprite->color = BattleLook::kGrass;
        turfSprite->sortingOrder = -7;
    }
}

// The crewed variant of a gun: the guns a phase spawns answer the player and join the calls.
Ammo::WeaponController* GunTemplate(const std::string& weapon) {
    // Crewed templates exist only for the catalogue's mortars, and only once
    // RegisterCrewedWeaponTemplates has run. A weapon that cannot be resolved stops the scene
    // build here with its name, instead of leaving a null gun in a phase for the spawn to run
    // into.
    Eng::GameObject* tpl = Eng::Assets::GetTemplate(CrewedWeaponTemplateKey(weapon));
    if (!tpl) throw std::runtime_error("The weapon '" + weapon + "' cannot be built");
    auto* controller = tpl->GetComponent<Ammo::WeaponController>();
    if (!controller) throw std::runtime_error("The weapon '" + weapon + "' has no WeaponController");
    return controller;
}

// Plain pointers for wiring; the scene's objects own the components. The intro component sits on
// the logic object, the banner component on the HUD canvas.
struct BattleUi {
    GBC::IntroduceBattle* intro = nullptr;
    GBC::ScriptingUITransition* banner = nullptr;
};

// The intro (panel, text, skip button), the tutorial panel and the phase banner, on a canvas of
// their own above the drag surface.
BattleUi BuildBattleUi(const BattleDefinition& battle, Eng::GameObject* logic) {
    using namespace UiLook;
    Eng::GameObject* canvasObject = Eng::CreateUIObject("BattleHudCanvas");
    canvasObject->AddComponent<Eng::Canvas>()->SetSortingOrder(10);
    canvasObject->AddComponent<Eng::CanvasScaler>();
    Eng::Transform& canvas = canvasObject->transform();

    BattleUi ui;
    // Intro: a shaded panel with the battle's briefing and the button that starts the battle.
    Eng::GameObject* intro = Element("Introduce", canvas, {1280, 720});
    auto* introRect = intro->transformAs<Eng::RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the panel over the whole canvas,
    // whatever its shape, so the 1280 by 720 given above does not limit it.
    introRect->SetAnchors({0, 0}, {1, 1});
    introRect->SetSizeDelta({0, 0});
    auto* shade = intro->AddComponent<Eng::Image>();
    shade->SetColor(kShade);
    auto* panelGroup = intro->AddComponent<Eng::CanvasGroup>();
    Eng::GameObject* card = Element("IntroCard", intro->transform(), {880, 420});
    auto* cardImage = card->AddComponent<Eng::Image>();
    cardImage->SetSprite(Panel({880, 420}));
    cardImage->SetColor(kPanel);
    Eng::Text* introText = Label("IntroText", card->transform(), {800, 260}, {0, 40},
                                 MorvaGames::LocaleHelper::GetLocale(battle.introKey), kBodySize);
    introText->SetColor(Eng::Color(kText.r, kText.g, kText.b, 0.0f)); // fades in after the panel
    // No click handler is passed here. The button takes effect through IntroduceBattle, which
    // receives it as btnSkip below.
    Eng::Button* skip = TextButton("BtnSkip", card->transform(), {260, 72}, {0, -150},
                                   MorvaGames::LocaleHelper::GetLocale("skip_str"), kAccent, kTextDark, nullptr);

    // Tutorial: shown over everything on the first visit; its close button also hides it.
    Eng::GameObject* tutorial = Element("Tutorial", canvas, {1280, 720});
    auto* tutorialRect = tutorial->transformAs<Eng::RectTransform>();
    tutorialRect->SetAnchors({0, 0}, {1, 1});
    tutorialRect->SetSizeDelta({0, 0});
    tutorial->AddComponent<Eng::Image>()->SetColor(kShade);
    auto* tutorialGroup = tutorial->AddComponent<Eng::CanvasGroup>();
    Eng::GameObject* tutorialCard = Element("TutorialCard", tutorial->transform(), {900, 460});
    auto* tutorialImage = tutorialCard->AddComponent<Eng::Image>();
    tutorialImage->SetSprite(Panel({900, 460}));
    tutorialImage->SetColor(kPanel);
    Label("TutorialText", tutorialCard->transform(), {820, 300}, {0, 50},
          MorvaGames::LocaleHelper::GetLocale(battle.tutorialKey), kBodySize);
    Eng::Button* close = TextButton("BtnCloseTutorial", tutorialCard->transform(), {260, 72}, {0, -165},
                                    MorvaGames::LocaleHelper::GetLocale("close_str"), kAccent, kTextDark, nullptr);
    // The listener holds a Ref and checks it on each click, because a captured raw pointer would
    // dangle if the tutorial object were destroyed before the button's listener.
    Eng::Ref<Eng::GameObject> tutorialRef(tutorial);
    close->onClick.AddListener([tutorialRef] {
        if (Eng::GameObject* t = tutorialRef.get()) t->SetActive(false);
    });
    // Built hidden, and nothing in this function shows it. The click listener above only ever
    // hides it, so showing it is left to whoever holds the panel.
    tutorial->SetActive(false);

    // Placed on the logic object rather than on one of the panels, so that deactivating the intro
    // or the tutorial does not deactivate the component that runs them.
    ui.intro = logic->AddComponent<GBC::IntroduceBattle>();
    ui.intro->goIntroduce = intro;
    ui.intro->panelIntroduce = panelGroup;
    ui.intro->txtTextIntroBattle = introText;
    ui.intro->iDBattle = battle.battle;
    ui.intro->panelTutorial = tutorialGroup;
    ui.intro->btnCloseTutorial = close;
    ui.intro->btnSkip = skip;

    // Phase banner across the upper third.
    Eng::GameObject* bannerArea = Element("ScriptingTransition", canvas, {1280, 720});
    auto* areaRect = bannerArea->transformAs<Eng::RectTransform>();
    areaRect->SetAnchors({0, 0}, {1, 1});
    areaRect->SetSizeDelta({0, 0});
    Eng::GameObject* banner = Element("Banner", bannerArea->transform(), {760, 110}, {0, 180});
    auto* bannerImage = banner->AddComponent<Eng::Image>();
    bannerImage->SetSprite(Panel({760, 110}, 20));
    bannerImage->SetColor(kPanel);
    auto* bannerGroup = banner->AddComponent<Eng::CanvasGroup>();
    Eng::Text* bannerText = Label("BannerText", banner->transform(), {720, 90}, {0, 0}, "", kTitleSize, kAccent, true);
    // Only the banner itself starts inactive. The transition component goes on the surrounding
    // area, which stays active and can therefore bring the banner up again.
    banner->SetActive(false);
    ui.banner = bannerArea->AddComponent<GBC::ScriptingUITransition>();
    ui.banner->uiTransition = bannerGroup;
    ui.banner->txtText = bannerText;
    ui.banner->durationShow = 2.0f; // the default hold
    ui.banner->animIn = UiTransitions::PopIn();
    ui.banner->animOut = UiTransitions::PopOut();
    return ui;
}

} // namespace

void BuildCampaignBattle(const BattleDefinition& battle) {
    BattleSceneObjects scene = BuildBattleScene(battle.scene);
    BuildTerrain(battle, scene.ground);
    // BuildBattleScene receives only battle.scene, without the terrain profile, so the guns are
    // set on the hills afterwards. Both gun lists must have the same order, as they are paired by
    // index. This has to happen before BuildCampaignArtillery, which places the cover 4 units
    // ahead of the foremost gun's position.
    for (size_t i = 0; i < scene.allyGuns.size(); ++i) {
        const float x = battle.scene.allyGuns[i].x;
        scene.allyGuns[i]->transform().SetPosition({x, battle.SurfaceY(x), 0.0f});
    }

    // The battle's systems: stock, logic, scripting and the two armies.
    Eng::GameObject* logic = Eng::GameObject::Create("BattleLogic");
    auto* stock = logic->AddComponent<Ammo::GameBattleInventory>();
    auto* controller = logic->AddComponent<GBC::CommonBattleLogicController>();
    auto* scripting = logic->AddComponent<GBC::CommonBattleScripting>();
    auto* allies = logic->AddComponent<GC::ArmyAllyManager>();
    auto* enemies = logic->AddComponent<GC::ArmyEnemyManager>();
    controller->iDBattle = battle.battle;
    // The HUD at the end is given this same object, which is how its timer sees the time of the
    // battle; a separate instance on either side would cut that link.
    controller->gameDataSo = BattleTimeData();
    controller->commonBattleScripting = scripting;
    // The enemy's command point stands 5 units inside the right edge, at surface height: with a
    // ground that ends at x = 60 it is at x = 55.
    Eng::GameObject* command = Marker("EnemyCommand", &logic->transform(),
                                      {battle.scene.groundMaxX - 5.0f, battle.SurfaceY(battle.scene.groundMaxX - 5.0f), 0.0f});
    enemies->commandPosition = &command->transform();

    BattleUi ui = BuildBattleUi(battle, logic);
    scripting->introduceBattle = ui.intro;

    // Collected once and copied into each artillery phase. A placed object without a
    // WeaponController is left out of this list but still gets a gunner and injection through
    // scene.allyGuns.
    std::vector<Eng::Ref<Ammo::WeaponController>> allyGuns;
    for (Eng::GameObject* gun : scene.allyGuns)
        if (auto* c = gun->GetComponent<Ammo::WeaponController>()) allyGuns.emplace_back(c);

    // Phases are sorted by kind for the later wiring, each list in battle order. The enemy's call
    // list depends on that order, because it searches the artillery phases from the back for the
    // latest one with guns.
    std::vector<Eng::Ref<GBC::ScriptingArtilleryController>> artilleryPhases;
    std::vector<Eng::Ref<GBC::ScriptingController>> infantryPhases;
    Eng::GameObject* phases = Eng::GameObject::Create("Phases");
    for (size_t i = 0; i < battle.phases.size(); ++i) {
        const BattlePhaseData& data = battle.phases[i];
        Eng::GameObject* go = Eng::GameObject::Create("Phase" + std::to_string(i), &phases->transform());
        GBC::ScriptingController* phase = nullptr;
        // Only the Offensive type builds an infantry phase. Every other type, combined ones
        // included, takes the artillery branch and passes its type on to the controller.
        if (data.type == GBC::ScriptingType::Offensive) {
            auto* offensive = go->AddComponent<GBC::ScriptingOffensiveController>();
            GBC::OffensiveDataLevel level;
            for (size_t k = 0; k < data.allies.size(); ++k) {
                const auto& s = data.allies[k];
                // Spawn points lie 0.6 above the surface at their x, so a soldier placed where the
                // hill is 2 high starts at 2.6 rather than inside the ground.
                Eng::GameObject* at = Marker("AllySpawn" + std::to_string(k), &go->transform(), {s.x, battle.SurfaceY(s.x) + 0.6f, 0});
                level.allyData.push_back({&SoldierTemplate(s.soldier), &at->transform(), IDInventoryItem::None});
            }
            for (size_t k = 0; k < data.enemies.size(); ++k) {
                const auto& s = data.enemies[k];
                Eng::GameObject* at = Marker("EnemySpawn" + std::to_string(k), &go->transform(), {s.x, battle.SurfaceY(s.x) + 0.6f, 0});
                level.enemyData.push_back({&SoldierTemplate(s.soldier), &at->transform(), IDEnemyInventoryItem::None});
            }
            // The definition describes one set of soldiers per phase, so the controller's list of
            // levels receives exactly one entry.
            offensive->offensiveLevelData.offensiveData.push_back(std::move(level));
            offensive->armyAllyManager = allies;
            offensive->armyEnemyManager = enemies;
            offensive->cameraTransform = &scene.camera->transform();
            // The goal line: a tall trigger at the checkpoint that the player's soldiers cross.
            Eng::GameObject* flag = Marker("CheckPoint", &go->transform(),
                                           {data.checkpointX, battle.SurfaceY(data.checkpointX) + 2.0f, 0});
            flag->SetLayer(BattleLayers::Checkpoint);
            auto* zone = flag->AddComponent<Eng::BoxCollider2D>();
            // The zone is centred on the flag, 2 above the surface, so it reaches from 1 below the
            // ground to 5 above it. On a surface at height 1 it spans 0 to 6, which leaves no gap
            // under or just over a walking soldier.
            zone->SetSize({1.0f, 6.0f});
            zone->SetIsTrigger(true);
            auto* trigger = flag->AddComponent<GBC::CheckPointTrigger>();
            // The mask holds the player's unit layer alone, so enemy soldiers and shells passing
            // the line do not complete the phase.
            trigger->layerMask = BattleLayers::Bit(BattleLayers::AllyUnit);
            auto* pole = Eng::GameObject::Create("Pole", &flag->transform());
            auto* poleSprite = pole->AddComponent<Eng::SpriteRenderer>();
            poleSprite->sprite = BattleLook::Rect({0.12f, 4.0f});
            poleSprite->color = BattleLook::kSteel;
            offensive->completeTrigger = trigger;
            // The gate sits beside the phase controller and not on the flag it refers to, so it
            // keeps running even while the flag is inactive.
            auto* gate = go->AddComponent<CheckPointGate>();
            gate->phase = Eng::Ref<GBC::ScriptingController>(offensive);
            gate->checkpoint = flag;
            infantryPhases.emplace_back(offensive);
            phase = offensive;
        } else {
            auto* artillery = go->AddComponent<GBC::ScriptingArtilleryController>();
            // Keeps the exact artillery type of the definition, since several types share this
            // branch. The light's dimming rates are keyed by type as well.
            artillery->scriptingType = data.type;
            artillery->pointFocus = &Marker("Focus", &go->transform(), {data.focus.x, data.focus.y, 0})->transform();
            artillery->minBound = &Marker("MinBound", &go->transform(), {data.minBound.x, data.minBound.y, 0})->transform();
            artillery->maxBound = &Marker("MaxBound", &go->transform(), {data.maxBound.x, data.maxBound.y, 0})->transform();
            GBC::ArtilleryLevelDataConfig level;
            for (const auto& g : data.enemyGuns) {
                GBC::WeaponLevelDataConfig w;
                w.positionSpawnY = g.y;
                w.positionSpawnXMin = g.start;
                // The range covers the amount - 1 steps between the guns plus 5 further steps per
                // gun. With start 40, step 2 and amount 3 that is 40 + 2 * (2 + 15) = 74; a single
                // gun still gets 5 steps of room.
                w.positionSpawnXMax = g.start + g.step * static_cast<float>((g.amount - 1) + 5 * g.amount);
                w.startSpawnPosition = g.start;
                w.stepSpawnPosition = g.step;
                w.amount = g.amount;
                w.weaponController = GunTemplate(g.weapon);
                level.weaponData.push_back(std::move(w));
            }
            artillery->artilleryEnemyLevelDataConfigs.push_back(std::move(level));
            // Every phase gets the same guns, which lets the artillery wiring take the player's
            // guns from the first phase that still exists.
            artillery->allyWeapon = allyGuns;
            artilleryPhases.emplace_back(artillery);
            phase = artillery;
        }
        // Both kinds are added here in definition order, one entry per phase.
        scripting->scriptingControllers.emplace_back(phase);
    }

    // Gunners of both sides, the calls, the difficulty tuning, light, wind and their views.
    CampaignArtilleryInput artilleryInput;
    artilleryInput.allyGuns = scene.allyGuns;
    artilleryInput.artilleryPhases = artilleryPhases;
    artilleryInput.enemyManager = enemies;
    artilleryInput.hudCanvas = &scene.canvas->transform();
    // Has to follow the phase loop: the call lists capture a copy of artilleryPhases, so a phase
    // added later would never join the calls. It also has to precede the scope, which needs the
    // components returned in injected.
    const CampaignArtilleryObjects artillery = BuildCampaignArtillery(battle, artilleryInput);
    // There is no cover when the player has no placed guns, and without an infantry phase no gate
    // is added and the cover is left as the difficulty picker sets it.
    if (artillery.cover && !infantryPhases.empty()) {
        auto* coverGate = logic->AddComponent<CoverGate>();
        coverGate->infantryPhases = infantryPhases;
        coverGate->cover = artillery.cover;
    }

    // The battle's scope: its stock for everything injected in the scene (the logic, the guns'
    // ammunition listeners) and for soldiers and guns spawned later.
    Eng::GameObject* scopeObject = Eng::GameObject::Create("GameBattleScope");
    auto* scope = scopeObject->AddComponent<GBC::GameBattleScope>();
    scope->gameBattleController = stock;
    // The stock is both what the scope provides and one of the components it injects.
    scope->autoInjectComponents.emplace_back(static_cast<Eng::Component*>(stock));
    scope->autoInjectComponents.emplace_back(static_cast<Eng::Component*>(controller));
    for (Eng::Component* picker : artillery.injected) scope->autoInjectComponents.emplace_back(picker);
    for (Eng::GameObject* gun : scene.allyGuns) scope->autoInjectGameObjects.emplace_back(gun);
    AddBattleResult(controller, scope);
    // The soldier panel, for a battle with an infantry phase: the phase picks its first soldier.
    const bool hasInfantry = std::any_of(battle.phases.begin(), battle.phases.end(), [](const BattlePhaseData& p) {
        return p.type == GBC::ScriptingType::Offensive;
    });
    if (hasInfantry && scene.canvas) BuildSoldierHud(scene.canvas->transform());
    // Comes last, as it needs the finished scene objects and the time data already assigned to the
    // controller.
    BuildBattleHud(battle.scene, scene, controller->gameDataSo);
}

// A repeated call returns at once, so no scene is registered twice. The crewed templates are
// registered before the scenes, because building a battle with enemy guns looks them up by key.
void RegisterCampaignBattles() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterCrewedWeaponTemplates();
    RegisterCampaignBattleDemos();
    for (const auto& entry : EnumTable<IDMapBattle>::entries) {
        if (entry.value == IDMapBattle::None) continue;
        const IDMapBattle id = entry.value;
        // Scene values are battle values plus 100, so battle 3 is registered under the name of
        // scene 103. The demo scenes rely on the same offset, and a change must be made in both
        // places.
        const std::string scene(EnumName(static_cast<BattleScene>(100 + EnumToInt(id))));
        // Only the id is captured. The definition is read when the scene is first built, so
        // registering all battles opens no battle file, and a faulty one shows up only when its
        // own scene loads.
        Eng::SceneManager::RegisterScene(scene, [id](Eng::Scene&) { BuildCampaignBattle(CampaignBattleDefinition(id)); });
    }
}

} // namespace Content
