#include "content/battle/BattleLook.h"

#include <cstdio>
#include <functional>
#include <map>

namespace Content::BattleLook {

namespace {
std::string SizeName(const char* kind, Eng::Vec2 a, Eng::Vec2 b = {}, float c = 0.0f) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "battle_%s_%.3f_%.3f_%.3f_%.3f_%.3f", kind, a.x, a.y, b.x, b.y, c);
    return buf;
}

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

std::vector<float> Shot(float seconds, float lowPass, float amp, uint32_t seed, float thumpFrom, float thumpTo) {
    auto noise = NoiseBurst(seconds, amp, lowPass, seed);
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

std::vector<float> MakeClip(const std::string& name) {
    if (name == "howitzer") return Shot(0.9f, 0.12f, 0.95f, 11, 90.0f, 38.0f);
    if (name == "decoy") return Shot(0.8f, 0.14f, 0.7f, 12, 85.0f, 40.0f);
    if (name == "mountain") return Shot(0.6f, 0.2f, 0.85f, 13, 120.0f, 55.0f);
    if (name == "mortar") return Shot(0.4f, 0.3f, 0.6f, 14, 180.0f, 70.0f);
    if (name == "aa") return Shot(0.18f, 0.5f, 0.9f, 15, 0.0f, 0.0f);
    if (name == "rifle") return Shot(0.22f, 0.7f, 0.8f, 16, 0.0f, 0.0f);
    if (name == "smg") return Shot(0.09f, 0.8f, 0.7f, 17, 0.0f, 0.0f);
    if (name == "lmg") return Shot(0.12f, 0.6f, 0.75f, 18, 0.0f, 0.0f);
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
    return side == BattleSide::Ally ? ally : enemy;
}

Eng::Sprite* Rect(Eng::Vec2 size, Eng::Vec2 pivot) {
    return Cached(SizeName("rect", size, pivot), [&] { return Eng::Sprite::MakeRect("battle_rect", size, Eng::Color::white(), pivot); });
}

Eng::Sprite* RoundedRect(Eng::Vec2 size, float corner, Eng::Vec2 pivot) {
    return Cached(SizeName("rrect", size, pivot, corner), [&] {
        return Eng::Sprite::MakeRoundedRect("battle_rounded", size, corner, Eng::Color::white(), pivot);
    });
}

Eng::Sprite* Circle(float diameter) {
    return Cached(SizeName("circle", {diameter, diameter}),
                  [&] { return Eng::Sprite::MakeCircle("battle_circle", diameter, Eng::Color::white()); });
}

Eng::Sprite* Polygon(const std::string& name, std::vector<Eng::Vec2> points) {
    return Cached("battle_poly_" + name, [&] { return Eng::Sprite::MakePolygon(name, points, Eng::Color::white()); });
}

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

} // namespace Content::BattleLook
