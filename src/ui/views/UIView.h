#pragma once
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"

namespace MorvaGames::Core::UINavigator {

// Base of every view (screen, modal, alert, buy dialog, toast, tooltip, tab page). A view is
// transparent from the moment it wakes and becomes visible only through a show or enter
// operation, each of which first waits until the view is initialised. The view's object
// carries the canvas group and a RectTransform.
class UIView : public Eng::Behaviour {
public:
    // The canvas group of the view's own object, taken when the view wakes; every transition
    // animates it and its transform.
    Eng::Ref<Eng::CanvasGroup> viewCG;

    // True once the base Initialize has run; never reset.
    bool IsInitalized() const { return isInitialized; }

    // Marks the view initialised and completes at once. An override holds the view invisible
    // until its content is ready and then awaits this base version.
    virtual Eng::Task<void> Initialize();

protected:
    // Takes the canvas group and makes it transparent, marks the view not initialised and
    // starts the most derived Initialize without waiting. Overrides run this first. Throws when
    // the object has no canvas group.
    void Awake() override;
    // The base enable, start and destroy steps do nothing; overrides call them all the same.
    void OnEnable() override {}
    void Start() override {}
    void OnDestroy() override {}

    // Completes in the first task pass (never inside the call) that finds `view` initialised,
    // checking once per frame; ends as cancelled, quietly, once `view` is destroyed.
    static Eng::Task<void> WaitInitialized(UIView& view);

    bool isInitialized = false;
};

} // namespace MorvaGames::Core::UINavigator
