#pragma once
#include "engine/platform/Crypto.h"

// The AES-128 key of the save files: a setting with a built-in default.
//
// The environment variable MORVA_SAVE_KEY, when set to 32 hex digits, replaces the default. A
// value that is not a valid key is reported on the log (without the value) and the default is
// used. The key itself is never logged or shown.
namespace SaveKeySetting {

inline constexpr const char* kEnvironmentVariable = "MORVA_SAVE_KEY";

// The built-in key, the same for every file and installation.
const Eng::Crypto::Key128& DefaultKey();

// The key in force for a given value of the environment variable (nullptr: not set).
Eng::Crypto::Key128 Resolve(const char* environmentValue);

// The key in force for the current environment.
Eng::Crypto::Key128 FromEnvironment();

} // namespace SaveKeySetting
