#pragma once
// Internal: the registry of a hierarchy copy in progress.
#include <unordered_map>
#include <unordered_set>

namespace Eng {

class Object;

namespace detail {
// While a hierarchy is being copied, every Ref that is copy-constructed registers itself here;
// once all components exist, Refs pointing into the original are retargeted to the copy. Then
// the finishers run (events dropping the bindings that the copy did not remap).
class CloneContext {
public:
    using RetargetFn = void (*)(void* ref, const std::unordered_map<const Object*, Object*>& map);
    using FinishFn = void (*)(void* self, const CloneContext& context);

    static CloneContext* Current() { return s_current; }
    void Register(void* ref, RetargetFn fn) { _refs[ref] = fn; }
    void Unregister(void* ref) { _refs.erase(ref); }
    void RegisterFinisher(void* self, FinishFn fn) { _finishers[self] = fn; }
    void UnregisterFinisher(void* self) { _finishers.erase(self); }
    // Carries a registration over to a moved-to address.
    void MoveFinisher(void* from, void* to);
    void Map(const Object* from, Object* to) { _map[from] = to; }
    // True for an object made by this copy (valid once Finish has begun).
    bool IsCopy(const Object* obj) const { return obj && _copies.count(obj) != 0; }
    void Finish();

    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

private:
    static inline thread_local constinit CloneContext* s_current = nullptr;
    CloneContext* _previous = nullptr;
    std::unordered_map<void*, RetargetFn> _refs;
    std::unordered_map<void*, FinishFn> _finishers;
    std::unordered_map<const Object*, Object*> _map;
    std::unordered_set<const Object*> _copies;
};
} // namespace detail

} // namespace Eng
