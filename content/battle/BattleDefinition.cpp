/*
 * Turns one battle's JSON file into a checked BattleDefinition, or throws std::runtime_error at
 * the first thing wrong. LoadBattleDefinition walks the sections in a fixed order, because later
 * checks lean on earlier results: enemy guns are tested against the ground's extent, and the need
 * for ally guns is known once the phases are read. Reader fetches the typed values and carries the
 * field path for the error text, such as "phases[0].type". Weapons, soldiers and effects are
 * looked up in the content catalogues, so those must hold their entries before a battle is loaded.
 * SurfaceY later relies on the strictly rising terrain points that the loader enforces.
 */
#include "content/battle/BattleDefinition.h"

#include "content/battle/BattleTuning.h"
#include "content/battle/SoldierTuning.h"
#include "src/game_data/records/CatalogueLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace Content {

namespace GBC = Velk21::GameBattleController;
using nlohmann::json;

namespace {

// Reads one battle file, naming the file and the field in every error.
class Reader {
public:
    explicit Reader(std::filesystem::path file) : _file(std::move(file)) {}

    // Being noreturn, it lets callers use an iterator or pointer straight after their check, with
    // no else branch. If it ever returned, those lines would go on with an end iterator or a null
    // pointer.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw std::runtime_error(_file.string() + ": \"" + field + "\" " + what);
    }
    // The result refers into the parsed tree, so the root document must outlive it. On a value
    // that is not an object, find gives end() and the error says "is missing"; callers therefore
    // check list entries for being objects first.
    const json& Member(const json& obj, const std::string& path, const char* key) const {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(Join(path, key), "is missing");
        return *it;
    }
    const json& Object(const json& obj, const std::string& path, const char* key) const {
        const json& v = Member(obj, path, key);
        if (!v.is_object()) Fail(Join(path, key), "must be an object");
        return v;
    }
    const json& List(const json& obj, const std::string& path, const char* key) const {
        const json& v = Member(obj, path, key);
        if (!v.is_array()) Fail(Join(path, key), "must be a list");
        return v;
    }
    // Integers pass as well as fractions, so both 5 and 5.0 are accepted in the file.
    float Number(const json& obj, const std::string& path, const char* key) const {
        const json& v = Member(obj, path, key);
        if (!v.is_number()) Fail(Join(path, key), "must be a number");
        return v.get<float>();
    }
    // The fallback stands in for an absent key only. A key that is present with the wrong type,
    // null included, still fails.
    float Number(const json& obj, const std::string& path, const char* key, float fallback) const {
        return obj.contains(key) ? Number(obj, path, key) : fallback;
    }
    // The check goes by how the number is written: 3 passes, while 3.0 is parsed as a
    // floating-point value and is refused.
    int32_t Whole(const json& obj, const std::string& path, const char* key) const {
        const json& v = Member(obj, path, key);
        if (!v.is_number_integer()) Fail(Join(path, key), "must be a whole number");
        return v.get<int32_t>();
    }
    std::string Text(const json& obj, const std::string& path, const char* key) const {
        const json& v = Member(obj, path, key);
        // The type is tested first, since get<std::string>() on another type would throw the
        // library's own error, without file and field.
        if (!v.is_string() || v.get<std::string>().empty()) Fail(Join(path, key), "must be a non-empty text");
        return v.get<std::string>();
    }
    Eng::Vec2 Pair(const json& obj, const std::string& path, const char* key) const {
        const json& v = Member(obj, path, key);
        // The order matters: size and elements are looked at only once the value is known to be a
        // list of exactly two.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            Fail(Join(path, key), "must be two numbers");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    // An empty path means the top level, so the key stands alone: "" and "battle" give "battle",
    // while "phases[0]" and "type" give "phases[0].type".
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

private:
    std::filesystem::path _file;
};

// Matches the exact spelling, upper and lower case included.
GBC::ScriptingType ParseType(const Reader& r, const std::string& field, const std::string& text) {
    if (text == "Artillery") return GBC::ScriptingType::Artillery;
    if (text == "Offensive") return GBC::ScriptingType::Offensive;
    if (text == "OffensiveWithArtillery") return GBC::ScriptingType::OffensiveWithArtillery;
    r.Fail(field, "must be Artillery, Offensive or OffensiveWithArtillery, not " + text);
}

// Keeps the order of the file and returns an empty vector for an empty list; whether that is
// allowed is left to ReadPhase.
std::vector<BattleSoldierSpawn> ReadSoldiers(const Reader& r, const json& phase, const std::string& path,
                                             const char* key, BattleSide side) {
    std::vector<BattleSoldierSpawn> out;
    const json& list = r.List(phase, path, key);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = Reader::Index(Reader::Join(path, key), i);
        if (!list[i].is_object()) r.Fail(where, "must be an object");
        BattleSoldierSpawn s;
        s.soldier = r.Text(list[i], where, "soldier");
        const auto& catalogue = SoldierCatalogue();
        auto found = std::find_if(catalogue.begin(), catalogue.end(), [&](const SoldierTuning& t) { return t.name == s.soldier; });
        if (found == catalogue.end()) r.Fail(Reader::Join(where, "soldier"), "names no soldier of the catalogue: " + s.soldier);
        // Both lists share this reader, so the side is checked here to keep an enemy soldier out
        // of "allies" and the other way round.
        if (found->side != side) r.Fail(Reader::Join(where, "soldier"), "is a soldier of the other side: " + s.soldier);
        s.x = r.Number(list[i], where, "x");
        out.push_back(std::move(s));
    }
    return out;
}

// The type decides which fields are read; those of the other kind are neither read nor checked and
// keep their defaults. The scene must already hold the ground's limits, as the guns are measured
// against them.
BattlePhaseData ReadPhase(const Reader& r, const json& phase, const std::string& path, const BattleSceneData& scene) {
    if (!phase.is_object()) r.Fail(path, "must be an object");
    BattlePhaseData p;
    p.type = ParseType(r, Reader::Join(path, "type"), r.Text(phase, path, "type"));
    p.lightTimeToMin = r.Number(phase, path, "lightTimeToMin");
    // The negated comparison, used for the other limits too, would also turn down a NaN, which "<=
    // 0" would let through.
    if (!(p.lightTimeToMin > 0.0f)) r.Fail(Reader::Join(path, "lightTimeToMin"), "must be above zero");
    // OffensiveWithArtillery takes this branch as well: it reads focus, bounds and guns, and its
    // soldier lists stay empty.
    if (p.type != GBC::ScriptingType::Offensive) {
        p.focus = r.Pair(phase, path, "focus");
        p.minBound = r.Pair(phase, path, "minBound");
        p.maxBound = r.Pair(phase, path, "maxBound");
        // Equal values are allowed, which pins that axis to a single position.
        if (!(p.minBound.x <= p.maxBound.x && p.minBound.y <= p.maxBound.y))
            r.Fail(Reader::Join(path, "minBound"), "must lie below and left of maxBound");
        const json& guns = r.List(phase, path, "enemyGuns");
        // An empty list is an error for a pure artillery phase only; OffensiveWithArtillery may
        // have no guns.
        if (guns.empty() && p.type == GBC::ScriptingType::Artillery)
            r.Fail(Reader::Join(path, "enemyGuns"), "must name at least one gun");
        for (size_t i = 0; i < guns.size(); ++i) {
            const std::string where = Reader::Index(Reader::Join(path, "enemyGuns"), i);
            if (!guns[i].is_object()) r.Fail(where, "must be an object");
            BattleEnemyGunSpawn g;
            g.weapon = r.Text(guns[i], where, "weapon");
            const WeaponTuning* tuning = Tuning().FindWeapon(g.weapon);
            if (!tuning) r.Fail(Reader::Join(where, "weapon"), "names no weapon of the catalogue: " + g.weapon);
            if (tuning->side != BattleSide::Enemy) r.Fail(Reader::Join(where, "weapon"), "is not an enemy weapon: " + g.weapon);
            g.amount = r.Whole(guns[i], where, "amount");
            if (g.amount < 1) r.Fail(Reader::Join(where, "amount"), "must be at least 1");
            g.start = r.Number(guns[i], where, "start");
            g.step = r.Number(guns[i], where, "step");
            // A positive step also makes `start` the leftmost gun, so testing `start` against the
            // left edge and the farthest gun against the right edge covers the whole row.
            if (!(g.step > 0.0f)) r.Fail(Reader::Join(where, "step"), "must be above zero");
            g.y = r.Number(guns[i], where, "y");
            // Every gun, with the widest random gaps, must land on the ground.
            const float farthest = g.start + g.step * static_cast<float>((g.amount - 1) + 5 * g.amount);
            // With start 10, step 2 and amount 3, the reach is (3 - 1) + 5 * 3 = 17 steps, so the
            // farthest gun may stand at 10 + 34 = 44 and groundMaxX must be at least 44. A gun
            // exactly on either edge passes.
            if (g.start < scene.groundMinX || farthest > scene.groundMaxX)
                r.Fail(Reader::Join(where, "start"), "puts guns off the ground");
            p.enemyGuns.push_back(std::move(g));
        }
    } else {
        p.allies = ReadSoldiers(r, phase, path, "allies", BattleSide::Ally);
        p.enemies = ReadSoldiers(r, phase, path, "enemies", BattleSide::Enemy);
        // Only the allies are required; a phase with no enemy soldiers loads.
        if (p.allies.empty()) r.Fail(Reader::Join(path, "allies"), "must name at least one soldier");
        p.checkpointX = r.Number(phase, path, "checkpointX");
        // The comparison is strict: with allies at 5 and 12, a checkpoint at 12 fails and one at
        // 12.5 passes.
        for (auto& a : p.allies)
            if (!(a.x < p.checkpointX)) r.Fail(Reader::Join(path, "checkpointX"), "must lie ahead of every ally");
    }
    return p;
}

} // namespace

// With no profile the ground is flat at its top; with a single point it is flat at that point's
// height.
float BattleDefinition::SurfaceY(float x) const {
    if (terrain.empty()) return scene.groundTopY;
    // Besides holding the height flat to the left, this ensures that the loop starts with x right
    // of the first point, so each segment it picks has a left end.
    if (x <= terrain.front().x) return terrain.front().y;
    for (size_t i = 1; i < terrain.size(); ++i) {
        if (x <= terrain[i].x) {
            const Eng::Vec2 a = terrain[i - 1], b = terrain[i];
            // The divisor cannot be zero for a loaded battle, as the loader demands rising x.
            // Between (0, 2) and (10, 6), x = 2.5 gives k = 0.25 and a height of 3.
            const float k = (x - a.x) / (b.x - a.x);
            return a.y + (b.y - a.y) * k;
        }
    }
    return terrain.back().y;
}

// Nothing partial comes back: the definition is returned only after every section has passed.
BattleDefinition LoadBattleDefinition(const std::filesystem::path& file) {
    const Reader r(file);
    std::ifstream in(file);
    // Tested before parsing, so that a missing file is not reported as broken JSON.
    if (!in) throw std::runtime_error(file.string() + ": the file cannot be opened");
    json root;
    try {
        root = json::parse(in);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(file.string() + ": not valid JSON: " + e.what());
    }
    // Without this, a top-level list would be reported as a missing "battle" field.
    if (!root.is_object()) throw std::runtime_error(file.string() + ": the top level must be an object");

    BattleDefinition d;
    d.file = file.string();
    const std::string battle = r.Text(root, "", "battle");
    // None is left out of the match, so a file that names it is refused below like an unknown
    // name.
    for (const auto& entry : EnumTable<IDMapBattle>::entries)
        if (entry.name == battle && entry.value != IDMapBattle::None) d.battle = entry.value;
    if (d.battle == IDMapBattle::None) r.Fail("battle", "names no battle: " + battle);
    // Relies on each BattleScene value being 100 above the value of its battle: battle 3 would use
    // scene 103. The two enums have to be kept in step.
    d.scene.name = std::string(EnumName(static_cast<BattleScene>(100 + EnumToInt(d.battle))));

    const json& ground = r.Object(root, "", "ground");
    d.scene.groundMinX = r.Number(ground, "ground", "minX");
    d.scene.groundMaxX = r.Number(ground, "ground", "maxX");
    d.scene.groundTopY = r.Number(ground, "ground", "topY");
    d.scene.groundThickness = r.Number(ground, "ground", "thickness");
    if (!(d.scene.groundMinX < d.scene.groundMaxX)) r.Fail("ground.minX", "must be below maxX");
    if (!(d.scene.groundThickness > 0.0f)) r.Fail("ground.thickness", "must be above zero");
    // The profile is optional. Left out or empty, it leaves `terrain` empty, which SurfaceY reads
    // as flat ground.
    if (ground.contains("profile")) {
        const json& profile = r.List(ground, "ground", "profile");
        for (size_t i = 0; i < profile.size(); ++i) {
            const json& pt = profile[i];
            if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number())
                r.Fail(Reader::Index("ground.profile", i), "must be two numbers");
            Eng::Vec2 v{pt[0].get<float>(), pt[1].get<float>()};
            // Two points at the same x are refused too, since SurfaceY divides by the distance
            // between neighbours. The first point has nothing to be compared with.
            if (!d.terrain.empty() && !(v.x > d.terrain.back().x))
                r.Fail(Reader::Index("ground.profile", i), "must lie right of the point before it");
            // As heights between points are interpolated in a straight line, keeping the points at
            // or above topY keeps the whole surface there.
            if (!(v.y >= d.scene.groundTopY)) r.Fail(Reader::Index("ground.profile", i), "must not dip below topY");
            d.terrain.push_back(v);
        }
    }

    const json& camera = r.Object(root, "", "camera");
    d.scene.cameraSize = r.Number(camera, "camera", "orthographicSize");
    d.scene.cameraMinBounds = r.Pair(camera, "camera", "minBounds");
    d.scene.cameraMaxBounds = r.Pair(camera, "camera", "maxBounds");
    if (!(d.scene.cameraSize > 0.0f)) r.Fail("camera.orthographicSize", "must be above zero");

    // The list must be present but may be empty; whether a gun is needed depends on the phases, so
    // that is checked after them.
    const json& guns = r.List(root, "", "allyGuns");
    for (size_t i = 0; i < guns.size(); ++i) {
        const std::string where = Reader::Index("allyGuns", i);
        if (!guns[i].is_object()) r.Fail(where, "must be an object");
        BattleGunPlacement p;
        p.weapon = r.Text(guns[i], where, "weapon");
        const WeaponTuning* tuning = Tuning().FindWeapon(p.weapon);
        if (!tuning) r.Fail(Reader::Join(where, "weapon"), "names no weapon of the catalogue: " + p.weapon);
        if (tuning->side != BattleSide::Ally) r.Fail(Reader::Join(where, "weapon"), "is not a weapon of the player: " + p.weapon);
        p.x = r.Number(guns[i], where, "x");
        p.weaponId = r.Whole(guns[i], where, "weaponId");
        p.barrelAngle = r.Number(guns[i], where, "barrelAngle", 0.0f);
        // Runs before the new gun is added, so it is compared with the earlier guns only and not
        // with itself.
        for (auto& other : d.scene.allyGuns)
            if (other.weaponId == p.weaponId) r.Fail(Reader::Join(where, "weaponId"), "is used twice");
        d.scene.allyGuns.push_back(std::move(p));
    }

    const json& phases = r.List(root, "", "phases");
    if (phases.empty()) r.Fail("phases", "must hold at least one phase");
    // Must come after the ground is read, because ReadPhase tests the gun positions against
    // d.scene. File order becomes running order.
    for (size_t i = 0; i < phases.size(); ++i) d.phases.push_back(ReadPhase(r, phases[i], Reader::Index("phases", i), d.scene));
    const bool hasArtillery = std::any_of(d.phases.begin(), d.phases.end(),
                                          [](const BattlePhaseData& p) { return p.type == GBC::ScriptingType::Artillery; });
    // Only the pure Artillery type asks for a player's gun.
    if (hasArtillery && d.scene.allyGuns.empty()) r.Fail("allyGuns", "must hold a gun for an artillery phase");

    const json& wind = r.Object(root, "", "wind");
    d.windMax = r.Whole(wind, "wind", "max");
    d.windChangeInterval = r.Number(wind, "wind", "changeInterval");
    // Both ends are allowed; 0 makes the strongest wind zero steps.
    if (d.windMax < 0 || d.windMax > 10) r.Fail("wind.max", "must be from 0 to 10 steps");
    if (!(d.windChangeInterval > 0.0f)) r.Fail("wind.changeInterval", "must be above zero");

    const json& diff = r.Object(root, "", "difficulty");
    // All three difficulties must be present, each under its enum name as the key; there is no
    // falling back from one to another.
    for (BattleDiffType type : {BattleDiffType::Normal, BattleDiffType::Hard, BattleDiffType::VeryHard}) {
        const std::string name(EnumName(type));
        const json& t = r.Object(diff, "difficulty", name.c_str());
        BattleDifficultyData data;
        const std::string where = "difficulty." + name;
        data.enemyCallInterval = r.Number(t, where, "enemyCallInterval");
        data.enemyCallFirstDelay = r.Number(t, where, "enemyCallFirstDelay");
        if (!(data.enemyCallInterval > 0.0f)) r.Fail(where + ".enemyCallInterval", "must be above zero");
        // Zero is fine for the first delay, unlike the interval.
        if (data.enemyCallFirstDelay < 0.0f) r.Fail(where + ".enemyCallFirstDelay", "must not be negative");
        // A missing key leaves `cover` unset, which differs from false: unset keeps the scene's
        // own bank.
        if (t.contains("cover")) {
            if (!t["cover"].is_boolean()) r.Fail(where + ".cover", "must be true or false");
            data.cover = t["cover"].get<bool>();
        }
        // To keep the shells' own effect, leave the key out; an empty text is refused by Text.
        if (t.contains("enemyShellEffect")) {
            data.enemyShellEffect = r.Text(t, where, "enemyShellEffect");
            if (!Tuning().effects.count(data.enemyShellEffect))
                r.Fail(where + ".enemyShellEffect", "names no effect of the catalogue: " + data.enemyShellEffect);
        }
        d.difficulty[type] = data;
    }
    // Both must be given, but only as non-empty texts: whether the text table has the keys is not
    // checked here.
    d.introKey = r.Text(root, "", "intro");
    d.tutorialKey = r.Text(root, "", "tutorial");
    return d;
}

std::filesystem::path BattleDefinitionDirectory() { return DefaultContentDataDirectory() / "battles"; }

// Only builds the path; a file that does not exist shows up when LoadBattleDefinition opens it.
std::filesystem::path BattleDefinitionFile(IDMapBattle battle) {
    std::string name(EnumName(battle));
    // Taking unsigned char matters, as std::tolower is undefined for negative values other than
    // EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return BattleDefinitionDirectory() / (name + ".json");
}

} // namespace Content
