#pragma once
#include "engine/core/Delegate.h"
#include "engine/core/detail/CloneContext.h"

#include <cstddef>
#include <iterator>
#include <vector>

namespace Eng {

// Multicast callback: invocation walks a snapshot in add order; duplicates are allowed and a
// removal takes the last equal handler. Copied with a hierarchy (Instantiate), an event keeps
// only the methods bound to objects inside the copy, retargeted to their copies; closures and
// bindings to anything else are run-time listeners and stay with the original.
template <class... A>
class Event {
public:
    using Handler = Delegate<void(A...)>;

    Event() = default;
    Event(const Event& other) { CopyFrom(other); }
    Event(Event&& other) noexcept : _handlers(std::move(other._handlers)) {
        if (auto* ctx = detail::CloneContext::Current()) ctx->MoveFinisher(&other, this);
    }
    Event& operator=(const Event& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    Event& operator=(Event&& other) noexcept {
        _handlers = std::move(other._handlers);
        if (auto* ctx = detail::CloneContext::Current()) ctx->MoveFinisher(&other, this);
        return *this;
    }
    ~Event() {
        if (auto* ctx = detail::CloneContext::Current()) ctx->UnregisterFinisher(this);
    }

    void AddListener(Handler h) {
        if (h) _handlers.push_back(std::move(h));
    }
    void RemoveListener(const Handler& h) {
        for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) {
            if (*it == h) {
                _handlers.erase(std::next(it).base());
                return;
            }
        }
    }
    void RemoveAllListeners() { _handlers.clear(); }
    Event& operator+=(Handler h) {
        AddListener(std::move(h));
        return *this;
    }
    Event& operator-=(const Handler& h) {
        RemoveListener(h);
        return *this;
    }
    void Invoke(A... args) const {
        auto snapshot = _handlers;
        for (auto& h : snapshot) h(args...);
    }
    void operator()(A... args) const { Invoke(args...); }
    bool empty() const { return _handlers.empty(); }
    size_t count() const { return _handlers.size(); }

private:
    void CopyFrom(const Event& other) {
        auto* ctx = detail::CloneContext::Current();
        if (!ctx) {
            _handlers = other._handlers;
            return;
        }
        _handlers.clear();
        for (const auto& h : other._handlers)
            if (h.BindsEngineObject()) _handlers.push_back(h); // its receiver is retargeted
        ctx->RegisterFinisher(this, &Event::KeepRemapped);
    }
    static void KeepRemapped(void* self, const detail::CloneContext& ctx) {
        auto& handlers = static_cast<Event*>(self)->_handlers;
        std::erase_if(handlers, [&ctx](const Handler& h) { return !ctx.IsCopy(h.EngineReceiver()); });
    }

    std::vector<Handler> _handlers;
};

} // namespace Eng
