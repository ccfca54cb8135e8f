#pragma once
#include <memory>

namespace MorvaMessage {

// Held by a plain (non-engine) object that subscribes its own methods to the bus, such as a
// mission: once the owner is gone, the bus skips those handlers, also in a publish that is
// already under way, so none of them runs on freed memory.
class HandlerOwner {
public:
    HandlerOwner() : _token(std::make_shared<char>()) {}
    HandlerOwner(const HandlerOwner&) = delete;
    HandlerOwner& operator=(const HandlerOwner&) = delete;

    // What the handlers bound through this owner check before each call.
    std::weak_ptr<const void> Token() const { return _token; }

private:
    std::shared_ptr<char> _token;
};

} // namespace MorvaMessage
