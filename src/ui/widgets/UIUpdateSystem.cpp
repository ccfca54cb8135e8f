#include "src/ui/widgets/UIUpdateSystem.h"

#include "engine/core/GameObject.h"
#include "src/ui/widgets/UIUpdateComp.h"

#include <algorithm>

namespace MorvaGames::Core::UINavigator {

std::vector<Eng::Ref<UIUpdateComp>>& UIUpdateSystem::listComps() {
    static std::vector<Eng::Ref<UIUpdateComp>> list;
    return list;
}

void UIUpdateSystem::Register(UIUpdateComp* comp) { listComps().emplace_back(comp); }

void UIUpdateSystem::UnRegister(UIUpdateComp* comp) {
    auto& list = listComps();
    const Eng::Ref<UIUpdateComp> ref(comp);
    auto it = std::find_if(list.begin(), list.end(), [&](const Eng::Ref<UIUpdateComp>& e) { return e.SameObject(ref); });
    if (it != list.end()) list.erase(it);
}

void UIUpdateSystem::Update() {
    auto& list = listComps();
    // An update may register or remove entries: walk by index and re-check the bounds.
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;
        UIUpdateComp* comp = list[i].get();
        // A destroyed component leaves the list at its destroy step; until then it is skipped.
        if (!comp || !comp->gameObject().activeSelf()) continue;
        comp->OnUpdate();
    }
}

} // namespace MorvaGames::Core::UINavigator
