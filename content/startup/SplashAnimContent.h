#pragma once
// The animated splash "SplashAnim": the emblem grows and turns into place with a whoosh and a
// chime played from the clip's events, then the loading scene takes over.
namespace Content {

// The clip's sound events, named after the clips they play.
inline constexpr const char* kSplashWhooshEvent = "transition_whoosh";
inline constexpr const char* kSplashChimeEvent = "coin_chime";

// Registers the scene "SplashAnim".
void RegisterSplashAnimScene();

} // namespace Content
