/*
 * Makes the look and sound of a battle in code: simple sprites, synthesised sound clips and the
 * scenery behind the field. The shape functions return white sprites, which their renderers tint,
 * and keep them in caches by key, so that one sprite serves many objects. BuildScenery lays sky,
 * sun, clouds, hills and bushes under one root, placed from the ground and camera limits and
 * layered by sorting order. Its variation comes from counters and sines instead of random numbers,
 * so the same data gives the same scene. The caches are static, unlocked and never emptied.
 */
#include "content/battle/BattleLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace Content::BattleLook {

namespace {
// Builds the cache key from every measure that shapes the sprite. A 2 by 1 rectangle with pivot
// (0.5, 0) gives "battle_rect_2.000_1.000_0.500_0.000_0.000"; sizes that agree to three decimals
// share one sprite.
std::string SizeName(const char* kind, Eng::Vec2 a, Eng::Vec2 b = {}, float c = 0.0f) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "battle_%s_%.3f_%.3f_%.3f_%.3f_%.3f", kind, a.x, a.y, b.x, b.y, c);
    return buf;
}

// `make` runs only when the key is new. The map belongs to the template instance, and each lambda
// has its own type, so every calling function gets a separate cache.
template <class Make>
Eng::Sprite* Cached(const std::string& key, Make make) {
    static std::map<std::string, Eng::Sprite*> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    Eng::Sprite* s = make();
    cache.emplace(key, s);
    return s;
}

using namespace Eng::AudioSynth;

// Lays a falling thump under a burst of noise. The thump takes 0.6 of the shot's time: the
// howitzer's 0.9 s gives 0.54 s, sliding from 90 down to 38.
std::vector<float> Shot(float seconds, float lowPass, float amp, uint32_t seed, float thumpFrom, float thumpTo) {
    auto noise = NoiseBurst(seconds, amp, lowPass, seed);
    // A start of zero means no thump; the light automatic weapons and the rifle use this.
    if (thumpFrom <= 0.0f) return noise;
    auto thump = Sweep(thumpFrom, thumpTo, seconds * 0.6f, 0.6f);
    Envelope(thump, 0.002f, seconds * 0.2f, 0.4f, seconds * 0.35f);
    return Mix(noise, thump, 0.8f);
}

std::vector<float> Click(float hz, float seconds) {
    auto t = Tone(hz, seconds, 0.4f, Wave::Square);
    Envelope(t, 0.001f, seconds * 0.5f, 0.2f, seconds * 0.4f);
    return t;
}

// A name not listed here gives no samples, which Clip turns into a null clip.
std::vector<float> MakeClip(const std::string& name) {
    if (name == "howitzer") return Shot(0.9f, 0.12f, 0.95f, 11, 90.0f, 38.0f);
    if (name == "decoy") return Shot(0.8f, 0.14f, 0.7f, 12, 85.0f, 40.0f);
    if (name == "mountain") return Shot(0.6f, 0.2f, 0.85f, 13, 120.0f, 55.0f);
    if (name == "mortar") return Shot(0.4f, 0.3f, 0.6f, 14, 180.0f, 70.0f);
    if (name == "aa") return Shot(0.18f, 0.5f, 0.9f, 15, 0.0f, 0.0f);
    if (name == "rifle") return Shot(0.22f, 0.7f, 0.8f, 16, 0.0f, 0.0f);
    if (name == "smg") return Shot(0.09f, 0.8f, 0.7f, 17, 0.0f, 0.0f);
    if (name == "lmg") return Shot(0.12f, 0.6f, 0.75f, 18, 0.0f, 0.0f);
    // The two differ only in the length of the hiss, 0.9 or 0.5; the rising sweep is the same.
    if (name == "rocket" || name == "bazooka") {
        auto hiss = Noise(name == "rocket" ? 0.9f : 0.5f, 0.45f, 19);
        Envelope(hiss, 0.03f, 0.2f, 0.5f, 0.4f);
        return Mix(hiss, Sweep(300.0f, 900.0f, 0.6f, 0.15f, Wave::Saw), 1.0f);
    }
    if (name == "throw") {
        auto swish = Sweep(420.0f, 180.0f, 0.16f, 0.2f, Wave::Triangle);
        Envelope(swish, 0.01f, 0.05f, 0.5f, 0.08f);
        return swish;
    }
    // Two clicks around a pause: the heavy reload lasts 0.06 + 0.12 + 0.07 = 0.25 s, the light one
    // 0.105 s.
    if (name == "reload_heavy") return Concat(Concat(Click(220.0f, 0.06f), Silence(0.12f)), Click(330.0f, 0.07f));
    if (name == "reload_light") return Concat(Concat(Click(1200.0f, 0.02f), Silence(0.06f)), Click(900.0f, 0.025f));
    if (name == "explosion_heavy") return Mix(NoiseBurst(1.4f, 1.0f, 0.08f, 21), Sweep(70.0f, 28.0f, 1.0f, 0.6f), 0.7f);
    if (name == "explosion_medium") return Mix(NoiseBurst(0.9f, 0.9f, 0.15f, 22), Sweep(90.0f, 40.0f, 0.6f, 0.5f), 0.6f);
    if (name == "explosion_light") return NoiseBurst(0.5f, 0.8f, 0.3f, 23);
    return {};
}
} // namespace

const SidePalette& Palette(BattleSide side) {
    // Olive greens for the player, slate blues for the enemy.
    static const SidePalette ally{Eng::Color::Hex(0x5A7440), Eng::Color::Hex(0x2F3F24), Eng::Color::Hex(0x8AA65C)};
    static const SidePalette enemy{Eng::Color::Hex(0x4A5C78), Eng::Color::Hex(0x2B3648), Eng::Color::Hex(0x8797B3)};
    // Both palettes are static, so the returned reference stays valid.
    return side == BattleSide::Ally ? ally : enemy;
}

Eng::Sprite* Rect(Eng::Vec2 size, Eng::Vec2 pivot) {
    return Cached(SizeName("rect", size, pivot), [&] { return Eng::Sprite::MakeRect("battle_rect", size, Eng::Color::white(), pivot); });
}

// The corner goes into the key as well, so equal sizes with different rounding stay apart.
Eng::Sprite* RoundedRect(Eng::Vec2 size, float corner, Eng::Vec2 pivot) {
    return Cached(SizeName("rrect", size, pivot, corner), [&] {
        return Eng::Sprite::MakeRoundedRect("battle_rounded", size, corner, Eng::Color::white(), pivot);
    });
}

Eng::Sprite* Circle(float diameter) {
    return Cached(SizeName("circle", {diameter, diameter}),
                  [&] { return Eng::Sprite::MakeCircle("battle_circle", diameter, Eng::Color::white()); });
}

// The name alone is the key. A second call with the same name and other points returns the first
// shape, so each outline needs its own name.
Eng::Sprite* Polygon(const std::string& name, std::vector<Eng::Vec2> points) {
    return Cached("battle_poly_" + name, [&] { return Eng::Sprite::MakePolygon(name, points, Eng::Color::white()); });
}

// Returns null for an empty or unknown name, so callers must allow for it. The null is cached too,
// which saves trying an unknown name again.
Eng::AudioClip* Clip(const std::string& name) {
    static std::map<std::string, Eng::AudioClip*> clips;
    if (name.empty()) return nullptr;
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    auto samples = MakeClip(name);
    Eng::AudioClip* clip = samples.empty() ? nullptr : Eng::AudioClip::Create("sfx_" + name, std::move(samples));
    clips.emplace(name, clip);
    return clip;
}

namespace {

// Higher orders draw over lower ones. The gaps leave room for the "+ 1" layers, such as the sun
// over its halo at -94, still behind the clouds at -90.
constexpr int kSkyOrder = -100, kSunOrder = -95, kCloudOrder = -90, kFarHillOrder = -60, kNearHillOrder = -40,
              kBushOrder = -30;

// The position is relative to the parent, which lets the parts of a cloud be placed around its
// middle.
Eng::SpriteRenderer* Place(Eng::Transform* parent, const char* name, Eng::Sprite* sprite, Eng::Color color, Eng::Vec3 at,
                           int order) {
    Eng::GameObject* go = Eng::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(at);
    auto* r = go->AddComponent<Eng::SpriteRenderer>();
    r->sprite = sprite;
    r->color = color;
    r->sortingOrder = order;
    return r;
}

// A vertical gradient, top row first, stretched over the sky by the renderer.
Eng::Sprite* SkyGradient() {
    static Eng::Sprite* sprite = [] {
        constexpr int kRows = 64;
        const Eng::Color top = Eng::Color::Hex(0x4F7FB5), horizon = Eng::Color::Hex(0xD9E4E2);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kRows; ++y) {
            // Dividing by kRows - 1 makes the last row exactly the horizon colour. The power keeps
            // the upper blue for longer: at row 32 of 64, t is about 0.34 instead of 0.51.
            const float t = std::pow(static_cast<float>(y) / (kRows - 1), 1.6f);
            const Eng::Color c = Eng::Color::Lerp(top, horizon, t);
            auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
            // Packed with red in the highest byte and alpha in the lowest, here fully opaque.
            pixels.push_back((byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | 0xFFu);
        }
        return Eng::Sprite::MakeImage("battle_sky", 1, kRows, std::move(pixels));
    }();
    return sprite;
}

// A soft round glow, white, fading to nothing at its edge.
Eng::Sprite* SoftGlow() {
    static Eng::Sprite* sprite = [] {
        constexpr int kSize = 64;
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Distance from the pixel's centre to the image's centre, with 1 at the middle of
                // each edge. The corners lie beyond 1 and are clamped to clear.
                const float d = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
                const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
                // Squaring softens the fall-off: halfway out, t = 0.5 gives an alpha of 64 instead
                // of 128.
                pixels.push_back(0xFFFFFF00u | static_cast<uint32_t>(std::lround(t * t * 255.0f)));
            }
        return Eng::Sprite::MakeImage("battle_glow", kSize, kSize, std::move(pixels), kSize);
    }();
    return sprite;
}

// One stretch of a range of hills, `width` wide from x0, between y = 0 and its wavy top.
Eng::Sprite* HillChunk(const char* range, float x0, float width, float base, float amplitude, float seed) {
    std::vector<Eng::Vec2> points{{0.0f, 0.0f}};
    constexpr int kSteps = 24;
    // Running to kSteps inclusive puts the last top point exactly at the right edge, where the
    // next stretch begins.
    for (int i = 0; i <= kSteps; ++i) {
        const float x = x0 + width * static_cast<float>(i) / kSteps;
        // The waves use the scene's x, not the distance within the stretch, so neighbours meet at
        // the same height. The weights add up to 1, so the top stays within base plus or minus
        // amplitude: 3 to 11 for the far hills.
        const float y = base + amplitude * (0.55f * std::sin(x * 0.045f + seed) + 0.3f * std::sin(x * 0.11f + seed * 2.3f) +
                                            0.15f * std::sin(x * 0.27f + seed * 4.1f));
        // Points are stored relative to x0, since the object itself is placed there. The floor of
        // 0.5 keeps the outline above its base should the amplitude exceed the base.
        points.push_back({x - x0, std::max(0.5f, y)});
    }
    points.push_back({width, 0.0f});
    char name[64];
    // Range and x0 are enough for a unique name only because BuildScenery uses the same width and
    // wave values for a range each time. Changing them per battle would need them in the name.
    std::snprintf(name, sizeof name, "%s_%.1f", range, x0);
    return Polygon(name, points);
}

} // namespace

// Needs the ground and camera fields of `data` filled in. Every call creates a new root with new
// objects; only the sprites are shared between calls.
void BuildScenery(const BattleSceneData& data) {
    Eng::GameObject* root = Eng::GameObject::Create("Scenery");
    Eng::Transform* t = &root->transform();
    // The scenery runs 60 units past the ground on both sides: ground from -20 to 140 gives -80 to
    // 200.
    const float left = data.groundMinX - 60.0f, right = data.groundMaxX + 60.0f;
    const float ground = data.groundTopY;
    const float top = data.cameraMaxBounds.y + data.cameraSize * 1.5f + 10.0f;
    const float bottom = ground - data.groundThickness - 5.0f;

    auto* sky = Place(t, "Sky", SkyGradient(), Eng::Color::white(), {(left + right) * 0.5f, (top + bottom) * 0.5f, 5.0f}, kSkyOrder);
    // With this draw mode the renderer's size stretches the one-pixel-wide gradient over the whole
    // area.
    sky->drawMode = Eng::SpriteDrawMode::Sliced;
    sky->size = {right - left, top - bottom};

    // The sun, low over the enemy's side, with a soft halo.
    const Eng::Vec3 sun{data.cameraMinBounds.x + data.cameraSize * 1.1f, ground + data.cameraSize * 1.45f, 4.0f};
    auto* halo = Place(t, "SunHalo", SoftGlow(), Eng::Color::Hex(0xFFF3C4, 0.6f), sun, kSunOrder);
    halo->drawMode = Eng::SpriteDrawMode::Sliced;
    halo->size = {11.0f, 11.0f};
    Place(t, "Sun", Circle(3.2f), Eng::Color::Hex(0xFFF6D8), sun, kSunOrder + 1);

    // Clouds: clusters of soft discs drifting at different heights.
    const Eng::Color cloud = Eng::Color::Hex(0xFFFFFF, 0.82f);
    int n = 0;
    for (float x = left + 10.0f; x < right; x += 26.0f, ++n) {
        // The shift (n * 13) % 9 is 0 to 8, well under the spacing of 26. A skipped cloud still
        // advances n, so the later ones keep their look.
        if (std::fabs(x + static_cast<float>((n * 13) % 9) - sun.x) < 12.0f) continue; // keep the sun clear
        // The middle factor runs from 1 to 1.35 camera sizes in five levels, which staggers the
        // clouds.
        const float y = ground + data.cameraSize * (1.0f + 0.35f * static_cast<float>((n * 7) % 5) / 4.0f) + 3.0f;
        Eng::GameObject* c = Eng::GameObject::Create("Cloud", t);
        c->transform().SetLocalPosition({x + static_cast<float>((n * 13) % 9), y, 3.0f});
        // Only four scales occur, 0.8 to 1.1, so all the clouds share a few cached sprites.
        const float k = 0.8f + 0.1f * static_cast<float>(n % 4);
        Place(&c->transform(), "Puff", Circle(3.2f * k), cloud, {0, 0, 0}, kCloudOrder);
        Place(&c->transform(), "Puff", Circle(2.4f * k), cloud, {-2.4f * k, -0.5f * k, 0}, kCloudOrder);
        Place(&c->transform(), "Puff", Circle(2.6f * k), cloud, {2.5f * k, -0.4f * k, 0}, kCloudOrder);
        // A corner of half the height gives the base fully round ends.
        Place(&c->transform(), "Base", RoundedRect({7.5f * k, 1.6f * k}, 0.8f * k), cloud, {0, -1.0f * k, 0}, kCloudOrder);
    }

    // Two ranges of hills, the far one pale and hazy, the near one greener.
    constexpr float kChunk = 32.0f;
    // The last stretch may pass the right end: from -80 to 200 takes nine of them, ending at 208.
    for (float x = left; x < right; x += kChunk) {
        // Sunk 0.2 below the ground's top, so that no gap shows along the foot of the hills.
        Place(t, "FarHills", HillChunk("far", x, kChunk, 7.0f, 4.0f, 0.7f), Eng::Color::Hex(0x8FA7A0), {x, ground - 0.2f, 2.0f},
              kFarHillOrder);
        Place(t, "NearHills", HillChunk("near", x, kChunk, 3.2f, 2.4f, 2.9f), Eng::Color::Hex(0x6F8A55), {x, ground - 0.2f, 1.0f},
              kNearHillOrder);
    }

    // Bushes along the horizon.
    const Eng::Color bush = Eng::Color::Hex(0x4E6B36), bushDark = Eng::Color::Hex(0x3F5A2C);
    // Starting again from zero keeps the bushes independent of how many clouds there were.
    n = 0;
    for (float x = left + 3.0f; x < right; x += 7.5f, ++n) {
        // Shifts of 0 to 3.6 stay under the spacing of 7.5, so the bushes keep their order while
        // looking uneven.
        const float dx = static_cast<float>((n * 5) % 7) * 0.6f;
        const float k = 0.7f + 0.15f * static_cast<float>(n % 3);
        // The centre lies less than a radius above the ground line, 0.45 against 0.8 at k = 1, so
        // the disc dips below it and looks rooted. The darker disc sits to the left, one layer
        // behind.
        Place(t, "Bush", Circle(1.6f * k), bushDark, {x + dx - 0.8f * k, ground + 0.45f * k, 0.5f}, kBushOrder);
        Place(t, "Bush", Circle(2.0f * k), bush, {x + dx, ground + 0.7f * k, 0.5f}, kBushOrder + 1);
    }
}

} // namespace Content::BattleLook
