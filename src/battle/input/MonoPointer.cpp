/*
 * Tracks whether a pointer is pressed, held or dragging, and in the callback variant also raises
 * an event for each step. The flags change before the event is raised, so listeners see the new
 * state.
 */
#include "src/battle/input/MonoPointer.h"

namespace MorvaGames::InputControl {

void MonoPointer::OnPointerDown(Eng::PointerEventData&) {
    isPointerDown = true;
    isHold = true;
    isDrag = false;
}

// Stays set until the next press or a Reset, even if the pointer stops moving.
void MonoPointer::OnDrag(Eng::PointerEventData&) { isDrag = true; }

void MonoPointer::OnPointerUp(Eng::PointerEventData&) { Reset(); }

void MonoPointer::Reset() {
    isPointerDown = false;
    isDrag = false;
    isHold = false;
}

void MonoPointerCallback::OnPointerDown(Eng::PointerEventData& eventData) {
    MonoPointer::OnPointerDown(eventData);
    OnPointer.Invoke(PointerType::PointerDown);
}

void MonoPointerCallback::OnDrag(Eng::PointerEventData& eventData) {
    MonoPointer::OnDrag(eventData);
    OnPointer.Invoke(PointerType::Drag);
}

void MonoPointerCallback::OnPointerUp(Eng::PointerEventData& eventData) {
    MonoPointer::OnPointerUp(eventData); // raises None through Reset
    // A release therefore raises two events, and PointerUp is the last one listeners get, not
    // None.
    OnPointer.Invoke(PointerType::PointerUp);
}

void MonoPointerCallback::Reset() {
    MonoPointer::Reset();
    OnPointer.Invoke(PointerType::None);
}

} // namespace MorvaGames::InputControl
