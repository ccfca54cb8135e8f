#include "src/game_data/storage/SaveKey.h"

#include "engine/log/Log.h"

#include <cstdlib>
#include <string>

namespace SaveKeySetting {

namespace {

// The built-in save-file key. This is the only place it is written down; MORVA_SAVE_KEY
// replaces it when set. It only keeps the files from casual reading: anyone holding the
// program can read it.
constexpr Eng::Crypto::Key128 kDefaultSaveKey = {0x3a, 0x91, 0x5e, 0xc7, 0x04, 0xd8, 0x6b, 0x2f,
                                                 0xe1, 0x73, 0x9c, 0x40, 0xb5, 0x1d, 0x86, 0xfa};

} // namespace

const Eng::Crypto::Key128& DefaultKey() { return kDefaultSaveKey; }

Eng::Crypto::Key128 Resolve(const char* environmentValue) {
    if (environmentValue == nullptr) return kDefaultSaveKey;
    if (auto key = Eng::Crypto::ParseHexKey(environmentValue)) return *key;
    Eng::Log::Warning(std::string("[LocalStorage] ") + kEnvironmentVariable +
                      " is set but is not 32 hex digits; the built-in save key is used");
    return kDefaultSaveKey;
}

Eng::Crypto::Key128 FromEnvironment() { return Resolve(std::getenv(kEnvironmentVariable)); }

} // namespace SaveKeySetting
