#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

#include <type_traits>

namespace Eng {

// Copies a template or a live object (see Instantiate.cpp). Internal Refs are remapped to the
// copy; Refs to outside objects are kept. An active copy wakes before this returns.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    int index = component.gameObject().GetComponentIndex(&component);
    GameObject* copy = Instantiate(component.gameObject(), parent);
    return dynamic_cast<T*>(copy->components()[static_cast<size_t>(index)].get());
}

} // namespace Eng
