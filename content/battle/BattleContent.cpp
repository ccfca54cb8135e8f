/*
 * Reads a battle's JSON file into checked scene data and builds the battlefield from it: physics
 * settings, ground, camera rig, canvas with its drag surface, and guns. The loader throws at the
 * first problem it meets, naming the file and the entry, so a scene is never built from half-read
 * data. Guns are copied from templates, so RegisterBattleContent has to come before the first
 * scene is built. The test scene it registers builds the battlefield first and then passes the
 * resulting objects on to the stock, the squads and the HUD. The entity registry and the test
 * battle's data live in function statics and are shared by later calls.
 */
#include "content/battle/BattleContent.h"

#include "content/battle/BattleLook.h"
#include "content/battle/BattleShowcaseFire.h"
#include "content/battle/CampaignBattles.h"
#include "content/battle/BattleTuning.h"
#include "content/battle/AimHud.h"
#include "content/battle/BattleHud.h"
#include "content/battle/SoldierTemplates.h"
#include "content/battle/SoldierTuning.h"
#include "content/battle/TestBattleSquads.h"
#include "content/battle/TestBattleStock.h"
#include "content/battle/WeaponTemplates.h"
#include "src/battle/ammunition/Mortar.h"
#include "src/battle/ammunition/RotateController.h"
#include "src/battle/ammunition/WeaponController.h"
#include "engine/ui/UI.h"
#include "src/battle/camera/CameraDraging.h"
#include "src/battle/camera/CameraShake.h"
#include "src/battle/camera/CameraTracking.h"
#include "src/battle/entity_system/UpdateSystemManager.h"
#include "src/game_data/records/CatalogueLoader.h"

#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace Content {

namespace Ammo = MorvaGames::Velk43::Ammunition;
namespace Cam = MorvaGames::CameraBehaviours;

// Made on the first call and held by the static pointer until the program ends, so the registry
// outlives each scene whose UpdateSystemManager refers to it.
const std::shared_ptr<MorvaGames::EntitySystem::EntityDataSO>& BattleEntityData() {
    static const auto registry = MorvaGames::EntitySystem::EntityDataSO::Create();
    return registry;
}

void SetBattleSfxGroup(Eng::AudioMixerGroup* group) { SetWeaponSfxGroup(group); }

std::string WeaponTemplateKey(const std::string& weapon) { return "gun_" + weapon; }

std::string SideTemplateKey(const std::string& name, BattleSide side) {
    return name + (side == BattleSide::Ally ? "_ally" : "_enemy");
}

std::vector<std::string> BattleWeaponNames() {
    std::vector<std::string> names;
    for (auto& w : Tuning().weapons) names.push_back(w.name);
    return names;
}

std::filesystem::path BattleDataDirectory() { return DefaultContentDataDirectory() / "battle"; }

void ApplyBattlePhysicsSettings() {
    using namespace BattleLayers;
    Eng::LayerMask::SetLayerName(Ground, "Ground");
    Eng::LayerMask::SetLayerName(AllyUnit, "AllyUnit");
    Eng::LayerMask::SetLayerName(EnemyUnit, "EnemyUnit");
    Eng::LayerMask::SetLayerName(AllyGun, "AllyGun");
    Eng::LayerMask::SetLayerName(EnemyGun, "EnemyGun");
    Eng::LayerMask::SetLayerName(AllyProjectile, "AllyProjectile");
    Eng::LayerMask::SetLayerName(EnemyProjectile, "EnemyProjectile");
    Eng::LayerMask::SetLayerName(Obstacle, "Obstacle");
    Eng::LayerMask::SetLayerName(GrabTrigger, "GrabTrigger");
    Eng::LayerMask::SetLayerName(Checkpoint, "Checkpoint");

    // Projectiles meet what they react to and nothing else (never each other).
    Eng::Physics2D::SetLayerCollisionMask(AllyProjectile, AllyProjectileMask);
    Eng::Physics2D::SetLayerCollisionMask(EnemyProjectile, EnemyProjectileMask);
    // Each remaining layer is set pair by pair from the same masks. For EnemyUnit (8) the ally
    // mask has bit 256 set, so ally projectiles meet it, while the enemy mask lacks it and enemy
    // projectiles pass through. The calls also switch wanted pairs back on, so applying the
    // settings again gives the same matrix.
    for (int layer = 0; layer < 32; ++layer) {
        // Neither mask holds a projectile layer, so the two mask calls above already cover these.
        if (layer == AllyProjectile || layer == EnemyProjectile) continue;
        const bool allyHit = (AllyProjectileMask & Bit(layer)) != 0;
        const bool enemyHit = (EnemyProjectileMask & Bit(layer)) != 0;
        Eng::Physics2D::IgnoreLayerCollision(AllyProjectile, layer, !allyHit);
        Eng::Physics2D::IgnoreLayerCollision(EnemyProjectile, layer, !enemyHit);
    }
    // Guns stand on the ground and do not shove each other or the soldiers walking past.
    for (int gun : {AllyGun, EnemyGun}) {
        Eng::Physics2D::IgnoreLayerCollision(gun, AllyGun, true);
        Eng::Physics2D::IgnoreLayerCollision(gun, EnemyGun, true);
        Eng::Physics2D::IgnoreLayerCollision(gun, AllyUnit, true);
        Eng::Physics2D::IgnoreLayerCollision(gun, EnemyUnit, true);
    }
    // Comes last, so whatever it sets for a layer pair wins over the rules above.
    ApplySoldierPhysicsSettings();
}

// ---- battle scene data -------------------------------------------------------------------------

namespace {

// Never returns, which lets the readers below use an iterator or a pointer right after its check
// without an else branch.
[[noreturn]] void SceneError(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + what);
}

// Accepts whole and fractional numbers alike; a missing key and a wrong type give the same
// message. Ranges are left to the caller, and `where` names the entry, for example "allyGuns[2]".
float SceneNumber(const nlohmann::json& obj, const char* key, const std::filesystem::path& file,
                  const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) SceneError(file, where + ": \"" + key + "\" must be a number");
    return it->get<float>();
}

Eng::Vec2 ScenePair(const nlohmann::json& obj, const char* key, const std::filesystem::path& file,
                    const std::string& where) {
    auto it = obj.find(key);
    // The order of the tests matters: the elements may only be indexed once the value is known to
    // be an array of two.
    if (it == obj.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        SceneError(file, where + ": \"" + key + "\" must be two numbers");
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// The list itself is required, though it may be empty. Entries are checked in file order and the
// first bad one ends the load.
std::vector<BattleGunPlacement> ReadGuns(const nlohmann::json& root, const char* key,
                                         const std::filesystem::path& file, BattleSide side) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) SceneError(file, std::string("\"") + key + "\" must be a list");
    std::vector<BattleGunPlacement> out;
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& g = (*it)[i];
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!g.is_object()) SceneError(file, where + ": must be an object");
        BattleGunPlacement p;
        auto w = g.find("weapon");
        if (w == g.end() || !w->is_string()) SceneError(file, where + ": \"weapon\" must be a text");
        p.weapon = w->get<std::string>();
        const WeaponTuning* tuning = Tuning().FindWeapon(p.weapon);
        if (!tuning) SceneError(file, where + ": \"weapon\" names no weapon of the catalogue: " + p.weapon);
        // The list an entry stands in decides which way the gun faces, while its side comes from
        // the catalogue. Refusing a mismatch keeps an enemy weapon from being placed among the
        // player's guns.
        if (tuning->side != side) SceneError(file, where + ": " + p.weapon + " belongs to the other side");
        p.x = SceneNumber(g, "x", file, where);
        auto id = g.find("weaponId");
        // A value written as 3.0 is refused too, since the parser stores it as a floating-point
        // number.
        if (id == g.end() || !id->is_number_integer()) SceneError(file, where + ": \"weaponId\" must be a whole number");
        p.weaponId = id->get<int32_t>();
        // Left at 0 when absent. PlaceGun only acts on an angle above zero, so zero keeps the
        // weapon's own default.
        if (g.contains("barrelAngle")) p.barrelAngle = SceneNumber(g, "barrelAngle", file, where);
        out.push_back(std::move(p));
    }
    return out;
}

// Differs from ReadGuns in that a missing list gives an empty squad, while a value of the wrong
// type is still an error.
std::vector<BattleSoldierPlacement> ReadSquad(const nlohmann::json& root, const char* key,
                                              const std::filesystem::path& file, BattleSide side) {
    std::vector<BattleSoldierPlacement> out;
    auto it = root.find(key);
    if (it == root.end()) return out; // a battle without soldiers
    if (!it->is_array()) SceneError(file, std::string("\"") + key + "\" must be a list");
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& s = (*it)[i];
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!s.is_object()) SceneError(file, where + ": must be an object");
        auto name = s.find("soldier");
        if (name == s.end() || !name->is_string()) SceneError(file, where + ": \"soldier\" must be a text");
        BattleSoldierPlacement p;
        p.soldier = name->get<std::string>();
        const SoldierTuning* tuning = nullptr;
        // The scan does not stop at a match, so if a name occurred twice the later entry would
        // count.
        for (const auto& t : SoldierCatalogue())
            if (t.name == p.soldier) tuning = &t;
        if (!tuning) SceneError(file, where + ": \"soldier\" names no soldier of the catalogue: " + p.soldier);
        if (tuning->side != side) SceneError(file, where + ": " + p.soldier + " belongs to the other side");
        p.x = SceneNumber(s, "x", file, where);
        // File order is kept because the position has a meaning: the first soldier of the ally
        // squad is the player's.
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace

// Checks run from the file as a whole down to single entries, and nothing is returned unless all
// of them pass. The gun and squad readers also consult the weapon and soldier catalogues, so those
// must be loadable as well.
BattleSceneData LoadBattleSceneData(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) SceneError(file, "the file cannot be opened");
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        // Turns the parser's exception into the same std::runtime_error as the other problems, so
        // callers have one type to catch and always see the file name.
        SceneError(file, std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) SceneError(file, "the top level must be an object");
    BattleSceneData d;
    auto name = root.find("name");
    if (name == root.end() || !name->is_string()) SceneError(file, "\"name\" must be a text");
    d.name = name->get<std::string>();
    auto ground = root.find("ground");
    if (ground == root.end() || !ground->is_object()) SceneError(file, "\"ground\" must be an object");
    d.groundMinX = SceneNumber(*ground, "minX", file, "ground");
    d.groundMaxX = SceneNumber(*ground, "maxX", file, "ground");
    d.groundTopY = SceneNumber(*ground, "topY", file, "ground");
    d.groundThickness = SceneNumber(*ground, "thickness", file, "ground");
    // Written as negated comparisons so that a NaN would fail as well. Equal ends are refused
    // because the ground's width would be zero.
    if (!(d.groundMinX < d.groundMaxX) || !(d.groundThickness > 0.0f))
        SceneError(file, "ground: minX must be below maxX and the thickness above zero");
    auto camera = root.find("camera");
    if (camera == root.end() || !camera->is_object()) SceneError(file, "\"camera\" must be an object");
    d.cameraSize = SceneNumber(*camera, "orthographicSize", file, "camera");
    d.cameraMinBounds = ScenePair(*camera, "minBounds", file, "camera");
    d.cameraMaxBounds = ScenePair(*camera, "maxBounds", file, "camera");
    if (!(d.cameraSize > 0.0f)) SceneError(file, "camera: orthographicSize must be above zero");
    if (camera->contains("start")) d.cameraStart = ScenePair(*camera, "start", file, "camera");
    d.allyGuns = ReadGuns(root, "allyGuns", file, BattleSide::Ally);
    d.enemyGuns = ReadGuns(root, "enemyGuns", file, BattleSide::Enemy);
    d.allySquad = ReadSquad(root, "allySquad", file, BattleSide::Ally);
    d.enemySquad = ReadSquad(root, "enemySquad", file, BattleSide::Enemy);
    return d;
}

const BattleSceneData& TestBattleData() {
    // If loading throws, the static stays uninitialised and the next call tries again.
    static const BattleSceneData data = LoadBattleSceneData(BattleDataDirectory() / "test_battle.json");
    return data;
}

// ---- battle scene ------------------------------------------------------------------------------

namespace {

// Copies the weapon's template onto the ground line and fits the copy with its id, facing and
// barrel angle. It throws when there is no template, so it never returns null; the components on
// the copy are optional and are skipped when absent.
Eng::GameObject* PlaceGun(const BattleGunPlacement& p, float groundY, Ammo::WeaponDirection direction) {
    Eng::GameObject* tpl = Eng::Assets::GetTemplate(WeaponTemplateKey(p.weapon));
    if (!tpl) throw std::runtime_error("The weapon '" + p.weapon + "' cannot be built");
    Eng::GameObject* gun = Eng::Instantiate(*tpl, Eng::Vec3{p.x, groundY, 0.0f}, Eng::Quat::identity());
    // The id in the name tells apart several guns of the same weapon, as in "name#3".
    gun->SetName(p.weapon + "#" + std::to_string(p.weaponId));
    if (auto* weapon = gun->GetComponent<Ammo::Weapon>()) weapon->weaponId = p.weaponId;
    auto* controller = gun->GetComponent<Ammo::WeaponController>();
    if (controller) controller->SetDirection(direction);
    if (p.barrelAngle > 0.0f && controller && controller->RotateController()) {
        // Before the copy wakes (a scene being built) it starts at this angle; after, it turns.
        controller->RotateController()->defaultAngle = p.barrelAngle;
        controller->RotateController()->Rotate(p.barrelAngle);
    }
    return gun;
}

} // namespace

// Builds in dependency order: the physics settings before anything with a collider, the camera
// before the drag surface that needs it, and the canvas before the aiming HUD. The returned
// pointers refer to objects of the scene and are of use only while it lives.
BattleSceneObjects BuildBattleScene(const BattleSceneData& data) {
    BattleSceneObjects made;
    ApplyBattlePhysicsSettings();
    BattleLook::BuildScenery(data);

    Eng::GameObject* systems = Eng::GameObject::Create("BattleSystems");
    // Uses the same registry as the templates, so the entities on copied guns and the manager that
    // updates them work on one set of data.
    systems->AddComponent<MorvaGames::EntitySystem::UpdateSystemManager>()->entityDataSO = BattleEntityData();

    // Ground: one static box whose top is the battlefield's surface.
    Eng::GameObject* ground = Eng::GameObject::Create("Ground");
    ground->SetLayer(BattleLayers::Ground);
    const float width = data.groundMaxX - data.groundMinX;
    // A box is placed by its centre, so it sinks by half its thickness. With minX -20, maxX 60,
    // topY 0 and thickness 4 the centre is (20, -2) and the 80 x 4 box has its top at 0.
    ground->transform().SetPosition(
        {(data.groundMinX + data.groundMaxX) * 0.5f, data.groundTopY - data.groundThickness * 0.5f, 0.0f});
    auto* box = ground->AddComponent<Eng::BoxCollider2D>();
    box->SetSize({width, data.groundThickness});
    box->SetMaterial(Eng::PhysicsMaterial2D{0.8f, 0.0f});
    auto* earth = ground->AddComponent<Eng::SpriteRenderer>();
    earth->sprite = BattleLook::Rect({width, data.groundThickness});
    earth->color = BattleLook::kEarth;
    // Below the default order of 0, so earth and grass lie behind sprites that keep it; the grass,
    // one higher at -9, covers the earth.
    earth->sortingOrder = -10;
    Eng::GameObject* grass = Eng::GameObject::Create("Grass", &ground->transform());
    // Local to the ground's centre: half the thickness reaches the surface, and half the strip's
    // 0.3 height is taken off to make the tops flush. For a thickness of 4 this gives 1.85, and
    // the strip spans 1.7 to 2. It has no collider, so it is only a look.
    grass->transform().SetLocalPosition({0.0f, data.groundThickness * 0.5f - 0.15f, 0.0f});
    auto* grassSprite = grass->AddComponent<Eng::SpriteRenderer>();
    grassSprite->sprite = BattleLook::Rect({width, 0.3f});
    grassSprite->color = BattleLook::kGrass;
    grassSprite->sortingOrder = -9;

    // Camera rig: follows focus requests, drags within the bounds, and shakes on blasts.
    Eng::GameObject* rig = Eng::GameObject::Create("CameraRig");
    const Eng::Vec2 start = data.cameraStart.value_or(data.cameraMinBounds);
    rig->transform().SetPosition({start.x, start.y, 0.0f});
    // A node of its own between rig and camera, so a shake can add to the view's position without
    // disturbing the one that tracking and dragging give the rig.
    Eng::GameObject* shake = Eng::GameObject::Create("CameraShake", &rig->transform());
    Eng::GameObject* camObject = Eng::GameObject::Create("Main Camera", &shake->transform());
    camObject->SetTag("MainCamera");
    // Set back along z, because the ground and the guns stand at z 0 and would otherwise lie in
    // the camera's own plane.
    camObject->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto* camera = camObject->AddComponent<Eng::Camera>();
    camera->orthographicSize = data.cameraSize;
    camera->backgroundColor = Eng::Color::Hex(0x9DB7C9);
    auto* tracking = rig->AddComponent<Cam::CameraTracking>();
    tracking->typeUpdate = Cam::CameraTracking::TypeUpdate::LateUpdate;
    tracking->interpolationFactor = 4.0f;
    // The offsets scale with the orthographic size, which is half the height of the view, so the
    // framing stays the same at another zoom. At size 10, Bottom raises the view by 6 and the
    // target appears 6 units below the middle.
    tracking->cameraOffSetData = {
        {Cam::CameraOffsetType::Middle, {0.0f, 0.0f, 0.0f}},
        {Cam::CameraOffsetType::Bottom, {0.0f, data.cameraSize * 0.6f, 0.0f}},
        {Cam::CameraOffsetType::Top, {0.0f, -data.cameraSize * 0.6f, 0.0f}},
        {Cam::CameraOffsetType::LeftBottom, {data.cameraSize * 0.8f, data.cameraSize * 0.6f, 0.0f}},
        {Cam::CameraOffsetType::RightBottom, {-data.cameraSize * 0.8f, data.cameraSize * 0.6f, 0.0f}},
        // A picked soldier stands left of centre, low enough that the soldier controls at the
        // bottom of the screen cover earth rather than the battlefield.
        {Cam::CameraOffsetType::LeftMiddle, {data.cameraSize * 0.8f, data.cameraSize * 0.2f, 0.0f}},
    };
    // The drag surface: a full-screen, see-through target of the battle canvas, behind the
    // HUD, that turns drags into camera moves.
    Eng::GameObject* canvasObject = Eng::CreateUIObject("BattleCanvas");
    canvasObject->AddComponent<Eng::Canvas>();
    canvasObject->AddComponent<Eng::CanvasScaler>();
    // Created before any other child of the canvas, so it lies at the back and gets only the drags
    // that no HUD element takes.
    Eng::GameObject* surface = Eng::CreateUIObject("DragSurface", &canvasObject->transform());
    auto* surfaceRect = surface->transformAs<Eng::RectTransform>();
    surfaceRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    surfaceRect->SetSizeDelta({0.0f, 0.0f});
    auto* surfaceImage = surface->AddComponent<Eng::Image>();
    // Clear but still present: without a graphic the surface would have nothing for raycasts to
    // hit and would receive no drags.
    surfaceImage->SetColor(Eng::Color::clear());
    auto* drag = surface->AddComponent<Cam::CameraDraging>();
    drag->mainCamera = camera;
    // Dragging moves the rig, the same transform the tracking sits on, and not the camera, whose
    // local offset must stay as set.
    drag->targetToMove = &rig->transform();
    drag->minBounds = data.cameraMinBounds;
    drag->maxBounds = data.cameraMaxBounds;
    drag->isLimited = true;
    auto* shaker = shake->AddComponent<Cam::CameraShake>();
    shaker->mediumShake = {0.25f, 0.25f};
    shaker->strongShake = {0.45f, 0.6f};
    shaker->ultraShake = {0.7f, 1.0f};
    shaker->maxLengthEffectShake = data.cameraSize * 3.0f;

    // Both lists keep the order of the data, so index i of the objects belongs to index i of the
    // placements. Guns stand at the ground's top, and each side faces the other.
    for (auto& p : data.allyGuns) made.allyGuns.push_back(PlaceGun(p, data.groundTopY, Ammo::WeaponDirection::Right));
    for (auto& p : data.enemyGuns) made.enemyGuns.push_back(PlaceGun(p, data.groundTopY, Ammo::WeaponDirection::Left));
    // Needs the finished drag surface, whose name it is given, and adds to the same canvas in
    // front of it.
    BuildAimHud(canvasObject->transform(), data, surface->name());
    made.ground = ground;
    made.cameraRig = rig;
    made.camera = camObject;
    made.canvas = canvasObject;
    return made;
}

void RegisterBattleContent() {
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a call that comes back here during registration returns at
    // once instead of registering twice.
    registered = true;
    RegisterWeaponTemplates(nullptr);
    RegisterSoldierTemplates();
    // The function is only stored here and runs when the scene is built, so registering does not
    // itself read the test battle's file.
    Eng::SceneManager::RegisterScene(kTestBattleScene, [](Eng::Scene&) {
        const BattleSceneObjects scene = BuildBattleScene(TestBattleData());
        // The stock is an argument and is therefore made before the squads that draw on it. The
        // HUD follows once the battlefield and both squads exist.
        BuildTestSquads(TestBattleData(), scene, *BuildTestBattleStock(TestBattleData(), scene));
        BuildBattleHud(TestBattleData(), scene, nullptr);
    });
    RegisterBattleShowcase();
    RegisterCampaignBattles();
}

} // namespace Content
