#include "src/core/message/MorvaPipe.h"

namespace MorvaMessage {

// Never destroyed: handles and components may still reach the bus while statics are torn
// down at exit.
std::mutex& MorvaPipe::Mutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

MorvaPipe::Map& MorvaPipe::PubSubs() {
    static auto* map = new Map;
    return *map;
}

} // namespace MorvaMessage
