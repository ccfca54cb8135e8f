#pragma once

namespace MorvaMessage {

// Something that releases what it holds when disposed (a bus subscription, for one).
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace MorvaMessage
