#pragma once
// The dimming overlay shared by the dialogs of one container. A missing or destroyed overlay is
// skipped: dialogs then open without one.
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"

#include <functional>
#include <memory>

namespace MorvaGames::Core::UINavigator::detail {

// The dialog flows of one container's time that still need its overlay (shows being spawned,
// alerts open). A container that wakes starts a new one, so flows left over from an earlier
// scene never count against it.
struct OverlayUsers {
    int count = 0;
};

// Activates the overlay and starts its fade to 1 without waiting.
void FadeInOverlay(const Eng::Ref<Eng::CanvasGroup>& overlay, float duration);

// When `idle` answers true: fades the overlay to 0, awaits the fade and deactivates it, unless
// `idle` has turned false meanwhile (a dialog opened during the fade keeps it).
Eng::Task<void> FadeOutOverlay(Eng::Ref<Eng::CanvasGroup> overlay, float duration, std::function<bool()> idle);

// Copies an overlay template as a child of `parent`, transparent and inactive; returns its
// canvas group, or nothing (with a warning) when the template has none.
Eng::CanvasGroup* MakeOverlay(Eng::GameObject& overlayTemplate, Eng::Transform* parent, const char* owner);

} // namespace MorvaGames::Core::UINavigator::detail
