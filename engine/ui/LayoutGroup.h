#pragma once
// Base of the layout groups: arranges the active children of its object that have a
// RectTransform and no LayoutElement with ignoreLayout, inside its rectangle less `padding`.
// Arranged children are anchored to the group's top-left corner. See LayoutUtility for when.
#include "engine/core/Component.h"
#include "engine/render/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectOffset.h"

#include <vector>

namespace Eng {

class RectTransform;

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    // Where the children sit in space left over.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size the children need on `axis` (0 horizontal, 1 vertical), padding included.
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int /*axis*/) const { return 0; }
    // Places (and sizes) the children now.
    virtual void SetLayout() = 0;

    // The children the group arranges, in hierarchy order.
    std::vector<RectTransform*> Children() const;
    RectTransform* rectTransform() const;


protected:
    void OnEnable() override;
    void OnDisable() override;

    // Places a child with its top-left corner at (x, y) from the group's top-left corner (y down),
    // `size` big.
    static void PlaceChild(RectTransform& child, float x, float y, Vec2 size);
    // 0, 0.5 or 1: the share of leftover space before the children on `axis`.
    float AlignmentFraction(int axis) const;

private:
    detail::RegistrySlot _slot;
};

} // namespace Eng
