#pragma once
// Internal: activation, deactivation and destruction of objects and components.
#include "engine/core/Component.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Eng {

class Lifecycle {
public:
    // Runs Awake/OnEnable over the objects below `roots` that are active, as one batch ordered by
    // execution order, then creation order, then hierarchy pre-order, then component index.
    static void Activate(const std::vector<GameObject*>& roots) { Activate(roots.data(), roots.size()); }
    static void Activate(GameObject* root) { Activate(&root, 1); }
    static void Activate(GameObject* const* roots, size_t count);
    // Runs OnDisable on every enabled component below `root` that was active.
    static void Deactivate(GameObject* root);

    static void AwakeAndEnable(Component* c);
    static void EnableComponent(Component* c);
    static void DisableComponent(Component* c);

    static void MarkDestroyRequested(GameObject* go);
    // Runs the teardown of several objects now: every OnDisable, then every OnDestroy and
    // destroy listener; then frees them from their parents or scenes.
    static void DestroyNow(const std::vector<std::shared_ptr<GameObject>>& objects);
    static void DestroyComponentNow(const std::shared_ptr<Component>& c);

    // Calls a lifecycle hook, logging an escaping exception at error level.
    template <class F>
    static void Call(Component* c, const char* hook, F&& fn);
    static void ReportHookFailure(Component* c, const char* hook, std::exception_ptr error);

    static std::shared_ptr<GameObject> CloneTree(const GameObject& src);
    static GameObject* InstantiateImpl(const GameObject& original, Transform* parent, bool worldPositionStays,
                                       const Vec3* position, const Quat* rotation);

    static void CollectPreOrder(GameObject* root, bool activeOnly, std::vector<GameObject*>& out);

private:
    static constexpr size_t kInsertionSortLimit = 32; // activation batches sorted without a buffer
};

template <class F>
void Lifecycle::Call(Component* c, const char* hook, F&& fn) {
    try {
        fn();
    } catch (...) {
        ReportHookFailure(c, hook, std::current_exception());
    }
}

} // namespace Eng
