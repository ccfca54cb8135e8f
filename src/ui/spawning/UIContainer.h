#pragma once
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace MorvaGames::Core::UINavigator {

// Base of every view container (screens, modals, alerts, buy dialog, toasts, tooltips). When it
// wakes it records where its views are placed; each derived container then registers itself in
// its class's Container slot (the one that woke last receives every view of its kind).
class UIContainer : public Eng::Behaviour {
public:
    // Where views are spawned: the container's own transform, set when it wakes.
    Eng::Transform* TransformContainer() const { return transformContainer.get(); }
    // The same transform as a rectangle (empty when the container is not a UI object); screen
    // transitions measure against it.
    Eng::RectTransform* RectContainer() const { return rectContainer.get(); }

    // Fetches the template of `key` through the cache and copies it under `parent` (keeping the
    // template's local placement); a cached template is copied inside the call. Fails naming the
    // key when it cannot be loaded, and when `parent` died while it loaded.
    static Eng::Task<Eng::GameObject*> SpawnGO(std::string key, Eng::Transform* parent);

protected:
    // Records the transform and rectangle. Derived containers run this first.
    void Awake() override;

    Eng::Ref<Eng::Transform> transformContainer;
    Eng::Ref<Eng::RectTransform> rectContainer;
};

} // namespace MorvaGames::Core::UINavigator
