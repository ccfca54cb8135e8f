/*
 * Keeps a scene's ordered list of owned roots: adding one stamps its collected objects with this
 * scene, while removing one hands ownership back without touching those marks, which the next
 * owner sets.
 */
#include "engine/core/Scene.h"

#include "engine/core/detail/EngineState.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/ScratchList.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <map>

namespace Eng {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : _roots)
        if (r->IsAlive()) out.push_back(r.get());
    return out;
}

void Scene::AddRoot(std::shared_ptr<GameObject> go) {
    GameObject::InvalidateHierarchyCache();
    detail::ScratchList<GameObject*> objects;
    Lifecycle::CollectPreOrder(go.get(), false, objects.list);
    for (auto* o : objects.list) {
        o->_scene = this;
        o->_isTemplate = false;
    }
    _roots.push_back(std::move(go));
}

std::shared_ptr<GameObject> Scene::RemoveRoot(GameObject* go) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [go](auto& r) { return r.get() == go; });
    if (it == _roots.end()) return nullptr;
    // Copied before the erase, so the object outlives its removal even when this list held the
    // last reference.
    auto out = *it;
    _roots.erase(it);
    return out;
}

} // namespace Eng
