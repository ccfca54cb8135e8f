#pragma once
// Shapes, colours and sounds of the battle, generated in code (there is no art).
#include "content/battle/BattleContent.h"

#include "engine/audio/AudioClip.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

#include <string>

namespace Content::BattleLook {

// One colour family per side, one for fire and danger, the ground's.
struct SidePalette {
    Eng::Color body, dark, light;
};
const SidePalette& Palette(BattleSide side);
inline constexpr Eng::Color kFire = Eng::Color::Hex(0xFFB23C);
inline constexpr Eng::Color kFlash = Eng::Color::Hex(0xFFE27A);
inline constexpr Eng::Color kSmoke = Eng::Color::Hex(0x7A7468);
inline constexpr Eng::Color kEarth = Eng::Color::Hex(0x5B4A32);
inline constexpr Eng::Color kGrass = Eng::Color::Hex(0x6E8B3D);
inline constexpr Eng::Color kSteel = Eng::Color::Hex(0x2E3130);

// White shapes kept for the whole run (tinted by the renderer's colour), by name and size.
Eng::Sprite* Rect(Eng::Vec2 size, Eng::Vec2 pivot = {0.5f, 0.5f});
Eng::Sprite* RoundedRect(Eng::Vec2 size, float corner, Eng::Vec2 pivot = {0.5f, 0.5f});
Eng::Sprite* Circle(float diameter);
Eng::Sprite* Polygon(const std::string& name, std::vector<Eng::Vec2> points);

// The backdrop of a battle scene, in the scene being built: a sky with a soft gradient, the sun,
// clouds, two ranges of hills and bushes along the horizon, all behind the ground and the guns.
void BuildScenery(const BattleSceneData& data);

// A clip by name ("howitzer", "explosion_heavy", "reload_light", ...); nullptr for an empty or
// unknown name.
Eng::AudioClip* Clip(const std::string& name);

} // namespace Content::BattleLook
