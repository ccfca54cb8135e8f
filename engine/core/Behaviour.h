#pragma once
#include "engine/core/Component.h"

namespace Eng {

// A component that can be enabled and disabled.
class Behaviour : public Component {
public:
    void SetEnabled(bool value) { SetEnabledInternal(value); }
    void set_enabled(bool value) { SetEnabledInternal(value); }
};

} // namespace Eng
