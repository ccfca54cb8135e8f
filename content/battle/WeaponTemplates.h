#pragma once
#include "content/battle/BattleTuning.h"

#include "engine/audio/AudioMixer.h"

namespace Content {

// Registers the builders of every effect and projectile (once per side) and every weapon of
// the catalogue. Audio sources play through `sfxGroup` when given.
void RegisterWeaponTemplates(Eng::AudioMixerGroup* sfxGroup);
void SetWeaponSfxGroup(Eng::AudioMixerGroup* group);
// Builds one weapon of the catalogue on a template root (what "gun_<weapon>" holds), for
// content that registers a variant of a gun under a key of its own.
void BuildWeaponTemplate(Eng::GameObject& root, const WeaponTuning& weapon);

} // namespace Content
