/*
 * Gives engine objects their ids and carries them through destruction in stages. Destroy first
 * clears the shared alive flag, which makes Refs read empty at once, and queues the object.
 * Listeners run later, and the destroyed flag that makes calls throw is separate from both.
 */
#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/detail/EngineState.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/log/Log.h"

namespace Eng {
namespace {
std::atomic<int32_t> s_nextInstanceId{1};
int32_t NextId() {
    // Ids are never reused during a run; alternate signs are not needed, only uniqueness.
    return s_nextInstanceId.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

Object::Object() : _instanceId(NextId()), _control(std::make_shared<ControlBlock>()) {
    _control->object = this;
}

Object::Object(std::string name) : Object() { _name = std::move(name); }

// A copy gets its own control block and none of the listeners, so it starts alive whatever the
// source's state.
Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(), _instanceId(NextId()), _name(other._name),
      _control(std::make_shared<ControlBlock>()) {
    _control->object = this;
    if (auto* ctx = detail::CloneContext::Current()) ctx->Map(&other, this);
}

Object::~Object() {
    _control->alive = false;
    _control->object = nullptr;
}

void Object::ThrowIfDestroyed() const {
    if (_destroyed) {
        throw MissingObjectError("The object '" + _name + "' has been destroyed but you are still trying to access it");
    }
}

void Object::AddDestroyListener(std::function<void()> fn) {
    if (!fn) return;
    if (_listenersRan || _destroyed) {
        fn();
        return;
    }
    _destroyListeners.push_back(std::move(fn));
}

void Object::MarkDestroyRequested() {
    // This guard lets OnDestroyRequested run at most once per object.
    if (!_control->alive) return;
    _control->alive = false;
    OnDestroyRequested();
}

void Object::RunDestroyListeners() {
    if (_listenersRan) return;
    _listenersRan = true;
    // Since _listenersRan is already set, a listener added during the loop runs at once and cannot
    // disturb the iteration.
    auto listeners = std::move(_destroyListeners);
    _destroyListeners.clear();
    for (auto& fn : listeners) {
        try {
            fn();
        } catch (...) {
            Log::Exception(std::current_exception(), "Destroy listener of '" + _name + "'");
        }
    }
}

void Object::Destroy(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // The whole subtree is marked now, yet only the root is queued below; a repeated Destroy
        // returns early, so nothing is queued twice.
        Lifecycle::MarkDestroyRequested(go);
    } else if (dynamic_cast<Transform*>(obj)) {
        Log::Error("Destroying the transform component is not permitted; destroy the GameObject instead.");
        return;
    } else {
        obj->MarkDestroyRequested();
    }
    // An object not owned by a shared_ptr locks to null here, so it is marked but not queued.
    if (auto self = obj->weak_from_this().lock()) {
        if (HasEngine()) CurrentState().deferredDestroy.push_back(std::move(self));
    }
}

} // namespace Eng
