/*
 * Holds what the concrete layout groups share: choosing the children to arrange, placing them from
 * a top-left origin, and staying in the current engine's layout registry while enabled, which is
 * how the layout pass finds them.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/LayoutRegistry.h"

namespace Eng {

RectTransform* LayoutGroup::rectTransform() const { return gameObject().transformAs<RectTransform>(); }

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().children()) {
        GameObject& go = child->gameObject();
        if (!go.IsAlive() || !go.activeSelf()) continue;
        auto* rt = go.transformAs<RectTransform>();
        if (!rt) continue;
        bool ignored = false;
        for (LayoutElement* e : go.GetComponents<LayoutElement>())
            if (e->enabled() && e->ignoreLayout) ignored = true;
        if (!ignored) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::OnEnable() { detail::LayoutRegistry::Current().groups.Add(this, _slot); }

void LayoutGroup::OnDisable() {
    // With no current engine there is no registry to leave.
    if (Engine::HasCurrent()) detail::LayoutRegistry::Current().groups.Remove(_slot);
}

void LayoutGroup::PlaceChild(RectTransform& child, float x, float y, Vec2 size) {
    // Both anchors sit on one point, so the size delta is the child's full size.
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    const Vec2 pivot = child.pivot();
    // Flips y and moves from corner to pivot: a 100 by 40 child at (10, 20) with a centred pivot
    // gets (60, -40).
    child.SetAnchoredPosition({x + pivot.x * size.x, -(y + (1 - pivot.y) * size.y)});
}

float LayoutGroup::AlignmentFraction(int axis) const {
    // MiddleRight is 5: 5 % 3 = 2 gives 1 horizontally, and 5 / 3 = 1 gives 0.5 vertically.
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

} // namespace Eng
