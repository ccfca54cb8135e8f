#pragma once
// Layout sizes of canvas objects, and the layout pass.
//
// An object's minimum, preferred and flexible size on an axis come from its enabled LayoutElement
// where that sets them, else from its enabled layout group (the space its children need), else
// from its Text (the text's measured size) or Image (the sprite's native size); an object with
// none of these has minimum and preferred 0 and flexible 0.
//
// The layout pass runs with the canvas update (before UI events, ray casts and drawing): first
// every content-size fitter, deepest objects first, sizes its rectangle; then every layout group,
// outermost first, places (and, when it controls them, sizes) its children.
#include "engine/ui/RectTransform.h"

namespace Eng {

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);

    // Runs the layout pass over every enabled layout group and fitter of the current engine.
    static void RebuildAll();
};

} // namespace Eng
