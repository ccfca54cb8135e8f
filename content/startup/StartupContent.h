#pragma once
// The start of a run: the "Logo" splash, the "Loading" scene with its marker, the loading
// controller's template and the template of the root scope's object.
namespace Content {

// Template of the persistent object carrying GameDataScopes (one of the start-up templates).
inline constexpr const char* kGameDataScopesTemplate = "DataResources/GameDataScopes";
// The splash's pause before loading and again before leaving, in milliseconds: the logo has
// finished its one-second fade when the loading scene starts; the home scene, which replaces the
// splash, usually opens a moment later, before the second pause is over.
inline constexpr int kSplashDelayMs = 1500;

// The scenes "Logo" and "Loading" and the templates "DataResources/LoadingSceneController" and
// "DataResources/GameDataScopes". The root scope takes the catalogues Content::LoadData loaded.
void RegisterStartupScenes();

// RegisterStartupScenes and, once per process, the start-up hook (Main::OnRuntimeMethodLoad).
void RegisterStartupContent();

} // namespace Content
