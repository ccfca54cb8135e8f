/*
 * Copies templates fetched by key under a parent, and records the container's own transforms at
 * wake. SpawnGO awaits the template, then CopyUnder checks both template and parent before it
 * copies.
 */
#include "src/ui/spawning/UIContainer.h"

#include "src/ui/spawning/SpawnGOHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <stdexcept>

namespace MorvaGames::Core::UINavigator {

namespace {
Eng::GameObject* CopyUnder(const std::string& key, Eng::GameObject* templateObject, const Eng::Ref<Eng::Transform>& parent,
                           bool hadParent) {
    if (!templateObject) throw std::runtime_error("[UIContainer] The template of the key '" + key + "' could not be loaded");
    if (hadParent && !parent)
        throw Eng::MissingObjectError("[UIContainer] The parent of '" + key + "' was destroyed before it loaded");
    return Eng::Instantiate(*templateObject, parent.get(), false);
}
} // namespace

void UIContainer::Awake() {
    transformContainer = &transform();
    rectContainer = gameObject().transformAs<Eng::RectTransform>();
}

Eng::Task<Eng::GameObject*> UIContainer::SpawnGO(std::string key, Eng::Transform* parent) {
    Eng::Ref<Eng::Transform> parentRef(parent);
    // Noted before the wait: afterwards an empty parentRef could mean that no parent was given,
    // which is allowed, or that it was destroyed meanwhile, which is an error.
    const bool hadParent = parent != nullptr;
    Eng::GameObject* templateObject = co_await SpawnGOHelper::Spawn(key, parent);
    co_return CopyUnder(key, templateObject, parentRef, hadParent);
}

} // namespace MorvaGames::Core::UINavigator
