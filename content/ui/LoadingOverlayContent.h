#pragma once
// The loading overlay of the run: a full-screen panel with a spinner that fades in before a scene
// load and out after it.
namespace Content {

// Template of the overlay's object (it survives scene loads; create it once, after the root scope).
inline constexpr const char* kLoadingOverlayTemplate = "DataResources/LoadingUIController";

void RegisterLoadingOverlayContent();

} // namespace Content
