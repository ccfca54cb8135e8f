/*
 * Turns the soldier catalogue's JSON into checked SoldierTuning records. LoadSoldierTuning stops
 * at once when the file cannot be opened or parsed or has no "soldiers" array; the field checks
 * instead collect their problems and throw them together at the end, so one run lists them all.
 * Guns are checked against the weapon catalogue from Tuning(), which is therefore needed first.
 * SoldierCatalogue keeps the result of the game's own file for the rest of the run.
 */
#include "content/battle/SoldierTuning.h"

#include "content/battle/BattleTuning.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Content {

namespace {

using Json = nlohmann::json;
using MorvaGames::Ingame::GameCharacter::ArmyState;

// The match is exact and case-sensitive. On an unknown text `out` stays untouched, so a gun keeps
// its default action None while the caller records the problem.
bool ParseAction(const std::string& text, ArmyState& out) {
    static const std::pair<const char*, ArmyState> names[] = {
        {"None", ArmyState::None}, {"Throw", ArmyState::Throw}, {"Put", ArmyState::Put}, {"LieDown", ArmyState::LieDown}};
    for (auto& [name, state] : names)
        if (text == name) {
            out = state;
            return true;
        }
    return false;
}

} // namespace

std::vector<SoldierTuning> LoadSoldierTuning(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": the file cannot be opened");
    Json root;
    try {
        root = Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(file.string() + ": not valid JSON: " + e.what());
    }
    std::vector<std::string> problems;
    // Records a problem without stopping, so the loop below goes on with default values in place
    // of the bad ones.
    auto problem = [&](const std::string& where, const std::string& what) {
        problems.push_back(file.string() + ": " + where + ": " + what);
    };
    std::vector<SoldierTuning> out;
    if (!root.is_object() || !root.contains("soldiers") || !root["soldiers"].is_array())
        throw std::runtime_error(file.string() + ": needs a \"soldiers\" array");
    const BattleTuning& weapons = Tuning();
    std::set<std::string> names;
    for (size_t i = 0; i < root["soldiers"].size(); ++i) {
        const Json& s = root["soldiers"][i];
        std::string where = "soldiers[" + std::to_string(i) + "]";
        if (!s.is_object()) {
            problem(where, "must be an object");
            continue;
        }
        // Starts from the struct's defaults; a field that fails its check keeps them, and the
        // record never leaves this function because the problem list is then not empty.
        SoldierTuning t;
        t.name = s.value("name", std::string());
        if (t.name.empty()) problem(where, "missing \"name\"");
        else where += " (" + t.name + ")";
        if (!names.insert(t.name).second) problem(where, "the name is used twice");
        const std::string side = s.value("side", std::string());
        if (side == "ally") t.side = BattleSide::Ally;
        else if (side == "enemy") t.side = BattleSide::Enemy;
        else problem(where, "\"side\" must be \"ally\" or \"enemy\"");
        const std::string ai = s.value("ai", std::string());
        if (ai == "ally") t.ai = SoldierTuning::Ai::Ally;
        else if (ai == "rifleman") t.ai = SoldierTuning::Ai::Rifleman;
        else if (ai == "bunker") t.ai = SoldierTuning::Ai::Bunker;
        else problem(where, "\"ai\" must be \"ally\", \"rifleman\" or \"bunker\"");
        // True on exactly one side means a mismatch: an ally must have the "ally" AI, and an enemy
        // either of the other two. A misspelt side or AI stays at Ally, so one typo can add this
        // message to its own.
        if ((t.ai == SoldierTuning::Ai::Ally) != (t.side == BattleSide::Ally))
            problem(where, "the \"ai\" does not fit the side");
        t.look = s.value("look", std::string("rifleman"));
        // A missing key gives the fallback silently; a value of the wrong type or outside min to
        // max, both ends allowed, is reported. The range is tested as double, before the value is
        // narrowed to float.
        auto number = [&](const char* key, float fallback, float min, float max) {
            if (!s.contains(key)) return fallback;
            if (!s[key].is_number() || s[key].get<double>() < min || s[key].get<double>() > max) {
                problem(where, std::string("\"") + key + "\" must be a number from " + std::to_string(min) + " to " +
                                   std::to_string(max));
                return fallback;
            }
            return s[key].get<float>();
        };
        t.health = static_cast<int32_t>(number("health", 100, 1, 100000));
        t.speed = number("speed", 3, 0, 50);
        // Falls back to the speed just read, so this line must follow it: "speed": 6 alone gives a
        // maxSpeed of 6, not the struct's 3.
        t.maxSpeed = number("maxSpeed", t.speed, 0, 50);
        t.speedPercentage = static_cast<int32_t>(number("speedPercentage", 1, -100, 100));
        t.jumpForce = number("jumpForce", 5, 0, 50);
        if (!s.contains("guns") || !s["guns"].is_array() || s["guns"].empty()) {
            problem(where, "needs at least one gun");
        } else {
            for (size_t g = 0; g < s["guns"].size(); ++g) {
                const Json& gun = s["guns"][g];
                const std::string at = where + ".guns[" + std::to_string(g) + "]";
                SoldierGunTuning gt;
                // An entry that is not an object is read as an empty weapon name with the action
                // None, so it goes through the same lookup and report as a misspelt one.
                gt.weapon = gun.is_object() ? gun.value("weapon", std::string()) : std::string();
                const WeaponTuning* w = weapons.FindWeapon(gt.weapon);
                if (!w) problem(at, "unknown weapon \"" + gt.weapon + "\"");
                else if (w->side != t.side) problem(at, "\"" + gt.weapon + "\" belongs to the other side");
                else if (w->kind != WeaponTuning::Kind::MachineGun) problem(at, "\"" + gt.weapon + "\" is not small arms");
                const std::string action = gun.is_object() ? gun.value("action", std::string("None")) : "None";
                if (!ParseAction(action, gt.action)) problem(at, "unknown action \"" + action + "\"");
                t.guns.push_back(gt);
            }
        }
        out.push_back(std::move(t));
    }
    if (!problems.empty()) {
        std::ostringstream text;
        text << "The soldier catalogue is not valid:";
        for (auto& p : problems) text << "\n  " << p;
        throw std::runtime_error(text.str());
    }
    return out;
}

const std::vector<SoldierTuning>& SoldierCatalogue() {
    // Loaded on the first call. If loading throws, the static stays uninitialised and the next
    // call tries again.
    static const std::vector<SoldierTuning> soldiers = LoadSoldierTuning(BattleDataDirectory() / "soldiers.json");
    return soldiers;
}

} // namespace Content
