#pragma once

namespace Eng {

// Easing curves (Robert Penner's equations). `Unset` stands for the default curve, OutQuad.
// Keep the order: tests and tools walk the curves from Linear to InOutBounce.
enum class Ease {
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The curve `Unset` maps to.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress at `t` (clamped to [0, 1]). Exactly 0 at t = 0 and exactly 1 at t = 1 for
// every curve; Back and Elastic overshoot in between.
float EaseValue(Ease ease, float t);

// "OutQuad", "Linear", ... ("Unset" for Unset), for logs and test messages.
const char* EaseName(Ease ease);

} // namespace Eng
