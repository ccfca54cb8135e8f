#pragma once
// The game's sound content: the mixer with its three channels, the generated clips (UI clicks,
// the transition whoosh, the coin chime, the looping theme; the battle's gun reports and
// explosions come from BattleLook) and the persistent SoundManager template.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

#include <string>

namespace Content {

// Resource path of the persistent SoundManager template (the first start-up template, so that
// it has woken before the loading overlay first plays its sound).
inline constexpr const char* kSoundManagerTemplate = "DataResources/SoundManager";

// The game's mixer: groups "SFX", "Music" and "Voice" under "Master", each with its exposed
// volume parameter of the same name.
Eng::AudioMixer* GameMixer();
Eng::AudioMixerGroup* MixerGroup(const std::string& name);

// A generated clip by name: "ui_button_down", "ui_button_up", "transition_whoosh",
// "coin_chime", "theme_loop"; nullptr for an unknown name.
Eng::AudioClip* SoundClip(const std::string& name);

// Registers the SoundManager template and routes the battle's sounds to the effects channel
// (again on a second call, replacing the first).
void RegisterAudioContent();

} // namespace Content
