#pragma once
// Sizes its own rectangle to the minimum or preferred size of its content (see LayoutUtility),
// per axis, in the layout pass.
#include "engine/core/Component.h"
#include "engine/render/Registry.h"

namespace Eng {

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sizes the rectangle now.
    void SetLayout();


protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    detail::RegistrySlot _slot;
};

} // namespace Eng
