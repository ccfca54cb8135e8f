#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace MorvaGames {

// Base of a scene component of which one instance is registered and reachable through
// Instance(). A second instance that wakes while the first lives removes its own component
// (not its object). A destroyed instance counts as absent, so the next one to wake takes over.
//
//   class LoadingUIController : public MonoSingleton<LoadingUIController> { ... };
//
// A subclass that overrides Awake calls MonoSingleton<T>::Awake() first and stops when its
// component was removed (IsAlive() false).
template <class T>
class MonoSingleton : public Eng::Behaviour {
public:
    // The registered instance, nullptr until one has woken and once it is destroyed.
    static T* Instance() { return _instance.get(); }

protected:
    void Awake() override {
        if (_instance) {
            Eng::Destroy(this);
            return;
        }
        _instance = Eng::Ref<T>(static_cast<T*>(this));
    }

private:
    static inline Eng::Ref<T> _instance;
};

} // namespace MorvaGames
