#pragma once
// Overrides the sizes a layout group and a content-size fitter read for its object. A negative
// value leaves that size to the object's other components (see LayoutUtility).
#include "engine/core/Component.h"

namespace Eng {

class LayoutElement : public Behaviour {
public:
    // Layout groups leave this object where it is.
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    // Share of the space left over that this object takes when its group expands children.
    float flexibleWidth = -1;
    float flexibleHeight = -1;

};

} // namespace Eng
