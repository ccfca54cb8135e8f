/*
 * Reads the artillery tuning from a JSON file and builds the battle objects that use it.
 * LoadArtilleryAiTuning passes each section through a Reader, which notes problems and carries on
 * with fallbacks, then throws once with the whole list. ArtilleryAi keeps the loaded result, and
 * both AddCannonBrain and BuildArtilleryAi take their values from it. AddCannonBrain equips a
 * single gun, while BuildArtilleryAi creates the shared brain manager, call controllers, light and
 * wind under one root that stays inactive until all are wired.
 */
#include "content/battle/ArtilleryAiContent.h"

#include "src/battle/ammunition/Mortar.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/AreaEffector2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Renderers.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace Content {

namespace {

using Json = nlohmann::json;
namespace GBC = Velk21::GameBattleController;
namespace Calls = MorvaGames::Velk21::GameBattleController;
namespace Ammo = MorvaGames::Velk43::Ammunition;

// Collects every problem of one file before reporting them together.
class Reader {
public:
    explicit Reader(std::filesystem::path file) : _file(std::move(file)) {}

    // Returns a reference into the parent, so the parsed document must outlive it. On a missing or
    // wrong section it returns a shared empty object, so the caller's reads all yield fallbacks
    // and the rest of the file is still checked.
    const Json& Object(const Json& parent, const char* key, const std::string& where) {
        static const Json empty = Json::object();
        // The order matters: indexing a const JSON object with an absent key is undefined, so
        // contains must be tested first.
        if (!parent.is_object() || !parent.contains(key) || !parent[key].is_object()) {
            Problem(where + key, "must be an object");
            return empty;
        }
        return parent[key];
    }
    // An absent key quietly gives the fallback; a present but wrong value is also reported. Both
    // bounds are allowed values.
    float Number(const Json& obj, const char* key, float fallback, float lo, float hi, const std::string& where) {
        if (!obj.contains(key)) return fallback;
        const Json& v = obj[key];
        // The type test comes first because get throws on a value that is not a number.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi) {
            Problem(where + key, "must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return fallback;
        }
        return v.get<float>();
    }
    bool Flag(const Json& obj, const char* key, bool fallback, const std::string& where) {
        if (!obj.contains(key)) return fallback;
        if (!obj[key].is_boolean()) {
            Problem(where + key, "must be true or false");
            return fallback;
        }
        return obj[key].get<bool>();
    }
    // Each problem becomes one line of the final message, such as "file: wind.changeInterval: must
    // be a number from ...".
    void Problem(const std::string& where, const std::string& what) {
        _problems += "\n" + _file.string() + ": " + where + ": " + what;
    }
    // Must be called after the last read, since problems only reach the caller through this throw.
    void Finish() const {
        if (!_problems.empty()) throw std::runtime_error("The artillery tuning has problems:" + _problems);
    }

private:
    std::filesystem::path _file;
    std::string _problems;
};

// Reads the settings of one side; the path prefix becomes "brains.ally." or "brains.enemy.", so a
// message shows which side is wrong.
BrainTuning ReadBrain(Reader& r, const Json& brains, const char* side) {
    const std::string where = std::string("brains.") + side + ".";
    const Json& b = r.Object(brains, side, "brains.");
    BrainTuning t;
    if (b.contains("enemyTags")) {
        if (!b["enemyTags"].is_array()) r.Problem(where + "enemyTags", "must be a list of tags");
        else
            for (const Json& tag : b["enemyTags"]) {
                // A bad tag is reported and left out, and the loop goes on so that further bad
                // tags are reported too.
                if (tag.is_string() && !tag.get<std::string>().empty()) t.enemyTags.push_back(tag.get<std::string>());
                else r.Problem(where + "enemyTags", "every tag must be a non-empty text");
            }
    }
    t.ratioHeadShot = r.Number(b, "ratioHeadShot", 1.0f, 0.0f, 100.0f, where);
    t.timePrepare = r.Number(b, "timePrepare", 0.0f, 0.0f, 600.0f, where);
    t.missRange = r.Number(b, "missRange", 1.0f, 0.0f, 1000.0f, where);
    return t;
}

// The match is exact, including case: "Hard" is accepted and "hard" is not. When it returns false,
// out keeps its old value.
bool ParseDiff(const Json& v, BattleDiffType& out) {
    static const std::pair<const char*, BattleDiffType> names[] = {
        {"Normal", BattleDiffType::Normal}, {"Hard", BattleDiffType::Hard}, {"VeryHard", BattleDiffType::VeryHard}};
    // Asking a non-text value for a string would throw, so it is turned away here and the caller
    // reports it with its path.
    if (!v.is_string()) return false;
    for (auto& [name, diff] : names)
        if (v.get<std::string>() == name) {
            out = diff;
            return true;
        }
    return false;
}

// Works like ParseDiff, for battle phases: exact names only, and out is untouched on failure.
bool ParsePhase(const Json& v, GBC::ScriptingType& out) {
    static const std::pair<const char*, GBC::ScriptingType> names[] = {
        {"Artillery", GBC::ScriptingType::Artillery},
        {"Offensive", GBC::ScriptingType::Offensive},
        {"OffensiveWithArtillery", GBC::ScriptingType::OffensiveWithArtillery}};
    if (!v.is_string()) return false;
    for (auto& [name, type] : names)
        if (v.get<std::string>() == name) {
            out = type;
            return true;
        }
    return false;
}

void ApplyBrain(Ammo::CannonBrainController& brain, const BrainTuning& t) {
    brain.enemyTags = t.enemyTags;
    brain.ratioHeadShot = t.ratioHeadShot;
    brain.timePrepare = t.timePrepare;
    brain.missRange = t.missRange;
}

} // namespace

ArtilleryAiTuning LoadArtilleryAiTuning(const std::filesystem::path& file) {
    std::ifstream in(file);
    // An unreadable or malformed file ends the load at once, as there is nothing to collect
    // further problems from.
    if (!in) throw std::runtime_error(file.string() + ": the file cannot be opened");
    Json root;
    try {
        root = Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(file.string() + ": not valid JSON: " + e.what());
    }
    Reader r(file);
    ArtilleryAiTuning t;
    // The sections brains, calls, enemyCalls, light and wind are required, as are both sides in
    // brains; the settings inside them may be left out and then take the fallbacks given here.
    const Json& brains = r.Object(root, "brains", "");
    t.allyBrain = ReadBrain(r, brains, "ally");
    t.enemyBrain = ReadBrain(r, brains, "enemy");

    const Json& calls = r.Object(root, "calls", "");
    t.delayStep = r.Number(calls, "delayStep", 0.2f, 0.0f, 60.0f, "calls.");
    // The range check runs before the cast, which cuts off fractions: 7.9 becomes 7.
    t.maxCallCount = static_cast<int32_t>(r.Number(calls, "maxCallCount", 10.0f, 0.0f, 1000.0f, "calls."));

    const Json& enemy = r.Object(root, "enemyCalls", "");
    t.intervalSeconds = r.Number(enemy, "intervalSeconds", 3.0f, 0.0f, 3600.0f, "enemyCalls.");
    t.startDelay = r.Number(enemy, "startDelay", 0.0f, 0.0f, 3600.0f, "enemyCalls.");
    t.randomJitter = r.Number(enemy, "randomJitter", 0.0f, 0.0f, 3600.0f, "enemyCalls.");
    if (enemy.contains("difficulty")) {
        if (!enemy["difficulty"].is_array()) r.Problem("enemyCalls.difficulty", "must be a list");
        else
            for (size_t i = 0; i < enemy["difficulty"].size(); ++i) {
                const Json& e = enemy["difficulty"][i];
                // The index counts from 0, so a mistake in the second entry is reported under
                // "enemyCalls.difficulty[1].".
                const std::string where = "enemyCalls.difficulty[" + std::to_string(i) + "].";
                GBC::DiffData<GBC::EnemyCallArtilleryDiffData> entry;
                if (!e.is_object() || !e.contains("diff") || !ParseDiff(e["diff"], entry.diffType)) {
                    r.Problem(where + "diff", "must be Normal, Hard or VeryHard");
                    // Without a known difficulty the entry cannot be assigned, so its other values
                    // are not read and it is not added.
                    continue;
                }
                entry.diffData.intervalCallArtillery = r.Number(e, "interval", 3.0f, 0.0f, 3600.0f, where);
                entry.diffData.firstCallDelay = r.Number(e, "firstCallDelay", 0.0f, 0.0f, 3600.0f, where);
                // Entries keep the file's order, and two with the same difficulty are both kept.
                t.enemyCallDifficulty.push_back(entry);
            }
    }

    const Json& light = r.Object(root, "light", "");
    t.intensityMin = r.Number(light, "intensityMin", 0.01f, 0.0f, 10.0f, "light.");
    t.intensityMax = r.Number(light, "intensityMax", 1.0f, 0.0f, 10.0f, "light.");
    // Compares the values after fallbacks: an intensityMin of 2 with no intensityMax is measured
    // against 1 and reported.
    if (t.intensityMin > t.intensityMax) r.Problem("light.intensityMin", "must not exceed intensityMax");
    if (light.contains("timeToMin")) {
        if (!light["timeToMin"].is_array()) r.Problem("light.timeToMin", "must be a list");
        else
            for (size_t i = 0; i < light["timeToMin"].size(); ++i) {
                const Json& e = light["timeToMin"][i];
                const std::string where = "light.timeToMin[" + std::to_string(i) + "].";
                GBC::LightTimeToMinData entry;
                if (!e.is_object() || !e.contains("phase") || !ParsePhase(e["phase"], entry.scriptingType)) {
                    r.Problem(where + "phase", "must be Artillery, Offensive or OffensiveWithArtillery");
                    // As with the difficulties, an entry with an unknown phase is reported and
                    // left out.
                    continue;
                }
                // The rate divides by it: a zero would dim the light at once.
                entry.timeToMin = r.Number(e, "seconds", 1000.0f, 0.001f, 100000.0f, where);
                t.lightTimeToMin.push_back(entry);
            }
    }

    const Json& wind = r.Object(root, "wind", "");
    // The only setting here that may be negative, which turns the push to the left.
    t.windForceStep = r.Number(wind, "windForceStep", 0.1f, -100.0f, 100.0f, "wind.");
    t.changeInterval = r.Number(wind, "changeInterval", 5.0f, 0.0f, 3600.0f, "wind.");
    t.maxRandomWind = static_cast<int32_t>(r.Number(wind, "maxRandomWind", 3.0f, 0.0f, 100.0f, "wind."));
    t.enableRandomWind = r.Flag(wind, "enableRandomWind", true, "wind.");
    // Comes after every section has been read, so one run shows all problems and no tuning with a
    // reported problem is returned.
    r.Finish();
    return t;
}

const ArtilleryAiTuning& ArtilleryAi() {
    // Loaded on the first call and kept, so later edits to the file have no effect until a
    // restart. If loading throws, nothing is kept and the next call tries again.
    static const ArtilleryAiTuning tuning = LoadArtilleryAiTuning(BattleDataDirectory() / "artillery_ai.json");
    return tuning;
}

Ammo::CannonBrainController* AddCannonBrain(Eng::GameObject& gun, BattleSide side) {
    auto* mortar = gun.GetComponent<Ammo::Mortar>();
    auto* controller = gun.GetComponent<Ammo::WeaponController>();
    // The gun needs its Mortar and WeaponController before this call; without either it is left
    // unchanged and the caller gets nullptr.
    if (!mortar || !controller) return nullptr;
    auto* brain = gun.AddComponent<Ammo::CannonBrainController>();
    // On a live gun the brain joins the loop only once its registry is set.
    brain->SetEnabled(false);
    brain->entityDataSO = BattleEntityData();
    brain->weapon = controller;
    brain->mortar = mortar;
    // Any side other than Ally gets the enemy settings.
    ApplyBrain(*brain, side == BattleSide::Ally ? ArtilleryAi().allyBrain : ArtilleryAi().enemyBrain);
    brain->SetEnabled(true);
    return brain;
}

// Creates the shared artillery objects and returns pointers to their components so the caller can
// connect them further. The tuning is fetched first, so a bad file throws before any object
// exists.
ArtilleryAiObjects BuildArtilleryAi(const ArtilleryAiWiring& wiring) {
    const ArtilleryAiTuning& t = ArtilleryAi();
    ArtilleryAiObjects out;
    Eng::GameObject* root = Eng::GameObject::Create("ArtilleryAi");
    root->SetActive(false); // everything wakes once tuned
    out.manager = Eng::GameObject::Create("CannonBrainManager", &root->transform())->AddComponent<Ammo::CannonBrainManager>();

    // Makes the call controller of one side; the flag also picks that side's guns, so the two
    // cannot disagree.
    auto calls = [&](const char* name, bool isAlly) {
        auto* c = Eng::GameObject::Create(name, &root->transform())->AddComponent<Calls::CallArtilleryController>();
        c->isAlly = isAlly;
        c->delayStep = t.delayStep;
        c->sideWeapons = isAlly ? wiring.allyGuns : wiring.enemyGuns;
        return c;
    };
    out.allyCalls = calls("AllyCallArtillery", true);
    out.enemyCalls = calls("EnemyCallArtillery", false);

    out.allyCommand =
        Eng::GameObject::Create("AllyCallArtilleryCommand", &root->transform())->AddComponent<Calls::AllyCallArtilleryCommand>();
    out.allyCommand->armyEnemyManager = wiring.enemyManager;

    Eng::GameObject* enemyCall = Eng::GameObject::Create("EnemyCallArtilleryCommand", &root->transform());
    out.enemyCommand = enemyCall->AddComponent<Calls::EnemyCallArtilleryCommand>();
    out.enemyCommand->entityDataSO = BattleEntityData();
    out.enemyCommand->intervalSeconds = t.intervalSeconds;
    out.enemyCommand->startDelay = t.startDelay;
    out.enemyCommand->randomJitter = t.randomJitter;
    // Sits on the same object as the enemy command and points to it, so the per-difficulty values
    // can reach the command that holds the general ones.
    out.enemyCallDiff = enemyCall->AddComponent<GBC::EnemyCallArtilleryDiffController>();
    out.enemyCallDiff->diffData = t.enemyCallDifficulty;
    out.enemyCallDiff->enemyCallArtillery = out.enemyCommand;

    Eng::GameObject* lightObject = Eng::GameObject::Create("GlobalLight", &root->transform());
    auto* light2D = lightObject->AddComponent<Eng::Light2D>();
    light2D->global = true;
    // The light starts at its brightest, the upper end of the range that its controller is given
    // below.
    light2D->intensity = t.intensityMax;
    out.light = lightObject->AddComponent<GBC::GlobalLightController>();
    out.light->entityDataSO = BattleEntityData();
    out.light->intensityMin = t.intensityMin;
    out.light->intensityMax = t.intensityMax;
    out.light->lightTimeToMinData = t.lightTimeToMin;
    out.light->light2D = light2D;

    // The wind pushes the shells of both sides inside its area, to the right for positive steps.
    Eng::GameObject* windObject = Eng::GameObject::Create("Wind", &root->transform());
    windObject->transform().SetPosition({wiring.windCenter.x, wiring.windCenter.y, 0.0f});
    auto* area = windObject->AddComponent<Eng::BoxCollider2D>();
    area->SetSize(wiring.windSize);
    // As a trigger the area lets shells fly through it and does not stop them like a wall.
    area->SetIsTrigger(true);
    auto* effector = windObject->AddComponent<Eng::AreaEffector2D>();
    effector->SetForceAngle(0.0f);
    // With a global angle, 0 means the world's right, whatever rotation the wind object has.
    effector->SetUseGlobalAngle(true);
    effector->SetUseColliderMask(true);
    // Combines the two projectile layers into one mask; objects on other layers are not pushed.
    effector->SetColliderMask(BattleLayers::Bit(BattleLayers::AllyProjectile) | BattleLayers::Bit(BattleLayers::EnemyProjectile));
    out.wind = windObject->AddComponent<GBC::WindController>();
    out.wind->entityDataSO = BattleEntityData();
    out.wind->areaEffector2D = effector;
    out.wind->windForceStep = t.windForceStep;
    out.wind->changeInterval = t.changeInterval;
    out.wind->maxRandomWind = t.maxRandomWind;
    out.wind->enableRandomWind = t.enableRandomWind;
    // Wakes the whole group at once, when the references between its parts are already set.
    root->SetActive(true);
    return out;
}

} // namespace Content
