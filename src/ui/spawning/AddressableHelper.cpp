/*
 * Loads object templates by key and keeps them in one map shared by the whole process.
 */
#include "src/ui/spawning/AddressableHelper.h"

#include "engine/assets/Assets.h"

namespace MorvaGames::Core::UINavigator::detail {

std::map<std::string, Eng::Ref<Eng::GameObject>>& TemplateCache() {
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation.
    static std::map<std::string, Eng::Ref<Eng::GameObject>> cachedList;
    return cachedList;
}

Eng::Task<Eng::GameObject*> LoadTemplateAndCache(std::string key) {
    Eng::AssetLoadResult<Eng::GameObject> result = co_await Eng::Assets::LoadAssetAsync(key);
    if (!result.Succeeded()) co_return nullptr;
    TemplateCache()[key] = Eng::Ref<Eng::GameObject>(result.asset);
    co_return result.asset;
}

} // namespace MorvaGames::Core::UINavigator::detail
