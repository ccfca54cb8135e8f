#pragma once
#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"

#include <map>
#include <string>
#include <type_traits>

namespace MorvaGames::Core::UINavigator {

namespace detail {
// The template cache of the run, by key.
std::map<std::string, Eng::Ref<Eng::GameObject>>& TemplateCache();
// Loads the template of `key` and caches it; nothing when the load fails.
Eng::Task<Eng::GameObject*> LoadTemplateAndCache(std::string key);
} // namespace detail

// A process-wide cache of assets loaded by key, one per asset type (only object templates are
// loaded through it). Entries are never removed; a failed load caches nothing and logs nothing,
// so the next request loads again. An entry whose template went away with its engine counts as
// absent.
template <class T>
class AddressableHelper {
    static_assert(std::is_same_v<T, Eng::GameObject>, "only object templates are loaded by key");

public:
    AddressableHelper() = delete;

    // The asset of `key`: from the cache at once, else loaded (in a later frame) and cached;
    // nothing when the load fails. Overlapping loads of one key both load; the one stored last
    // stays cached and each caller gets its own load's result.
    static Eng::Task<T*> GetAsync(std::string key) {
        if (T* cached = Cached(key)) return Eng::Task<T*>::FromResult(cached);
        return detail::LoadTemplateAndCache(std::move(key));
    }

    // The cached asset of `key`, or nullptr.
    static T* Cached(const std::string& key) {
        auto& cache = detail::TemplateCache();
        auto it = cache.find(key);
        return it == cache.end() ? nullptr : it->second.get();
    }
};

} // namespace MorvaGames::Core::UINavigator
