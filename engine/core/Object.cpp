#include "engine/core/Object.h"

#include "engine/log/Log.h"

namespace Eng {
namespace {
std::atomic<int32_t> s_nextInstanceId{1};
int32_t NextId() {
    // Ids are never reused during a run; alternate signs are not needed, only uniqueness.
    return s_nextInstanceId.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

namespace detail {
CloneContext::CloneContext() : _previous(s_current) { s_current = this; }
CloneContext::~CloneContext() { s_current = _previous; }

void CloneContext::Finish() {
    // Stop registering before retargeting: retargeting assigns Refs.
    s_current = _previous;
    auto refs = std::move(_refs);
    _refs.clear();
    for (auto& [ref, fn] : refs) fn(ref, _map);
    s_current = this;
}
} // namespace detail

Object::Object() : _instanceId(NextId()), _control(std::make_shared<ControlBlock>()) {
    _control->object = this;
}

Object::Object(std::string name) : Object() { _name = std::move(name); }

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
    if (!_control->alive) return;
    _control->alive = false;
    OnDestroyRequested();
}

void Object::RunDestroyListeners() {
    if (_listenersRan) return;
    _listenersRan = true;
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

} // namespace Eng
