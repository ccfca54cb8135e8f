#pragma once
#include "engine/core/Delegate.h"
#include "engine/core/detail/CloneContext.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace Eng {

// Multicast callback: invocation walks a snapshot in add order; duplicates are allowed and a
// removal takes the last equal handler. Copied with a hierarchy (Instantiate), an event keeps
// only the methods bound to objects inside the copy, retargeted to their copies; closures and
// bindings to anything else are run-time listeners and stay with the original.
//
// The handler list is shared with the invocations walking it (that is their snapshot) and with
// copies of the event; a change while it is shared changes a fresh copy, so an invocation copies
// nothing.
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
        if (h) Mutable().push_back(std::move(h));
    }
    void RemoveListener(const Handler& h) {
        if (!_handlers) return;
        const List& list = *_handlers;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (*it == h) {
                const auto index = std::distance(it, list.rend()) - 1;
                List& own = Mutable();
                own.erase(own.begin() + index);
                return;
            }
        }
    }
    void RemoveAllListeners() { _handlers.reset(); }
    Event& operator+=(Handler h) {
        AddListener(std::move(h));
        return *this;
    }
    Event& operator-=(const Handler& h) {
        RemoveListener(h);
        return *this;
    }
    void Invoke(A... args) const {
        const std::shared_ptr<const List> snapshot = _handlers;
        if (!snapshot) return;
        for (auto& h : *snapshot) h(args...);
    }
    void operator()(A... args) const { Invoke(args...); }
    bool empty() const { return !_handlers || _handlers->empty(); }
    size_t count() const { return _handlers ? _handlers->size() : 0; }

private:
    using List = std::vector<Handler>;

    // The list to change: this event's own, copied first while an invocation or a copy shares it.
    List& Mutable() {
        if (!_handlers) _handlers = std::make_shared<List>();
        else if (_handlers.use_count() > 1) _handlers = std::make_shared<List>(*_handlers);
        return *_handlers;
    }
    void CopyFrom(const Event& other) {
        auto* ctx = detail::CloneContext::Current();
        if (!ctx) {
            _handlers = other._handlers;
            return;
        }
        _handlers.reset();
        if (other._handlers)
            for (const auto& h : *other._handlers)
                if (h.BindsEngineObject()) Mutable().push_back(h); // its receiver is retargeted
        ctx->RegisterFinisher(this, &Event::KeepRemapped);
    }
    static void KeepRemapped(void* self, const detail::CloneContext& ctx) {
        auto* event = static_cast<Event*>(self);
        if (!event->_handlers) return;
        std::erase_if(event->Mutable(), [&ctx](const Handler& h) { return !ctx.IsCopy(h.EngineReceiver()); });
    }

    std::shared_ptr<List> _handlers; // null while no handler was added
};

} // namespace Eng
