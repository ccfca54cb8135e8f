#pragma once
#include "engine/core/Delegate.h"

#include <cstddef>
#include <iterator>
#include <vector>

namespace Eng {

// Multicast callback: invocation walks a snapshot in add order; duplicates are allowed and a
// removal takes the last equal handler.
template <class... A>
class Event {
public:
    using Handler = Delegate<void(A...)>;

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
    std::vector<Handler> _handlers;
};

} // namespace Eng
