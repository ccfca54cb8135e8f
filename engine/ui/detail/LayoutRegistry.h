#pragma once
// The enabled layout groups and content-size fitters of one engine (Engine::Service).
#include "engine/render/Registry.h"

namespace Eng {
class ContentSizeFitter;
class LayoutGroup;
} // namespace Eng

namespace Eng::detail {

struct LayoutRegistry {
    Registry<LayoutGroup> groups;
    Registry<ContentSizeFitter> fitters;

    static LayoutRegistry& Current();
};

} // namespace Eng::detail
