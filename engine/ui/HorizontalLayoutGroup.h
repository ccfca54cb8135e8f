#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Eng {

// Children in one row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

} // namespace Eng
