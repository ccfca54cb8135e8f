#pragma once
#include "engine/core/MissingObjectError.h"
#include "engine/core/detail/CloneContext.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Eng {

class Object;

// Shared between an object and every Ref to it. It never keeps the object's memory alive.
struct ControlBlock {
    Object* object = nullptr; // cleared when the object's memory goes away
    bool alive = true;        // false from the moment Destroy is requested
};

// Base of every engine object: a process-unique instance id that is never reused, a name and
// the destroyed state.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    explicit Object(std::string name);
    Object(const Object& other);            // a copy is a new object with a new id
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int32_t GetInstanceID() const { return _instanceId; }
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // False from the moment Destroy was requested ("counts as absent").
    bool IsAlive() const { return _control->alive; }
    // True once the destroy callbacks have run; engine operations then throw.
    bool IsDestroyed() const { return _destroyed; }
    void ThrowIfDestroyed() const;

    // Runs `fn` once when this object is destroyed (after OnDestroy). Added to an object whose
    // destroy callbacks have already run, `fn` runs at once; added while a destroy is pending, it
    // runs with that destroy.
    void AddDestroyListener(std::function<void()> fn);

    const std::shared_ptr<ControlBlock>& controlBlock() const { return _control; }

    // Requests destruction (deferred to the end of the frame).
    static void Destroy(Object* obj);
    static void Destroy(Object& obj) { Destroy(&obj); }

protected:
    friend class Engine;
    friend class GameObject;
    void MarkDestroyRequested();
    void RunDestroyListeners();
    void MarkDestroyed() { _destroyed = true; }
    virtual void OnDestroyRequested() {}

private:
    int32_t _instanceId;

    std::string _name;
    std::shared_ptr<ControlBlock> _control;
    bool _destroyed = false;
    bool _listenersRan = false;
    std::vector<std::function<void()>> _destroyListeners;
};

// True when `obj` is present and not destroyed.
inline bool IsAlive(const Object* obj) { return obj && obj->IsAlive(); }

// Requests destruction of `obj` (see Object::Destroy).
inline void Destroy(Object* obj) { Object::Destroy(obj); }
inline void Destroy(Object& obj) { Object::Destroy(&obj); }

} // namespace Eng

#include "engine/core/Ref.h"
