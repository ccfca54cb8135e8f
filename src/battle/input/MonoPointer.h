#pragma once
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>

namespace MorvaGames::InputControl {

// The phases a pointer widget reports.
enum class PointerType : int32_t { None = 0, PointerDown = 1, Drag = 2, PointerUp = 3 };

// A UI element that records whether it is pressed, dragged and held. Pointer events come from the
// UI event system, on the element's own rectangle (it needs a ray-cast target graphic).
class MonoPointer : public Eng::Behaviour,
                    public Eng::IPointerDownHandler,
                    public Eng::IDragHandler,
                    public Eng::IPointerUpHandler {
public:
    bool isPointerDown = false;
    bool isDrag = false;
    bool isHold = false;

    bool IsPointerDown() const { return isPointerDown; }
    bool IsDrag() const { return isDrag; }
    bool IsHold() const { return isHold; }

    // Sets press and hold, clears drag.
    void OnPointerDown(Eng::PointerEventData& eventData) override;
    // Sets drag.
    void OnDrag(Eng::PointerEventData& eventData) override;
    // Calls Reset().
    void OnPointerUp(Eng::PointerEventData& eventData) override;
    // Clears all three flags.
    virtual void Reset();
};

// A pointer widget that also reports each phase through OnPointer: PointerDown on press, Drag on
// every drag event and, on release, None (from Reset) followed by PointerUp. Used as hold buttons.
class MonoPointerCallback : public MonoPointer {
public:
    Eng::Event<PointerType> OnPointer;

    void OnPointerDown(Eng::PointerEventData& eventData) override;
    void OnDrag(Eng::PointerEventData& eventData) override;
    void OnPointerUp(Eng::PointerEventData& eventData) override;
    void Reset() override;
};

} // namespace MorvaGames::InputControl
