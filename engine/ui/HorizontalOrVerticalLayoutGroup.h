#pragma once
// Lays its children out in one row (horizontal) or one column (vertical), `spacing` apart.
//
// Along the stacking axis each child takes its preferred size when the group controls that axis
// (else its current size); when it controls it and childForceExpand is on, the space left over is
// shared out by the children's flexible sizes (equally when none has one). Across it a controlled child takes the
// inner size when it expands, else its preferred size; an uncontrolled child keeps its size and
// is aligned by childAlignment.
#include "engine/ui/LayoutGroup.h"

namespace Eng {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    float FlexibleSize(int axis) const override;
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    // A child's size on `axis` as the group sees it (preferred when controlled, else current).
    float ChildSize(const RectTransform& child, int axis, bool min) const;
    float Total(int axis, bool min) const;

    bool _vertical;
};

} // namespace Eng
