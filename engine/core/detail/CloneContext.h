#pragma once
// Internal: the registry of a hierarchy copy in progress.
#include <unordered_map>

namespace Eng {

class Object;

namespace detail {
// While a hierarchy is being copied, every Ref that is copy-constructed registers itself here;
// once all components exist, Refs pointing into the original are retargeted to the copy.
class CloneContext {
public:
    using RetargetFn = void (*)(void* ref, const std::unordered_map<const Object*, Object*>& map);

    static CloneContext* Current() { return s_current; }
    void Register(void* ref, RetargetFn fn) { _refs[ref] = fn; }
    void Unregister(void* ref) { _refs.erase(ref); }
    void Map(const Object* from, Object* to) { _map[from] = to; }
    void Finish();

    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

private:
    static inline thread_local constinit CloneContext* s_current = nullptr;
    CloneContext* _previous = nullptr;
    std::unordered_map<void*, RetargetFn> _refs;
    std::unordered_map<const Object*, Object*> _map;
};
} // namespace detail

} // namespace Eng
