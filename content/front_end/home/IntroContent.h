#pragma once
// The home menu's intro, played once on the first start: the story of the campaign line by line
// over two backdrops that dissolve into the menu, whose background keeps the text.
namespace Content {

inline constexpr const char* kIntroTemplate = "prefab_onboarding_intro";
// Stored once the intro has been shown (1).
inline constexpr const char* kIntroShownKey = "IntroShown";

// Registers "prefab_onboarding_intro".
void RegisterIntroContent();

} // namespace Content
