/*
 * Stacks children along one axis and aligns or stretches them across the other; indexing vectors
 * by axis number lets the same code serve rows and columns. The size queries sum the children
 * along the stacking axis and take the largest across it. SetLayout divides up the rectangle's
 * current size, so a parent that resizes this group has to do so first.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Eng {

namespace {
float Before(const RectOffset& p, int axis) { return axis == 0 ? p.left : p.top; }
float Padding(const RectOffset& p, int axis) { return axis == 0 ? p.horizontal() : p.vertical(); }
} // namespace

// An uncontrolled child reports its current size as both its minimum and its preferred size, since
// the group will not change it.
float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis, bool min) const {
    if (!Controls(axis)) return child.rect().size()[axis];
    return min ? LayoutUtility::GetMinSize(child, axis) : LayoutUtility::GetPreferredSize(child, axis);
}

float HorizontalOrVerticalLayoutGroup::Total(int axis, bool min) const {
    const auto children = Children();
    const bool along = axis == (_vertical ? 1 : 0);
    float total = 0;
    for (RectTransform* c : children) {
        const float s = ChildSize(*c, axis, min);
        total = along ? total + s : std::max(total, s);
    }
    // The test for more than one child also keeps the unsigned size() - 1 from wrapping round on
    // an empty list.
    if (along && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
    return total + Padding(padding, axis);
}

float HorizontalOrVerticalLayoutGroup::MinSize(int axis) const { return Total(axis, true); }
float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const { return Total(axis, false); }

// Flexible sizes are weights, not lengths, so spacing and padding are not added.
float HorizontalOrVerticalLayoutGroup::FlexibleSize(int axis) const {
    const bool along = axis == (_vertical ? 1 : 0);
    float total = 0;
    for (RectTransform* c : Children()) {
        const float f = LayoutUtility::GetFlexibleSize(*c, axis);
        total = along ? total + f : std::max(total, f);
    }
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const auto children = Children();
    if (children.empty()) return;
    const int along = _vertical ? 1 : 0;
    const int across = 1 - along;
    const Vec2 inner = self->rect().size() - Vec2{padding.horizontal(), padding.vertical()};

    std::vector<float> sizes;
    float used = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* c : children) {
        sizes.push_back(ChildSize(*c, along, false));
        used += sizes.back();
    }
    float leftover = inner[along] - used;
    // Only surplus space is shared out; when the children need more than the inner size, they keep
    // their sizes and overflow.
    if (leftover > 0 && Controls(along) && Expands(along)) {
        std::vector<float> flex;
        float flexTotal = 0;
        for (RectTransform* c : children) {
            flex.push_back(std::max(0.0f, LayoutUtility::GetFlexibleSize(*c, along)));
            flexTotal += flex.back();
        }
        // A leftover of 60 with weights 1 and 2 adds 20 and 40; with no weights, two children get
        // 30 each.
        for (size_t i = 0; i < sizes.size(); ++i)
            sizes[i] += flexTotal > 0 ? leftover * flex[i] / flexTotal : leftover / static_cast<float>(sizes.size());
        // The children now fill the axis, so alignment must not shift them as well.
        leftover = 0;
    }
    float pos = Before(padding, along) + std::max(0.0f, leftover) * AlignmentFraction(along);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        float crossSize = c.rect().size()[across];
        if (Controls(across)) crossSize = Expands(across) ? inner[across] : LayoutUtility::GetPreferredSize(c, across);
        // Not clamped, unlike the stacking axis: a child wider than the inner area gets a negative
        // offset, so a centred one sticks out equally on both sides.
        const float crossPos = Before(padding, across) + (inner[across] - crossSize) * AlignmentFraction(across);
        Vec2 size, at;
        size[along] = sizes[i];
        size[across] = crossSize;
        at[along] = pos;
        at[across] = crossPos;
        PlaceChild(c, at.x, at.y, size);
        pos += sizes[i] + spacing;
    }
}

} // namespace Eng
