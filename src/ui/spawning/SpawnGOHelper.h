#pragma once
#include "src/ui/spawning/AddressableHelper.h"

#include <string>

namespace MorvaGames::Core::UINavigator {

// Fetches object templates by key through the template cache.
class SpawnGOHelper {
public:
    SpawnGOHelper() = delete;

    // The cached template itself (never a copy), or nothing when the key cannot be loaded.
    // `parent` is accepted and not used.
    static Eng::Task<Eng::GameObject*> Spawn(std::string keyAddressable, Eng::Transform* /*parent*/ = nullptr) {
        return AddressableHelper<Eng::GameObject>::GetAsync(std::move(keyAddressable));
    }
};

} // namespace MorvaGames::Core::UINavigator
