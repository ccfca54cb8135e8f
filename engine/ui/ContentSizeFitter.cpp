/*
 * Registers with the layout registry while enabled, and sizes its rectangle on each constrained
 * axis to what LayoutUtility reports.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/LayoutRegistry.h"

namespace Eng {

void ContentSizeFitter::OnEnable() { detail::LayoutRegistry::Current().fitters.Add(this, _slot); }

void ContentSizeFitter::OnDisable() {
    // Skipped when no engine is current.
    if (Engine::HasCurrent()) detail::LayoutRegistry::Current().fitters.Remove(_slot);
}

void ContentSizeFitter::SetLayout() {
    auto* rt = gameObject().transformAs<RectTransform>();
    if (!rt) return;
    const FitMode modes[2] = {horizontalFit, verticalFit};
    // Axis 0 is horizontal and 1 vertical. The width is set before the height is measured, so a
    // height that depends on the width sees the new one.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        const float size = modes[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                            : LayoutUtility::GetPreferredSize(*rt, axis);
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
    }
}

} // namespace Eng
