#include "engine/core/detail/Lifecycle.h"

#include "engine/core/detail/EngineState.h"
#include "engine/core/detail/ScratchList.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace Eng {

void Lifecycle::ReportHookFailure(Component* c, const char* hook, std::exception_ptr error) {
    std::string where = ComponentTypeName(*c) + "." + hook;
    if (c->HasGameObject()) where += " on '" + c->_gameObject->name() + "'";
    Log::Exception(error, where);
}

void Lifecycle::CollectPreOrder(GameObject* root, bool activeOnly, std::vector<GameObject*>& out) {
    if (activeOnly && !root->_activeSelf) return;
    out.push_back(root);
    if (!root->_transform) return;
    for (auto& child : root->_transform->_children) CollectPreOrder(child.get(), activeOnly, out);
}

void Lifecycle::EnableComponent(Component* c) {
    auto& s = CurrentState();
    c->_enabledCalled = true;
    s.AddActive(c);
    // A component that walks needs its Start phase even when its Start does nothing.
    if (!c->_started && !c->_startQueued && (c->_hooks & (Component::HookStart | Component::WalkHooks))) {
        c->_startQueued = true;
        s.startQueue.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
    }
    Call(c, "OnEnable", [c] { c->OnEnable(); });
}

void Lifecycle::DisableComponent(Component* c) {
    if (!c->_enabledCalled) return;
    c->_enabledCalled = false;
    CurrentState().RemoveActive(c);
    Call(c, "OnDisable", [c] { c->OnDisable(); });
}

void Lifecycle::AwakeAndEnable(Component* c) {
    if (!c->IsAlive() || !c->HasGameObject()) return;
    GameObject& go = c->gameObject();
    if (!go.IsAlive()) {
        // Added to an object whose destroy is pending or running: it dies with it.
        c->MarkDestroyRequested();
        return;
    }
    if (!go.activeInHierarchy()) return;
    if (!c->_awoken) {
        c->_awoken = true;
        Call(c, "Awake", [c] { c->Awake(); });
        if (!c->IsAlive()) return;
    }
    if (c->_enabled && !c->_enabledCalled && go.activeInHierarchy()) EnableComponent(c);
}

namespace {
struct ActivationItem {
    std::shared_ptr<Component> c;
    int order;
    int32_t created;
};
} // namespace

void Lifecycle::Activate(GameObject* const* roots, size_t count) {
    // Working lists reuse earlier storage (re-activating a pooled object is a per-frame path).
    detail::ScratchList<GameObject*> objects;
    for (size_t i = 0; i < count; ++i) CollectPreOrder(roots[i], true, objects.list);
    detail::ScratchList<ActivationItem> itemList;
    std::vector<ActivationItem>& items = itemList.list;
    for (auto* go : objects.list)
        for (auto& c : go->_components)
            if (c->IsAlive()) items.push_back({c, c->ExecutionOrder(), go->GetInstanceID()});
    // Execution order, then creation order of the object (ids grow), then pre-order and index.
    auto before = [](const ActivationItem& a, const ActivationItem& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.created < b.created;
    };
    if (items.size() <= kInsertionSortLimit) {
        // A stable insertion sort: the usual small batch needs no buffer of the library's sort.
        for (size_t i = 1; i < items.size(); ++i)
            for (size_t j = i; j > 0 && before(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
    } else {
        std::stable_sort(items.begin(), items.end(), before);
    }
    for (auto& item : items) AwakeAndEnable(item.c.get());
}

void Lifecycle::Deactivate(GameObject* root) {
    detail::ScratchList<GameObject*> objects;
    CollectPreOrder(root, false, objects.list);
    // Only what was active below `root` (root itself may already read inactive).
    detail::ScratchList<std::shared_ptr<Component>> comps;
    for (auto* go : objects.list)
        for (auto& c : go->_components)
            if (c->_enabledCalled) comps.list.push_back(c);
    for (auto& c : comps.list) DisableComponent(c.get());
}

void Lifecycle::MarkDestroyRequested(GameObject* go) {
    detail::ScratchList<GameObject*> objectList;
    std::vector<GameObject*>& objects = objectList.list;
    CollectPreOrder(go, false, objects);
    for (auto* o : objects) {
        o->MarkDestroyRequested();
        for (auto& c : o->_components) c->MarkDestroyRequested();
    }
}

void Lifecycle::DestroyNow(const std::vector<std::shared_ptr<GameObject>>& roots) {
    std::vector<std::shared_ptr<GameObject>> live;
    for (auto& r : roots)
        if (r && !r->IsDestroyed()) live.push_back(r);
    if (live.empty()) return;
    std::vector<GameObject*> objects;
    for (auto& r : live) {
        MarkDestroyRequested(r.get());
        CollectPreOrder(r.get(), false, objects);
    }
    {
        // A root may lie below another root of the same batch (child destroyed before parent).
        std::unordered_set<const GameObject*> seen;
        std::erase_if(objects, [&seen](const GameObject* o) { return !seen.insert(o).second; });
    }
    // Keep everything alive during the callbacks.
    std::vector<std::shared_ptr<GameObject>> keep;
    std::vector<std::shared_ptr<Component>> comps;
    for (auto* o : objects) {
        keep.push_back(std::static_pointer_cast<GameObject>(o->shared_from_this()));
        for (auto& c : o->_components) comps.push_back(c);
    }
    for (auto& c : comps)
        if (c->_enabledCalled) DisableComponent(c.get());
    for (auto& c : comps) {
        if (c->_awoken) Call(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
        c->RunDestroyListeners();
    }
    for (auto& o : keep) o->RunDestroyListeners();

    // Free them from their parents or scenes (one pass per scene: a teardown frees many roots),
    // then release the hierarchy.
    std::unordered_map<Scene*, std::unordered_set<const GameObject*>> sceneRoots;
    for (auto& r : live) {
        if (Transform* parent = r->_transform ? r->_transform->_parent : nullptr) {
            parent->RemoveChild(r.get());
        } else if (r->_scene) {
            sceneRoots[r->_scene].insert(r.get());
        }
    }
    for (auto& entry : sceneRoots) {
        const auto& gone = entry.second;
        std::erase_if(entry.first->_roots,
                      [&gone](const std::shared_ptr<GameObject>& g) { return gone.count(g.get()) != 0; });
    }
    for (auto& c : comps) c->MarkDestroyed();
    GameObject::InvalidateHierarchyCache();
    for (auto& o : keep) {
        o->MarkDestroyed();
        o->_scene = nullptr;
        if (o->_transform) {
            o->_transform->_parent = nullptr;
            o->_transform->_children.clear();
        }
        // Keep the transform (the object's own memory refers to it); drop the rest.
        std::erase_if(o->_components, [&o](const std::shared_ptr<Component>& c) { return c.get() != o->_transform; });
    }
}

void Lifecycle::DestroyComponentNow(const std::shared_ptr<Component>& c) {
    if (c->IsDestroyed()) return;
    c->MarkDestroyRequested();
    if (c->_enabledCalled) DisableComponent(c.get());
    if (c->_awoken) Call(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
    c->RunDestroyListeners();
    c->MarkDestroyed();
    if (c->HasGameObject()) {
        auto& list = c->_gameObject->_components;
        std::erase_if(list, [&c](const std::shared_ptr<Component>& x) { return x == c; });
    }
}

} // namespace Eng
