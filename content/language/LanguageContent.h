#pragma once
#include <string>

namespace Content {

// Resource path of the persistent LanguageManager template (one of the start-up templates).
inline constexpr const char* kLanguageManagerTemplate = "DataResources/LanguageManager";

// The locales in their fixed order ("en", "vi", "fr") and the folder of the string tables
// (content/data/locales). Called by RegisterLanguageContent; tests call it on its own.
void ConfigureLocales();

// The locales, and the LanguageManager template whose list follows the locales' order:
// English, Vietnamese, French.
void RegisterLanguageContent();

} // namespace Content
