/*
 * Loads the weapon catalogue from JSON and checks it as a whole before anyone gets it.
 * LoadBattleTuning reads effects, then projectiles, then weapons, because each later list refers
 * by name to the one before. Faults in the entries are gathered in a Reader, which hands back a
 * fallback so that reading goes on; the end of the load throws them all in one message. A file
 * that cannot be opened or parsed, or has no object at the top, throws at once. Tuning keeps the
 * one loaded catalogue for the rest of the run.
 */
#include "content/battle/BattleTuning.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Content {

namespace {

using Json = nlohmann::json;
using MorvaGames::CameraBehaviours::ShakeIntensity;

// Collects every problem of one file, each naming where it is.
class Reader {
public:
    explicit Reader(std::filesystem::path file) : _file(std::move(file)) {}

    // Only notes the fault. The caller goes on with a fallback value, which never leaves the
    // loader, because ThrowIfProblems runs before the result is returned.
    void Problem(const std::string& where, const std::string& what) {
        _problems.push_back(_file.string() + ": " + where + ": " + what);
    }
    void ThrowIfProblems() const {
        if (_problems.empty()) return;
        std::ostringstream out;
        out << "The battle weapon catalogue is not valid:";
        for (auto& p : _problems) out << "\n  " << p;
        throw std::runtime_error(out.str());
    }

    Json ReadFile() {
        std::ifstream in(_file);
        if (!in) throw std::runtime_error(_file.string() + ": the file cannot be opened");
        try {
            return Json::parse(in);
        } catch (const Json::parse_error& e) {
            throw std::runtime_error(_file.string() + ": not valid JSON: " + e.what());
        }
    }

    // The pointer leads into the parsed document and is valid only as long as that lives. A key
    // with the value null counts as present, so it fails the caller's type check instead of being
    // taken as left out.
    const Json* Member(const Json& obj, const std::string& where, const char* key, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Problem(where, std::string("missing \"") + key + "\"");
            return nullptr;
        }
        return &*it;
    }

    // Both limits are inclusive, and the fallback itself is not checked against them. `required`
    // matters only for a missing key: an optional value that is present must still have the right
    // type and range.
    float Number(const Json& obj, const std::string& where, const char* key, float fallback, bool required,
                 float min = -1e9f, float max = 1e9f) {
        const Json* v = Member(obj, where, key, required);
        if (!v) return fallback;
        if (!v->is_number()) {
            Problem(where, std::string("\"") + key + "\" must be a number");
            return fallback;
        }
        // Compared as a double, before narrowing, so that the message shows the number as it was
        // read.
        const double d = v->get<double>();
        if (!std::isfinite(d) || d < min || d > max) {
            std::ostringstream msg;
            msg << "\"" << key << "\" is " << d << ", outside " << min << " .. " << max;
            Problem(where, msg.str());
            return fallback;
        }
        return static_cast<float>(d);
    }

    int32_t Integer(const Json& obj, const std::string& where, const char* key, int32_t fallback, bool required,
                    int32_t min, int32_t max) {
        const Json* v = Member(obj, where, key, required);
        if (!v) return fallback;
        // A number written with a decimal point, such as 35.0, is refused here too.
        if (!v->is_number_integer()) {
            Problem(where, std::string("\"") + key + "\" must be a whole number");
            return fallback;
        }
        // Read in 64 bits so that 3000000000 is reported as out of range; read straight into 32
        // bits it could wrap to a value that passes.
        const int64_t i = v->get<int64_t>();
        if (i < min || i > max) {
            Problem(where, std::string("\"") + key + "\" is " + std::to_string(i) + ", outside " +
                               std::to_string(min) + " .. " + std::to_string(max));
            return fallback;
        }
        return static_cast<int32_t>(i);
    }

    // Missing and non-text values both come back empty, after any problem has been noted. Callers
    // therefore skip their own checks on an empty text, which avoids a second message for the same
    // fault.
    std::string Text(const Json& obj, const std::string& where, const char* key, bool required) {
        const Json* v = Member(obj, where, key, required);
        if (!v) return {};
        if (!v->is_string()) {
            Problem(where, std::string("\"") + key + "\" must be a text");
            return {};
        }
        return v->get<std::string>();
    }

    Eng::Color Colour(const Json& obj, const std::string& where, const char* key, Eng::Color fallback, bool required) {
        const std::string text = Text(obj, where, key, required);
        if (text.empty()) return fallback;
        auto c = Eng::Color::ParseHtml(text);
        if (!c) {
            Problem(where, std::string("\"") + key + "\" is not a colour: " + text);
            return fallback;
        }
        return *c;
    }

    // Demands exactly two numbers but sets no range for them.
    Eng::Vec2 Pair(const Json& obj, const std::string& where, const char* key, Eng::Vec2 fallback, bool required) {
        const Json* v = Member(obj, where, key, required);
        if (!v) return fallback;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
            Problem(where, std::string("\"") + key + "\" must be two numbers");
            return fallback;
        }
        return Eng::Vec2{(*v)[0].get<float>(), (*v)[1].get<float>()};
    }

    template <class E>
    E Enum(const Json& obj, const std::string& where, const char* key, E fallback, bool required) {
        const std::string text = Text(obj, where, key, required);
        if (text.empty()) return fallback;
        // Names must match the table exactly, including upper and lower case.
        for (const auto& entry : EnumTable<E>::entries)
            if (entry.name == text) return entry.value;
        Problem(where, std::string("\"") + key + "\" names no known value: " + text);
        return fallback;
    }

    // The list itself is mandatory, though it may be empty. On nullptr the caller skips that
    // section and still checks the others, so one missing list does not hide faults elsewhere.
    const Json* Array(const Json& root, const char* key) {
        auto it = root.find(key);
        if (it == root.end() || !it->is_array()) {
            Problem("top level", std::string("\"") + key + "\" must be a list");
            return nullptr;
        }
        return &*it;
    }

private:
    std::filesystem::path _file;
    std::vector<std::string> _problems;
};

ShakeIntensity ParseShake(Reader& r, const Json& e, const std::string& where) {
    const std::string s = r.Text(e, where, "shake", false);
    // Leaving the key out means the same as writing "Strong"; to have no shake an effect must say
    // "None".
    if (s.empty() || s == "Strong") return ShakeIntensity::Strong; // the explosions' default
    if (s == "None") return ShakeIntensity::None;
    if (s == "Medium") return ShakeIntensity::Medium;
    if (s == "Ultra") return ShakeIntensity::Ultra;
    r.Problem(where, "\"shake\" must be None, Medium, Strong or Ultra, not " + s);
    return ShakeIntensity::Strong;
}

} // namespace

// The pointer leads into the weapons vector, so adding a weapon can invalidate it. Returns nullptr
// for a name that is not there.
const WeaponTuning* BattleTuning::FindWeapon(const std::string& name) const {
    for (auto& w : weapons)
        if (w.name == name) return &w;
    return nullptr;
}

BattleTuning LoadBattleTuning(const std::filesystem::path& file) {
    Reader r(file);
    // The Json pointers used below all lead into root, so it has to outlive the three sections.
    const Json root = r.ReadFile();
    if (!root.is_object()) throw std::runtime_error(file.string() + ": the top level must be an object");
    BattleTuning out;

    if (const Json* list = r.Array(root, "effects")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            std::string where = "effects[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                r.Problem(where, "must be an object");
                continue;
            }
            EffectTuning t;
            // The name is read first and joined to the position, so that later messages say, for
            // example, "effects[2] (blast)" and can be found by either.
            t.name = r.Text(e, where, "name", true);
            where += " (" + t.name + ")";
            // An unknown kind is reported and leaves t.kind at its default, which then decides
            // what else the entry must have.
            const std::string kind = r.Text(e, where, "kind", true);
            if (kind == "damage") t.kind = EffectTuning::Kind::Damage;
            else if (kind == "explode") t.kind = EffectTuning::Kind::Explode;
            else if (kind == "fan") t.kind = EffectTuning::Kind::Fan;
            else if (!kind.empty()) r.Problem(where, "\"kind\" must be damage, explode or fan, not " + kind);
            // An area effect (explode or fan) must give a radius and the name of its hit effect;
            // for a damage effect both are optional.
            const bool area = t.kind != EffectTuning::Kind::Damage;
            t.damage = r.Integer(e, where, "damage", 0, true, -100000, 100000);
            t.timeLife = r.Number(e, where, "timeLife", 0.5f, true, 0.0f, 60.0f);
            t.radius = r.Number(e, where, "radius", 0.0f, area, 0.0f, 100.0f);
            t.shockForce = r.Number(e, where, "shockForce", 0.0f, false, -100000.0f, 100000.0f);
            t.shake = ParseShake(r, e, where);
            t.angle = r.Number(e, where, "angle", 90.0f, false, 0.0f, 360.0f);
            t.rayCount = r.Integer(e, where, "rayCount", 9, false, 2, 256);
            t.hit = r.Text(e, where, "hit", area);
            t.sound = r.Text(e, where, "sound", false);
            t.color = r.Colour(e, where, "color", Eng::Color::white(), true);
            t.size = r.Number(e, where, "size", 0.1f, false, 0.0f, 10.0f);
            t.particles = r.Integer(e, where, "particles", 8, false, 0, 500);
            t.speed = r.Number(e, where, "speed", 3.0f, false, 0.0f, 100.0f);
            // emplace keeps the first effect of a name and returns false for the next, which is
            // how duplicates are found. An entry with other faults is still stored, so a
            // projectile naming it does not raise a misleading "no effect" message as well.
            if (!t.name.empty() && !out.effects.emplace(t.name, t).second) r.Problem(where, "a second effect of that name");
        }
    }

    if (const Json* list = r.Array(root, "projectiles")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& p = (*list)[i];
            std::string where = "projectiles[" + std::to_string(i) + "]";
            if (!p.is_object()) {
                r.Problem(where, "must be an object");
                continue;
            }
            ProjectileTuning t;
            t.name = r.Text(p, where, "name", true);
            where += " (" + t.name + ")";
            const std::string kind = r.Text(p, where, "kind", true);
            if (kind == "bullet") t.kind = ProjectileTuning::Kind::Bullet;
            else if (kind == "shell") t.kind = ProjectileTuning::Kind::Shell;
            else if (kind == "grenade") t.kind = ProjectileTuning::Kind::Grenade;
            else if (!kind.empty()) r.Problem(where, "\"kind\" must be bullet, shell or grenade, not " + kind);
            // The kind decides which keys are required: a bullet needs its speed, a grenade its
            // fuse time, mass and throw, and both bullet and shell a life time. Keys that do not
            // belong to the kind are still read and checked if present.
            const bool bullet = t.kind == ProjectileTuning::Kind::Bullet;
            const bool grenade = t.kind == ProjectileTuning::Kind::Grenade;
            // Box2D moves a body at most 2 m per 0.02 s step: faster self-driven bullets tunnel.
            t.moveSpeed = r.Number(p, where, "moveSpeed", 0.0f, bullet, 0.0f, 90.0f);
            t.lifeTime = r.Number(p, where, "lifeTime", 0.6f, !grenade, 0.01f, 120.0f);
            t.timeToExplode = r.Number(p, where, "timeToExplode", 5.0f, grenade, 0.01f, 120.0f);
            t.radius = r.Number(p, where, "radius", 0.05f, true, 0.01f, 5.0f);
            t.mass = r.Number(p, where, "mass", 1.0f, grenade, 0.01f, 10000.0f);
            t.throwOffset = r.Pair(p, where, "throw", Eng::Vec2{}, grenade);
            t.effect = r.Text(p, where, "effect", true);
            t.color = r.Colour(p, where, "color", Eng::Color::white(), true);
            t.length = r.Number(p, where, "length", 0.2f, false, 0.0f, 10.0f);
            // The mere presence of the key switches the trail on; the white fallback on the next
            // line does not by itself mean there is one.
            t.hasTrail = p.contains("trail");
            t.trail = r.Colour(p, where, "trail", Eng::Color::white(), false);
            // Works only because the effects are already loaded. The second test looks the effect
            // up with at(), which would throw for an unknown name, so it has to stay behind the
            // first.
            if (!t.effect.empty() && !out.effects.count(t.effect))
                r.Problem(where, "\"effect\" names no effect of the file: " + t.effect);
            else if (grenade && !t.effect.empty() && out.effects.at(t.effect).kind == EffectTuning::Kind::Damage)
                r.Problem(where, "a grenade blows up into an area effect (explode or fan), and \"" + t.effect +
                                     "\" is a damage effect");
            if (!t.name.empty() && !out.projectiles.emplace(t.name, t).second)
                r.Problem(where, "a second projectile of that name");
        }
    }
    // Has to wait until the whole effects list is read, since an effect may name one that stands
    // further down. Only a damage effect is accepted, so a blast cannot set off another area
    // effect through "hit".
    for (auto& [name, e] : out.effects)
        if (!e.hit.empty()) {
            auto it = out.effects.find(e.hit);
            if (it == out.effects.end() || it->second.kind != EffectTuning::Kind::Damage)
                r.Problem("effect " + name, "\"hit\" must name a damage effect of the file: " + e.hit);
        }

    if (const Json* list = r.Array(root, "weapons")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& w = (*list)[i];
            std::string where = "weapons[" + std::to_string(i) + "]";
            if (!w.is_object()) {
                r.Problem(where, "must be an object");
                continue;
            }
            WeaponTuning t;
            t.name = r.Text(w, where, "name", true);
            where += " (" + t.name + ")";
            // Has to be read before "item", whose list of valid names depends on the side.
            const std::string side = r.Text(w, where, "side", true);
            if (side == "ally") t.side = BattleSide::Ally;
            else if (side == "enemy") t.side = BattleSide::Enemy;
            else if (!side.empty()) r.Problem(where, "\"side\" must be ally or enemy, not " + side);
            const std::string kind = r.Text(w, where, "kind", true);
            if (kind == "mortar") t.kind = WeaponTuning::Kind::Mortar;
            else if (kind == "machineGun") t.kind = WeaponTuning::Kind::MachineGun;
            else if (kind == "fakeMortar") t.kind = WeaponTuning::Kind::FakeMortar;
            else if (!kind.empty()) r.Problem(where, "\"kind\" must be mortar, machineGun or fakeMortar, not " + kind);
            // A fakeMortar is not a gun in this sense: it may leave out magazine, speedAttack and
            // projectile, which the other two kinds must give.
            const bool gun = t.kind != WeaponTuning::Kind::FakeMortar;
            t.itemCategory = r.Enum(w, where, "itemCategory", IDCategoryInventoryItem::Weapon, false);
            // The two sides use different enums, and both end up as a plain int32_t. The same
            // number can stand for different things, so t.item has meaning only together with
            // t.side.
            if (t.side == BattleSide::Ally)
                t.item = static_cast<int32_t>(r.Enum(w, where, "item", IDInventoryItem::None, true));
            else
                t.item = static_cast<int32_t>(r.Enum(w, where, "item", IDEnemyInventoryItem::None, true));
            t.ammo = r.Enum(w, where, "ammo", IDInventoryItem::None, false);
            t.magazine = r.Integer(w, where, "magazine", 35, gun, 1, 100000);
            t.speedAttack = r.Number(w, where, "speedAttack", 0.0f, gun, 0.0f, 600.0f);
            t.timeCoolDown = r.Number(w, where, "timeCoolDown", 0.0f, true, 0.0f, 600.0f);
            // Only a mortar must give it. The upper limit is the one the projectiles' moveSpeed
            // has: 90 m/s is 1.8 m in a 0.02 s step, below the 2 m named there.
            t.initialVelocity = r.Number(w, where, "initialVelocity", 50.0f, t.kind == WeaponTuning::Kind::Mortar, 0.1f, 90.0f);
            t.fireDelay = r.Number(w, where, "fireDelay", 0.0f, false, 0.0f, 60.0f);
            if (const Json* barrel = r.Member(w, where, "barrel", t.kind == WeaponTuning::Kind::Mortar)) {
                if (!barrel->is_array() || barrel->size() != 3 || !(*barrel)[0].is_number() ||
                    !(*barrel)[1].is_number() || !(*barrel)[2].is_number()) {
                    r.Problem(where, "\"barrel\" must be [default, min, max] degrees");
                } else {
                    // The default comes first, not in the middle: [45, 10, 80] rests at 45 and
                    // turns between 10 and 80, while [45, 80, 10] is reported because its limits
                    // are swapped.
                    t.defaultAngle = (*barrel)[0].get<float>();
                    t.minAngle = (*barrel)[1].get<float>();
                    t.maxAngle = (*barrel)[2].get<float>();
                    if (!(t.minAngle <= t.maxAngle) || t.minAngle < 0.0f || t.maxAngle > 90.0f)
                        r.Problem(where, "\"barrel\" limits must satisfy 0 <= min <= max <= 90");
                }
            }
            t.projectile = r.Text(w, where, "projectile", gun);
            if (gun && !t.projectile.empty() && !out.projectiles.count(t.projectile))
                r.Problem(where, "\"projectile\" names no projectile of the file: " + t.projectile);
            t.health = r.Integer(w, where, "health", 0, false, 0, 1000000);
            t.look = r.Text(w, where, "look", true);
            t.sound = r.Text(w, where, "sound", true);
            t.reload = r.Text(w, where, "reload", false);
            // Looked up before the push, or each weapon would find itself. A duplicate is still
            // added, which does no harm because the noted problem makes the load throw.
            if (!t.name.empty() && out.FindWeapon(t.name)) r.Problem(where, "a second weapon of that name");
            out.weapons.push_back(std::move(t));
        }
    }
    // Must stay the last step before the return: up to here `out` may hold fallbacks and
    // references to names that do not exist.
    r.ThrowIfProblems();
    return out;
}

const BattleTuning& Tuning() {
    // Loaded on the first call, so a faulty file throws from whichever caller comes first. After a
    // throw the static stays unset and the next call tries again; after a success, later changes
    // to the file are not seen until the program restarts.
    static const BattleTuning tuning = LoadBattleTuning(BattleDataDirectory() / "weapons.json");
    return tuning;
}

} // namespace Content
