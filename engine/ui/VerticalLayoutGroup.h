#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Eng {

// Children in one column, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace Eng
