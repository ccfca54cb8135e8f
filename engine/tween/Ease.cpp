/*
 * Turns linear progress into eased progress. EaseValue settles the two ends itself and passes what
 * lies strictly between them to Evaluate, which picks a formula and works in double. Most families
 * come as an In curve, its mirror image Out, and an InOut that joins two half-size copies at t =
 * 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace Eng {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Sets how deep the Back curves dip: InBack is t * t * ((kBack + 1) * t - kBack), which stays
// below zero until t reaches kBack / (kBack + 1), about 0.63.
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

double PowInt(double x, int p) {
    double r = 1;
    for (int i = 0; i < p; ++i) r *= x;
    return r;
}

double InPow(double t, int p) { return PowInt(t, p); }
// The In curve turned by half a circle: with p = 2 and t = 0.5, In gives 0.25 and this gives 0.75.
double OutPow(double t, int p) { return 1 - PowInt(1 - t, p); }
// The factor 2^(p - 1) makes the first half arrive at exactly 0.5: with p = 3 and t = 0.5 it is 4
// * 0.125. The second half starts from the same 0.5, so there is no jump.
double InOutPow(double t, int p) {
    return t < 0.5 ? PowInt(2, p - 1) * PowInt(t, p) : 1 - PowInt(-2 * t + 2, p) / 2;
}

// Four parabolas of the same steepness. Each subtraction centres t on its arc and the added
// constant is that arc's lowest point. Neighbouring arcs meet at 1: at t = 1 / 2.75 the first
// gives 1, and the second gives 0.25 + 0.75.
double OutBounce(double t) {
    constexpr double n1 = 7.5625, d1 = 2.75;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5 / d1;
        return n1 * t * t + 0.75;
    }
    if (t < 2.5 / d1) {
        t -= 2.25 / d1;
        return n1 * t * t + 0.9375;
    }
    t -= 2.625 / d1;
    return n1 * t * t + 0.984375;
}

double Evaluate(Ease ease, double t) {
    switch (ease) {
    // Recurses once. kDefaultEase must never be Unset itself, or this would not end.
    case Ease::Unset: return Evaluate(kDefaultEase, t);
    case Ease::Linear: return t;

    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;

    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);

    // The formula gives 2^-10, not 0, at t = 0. The exact ends come from EaseValue.
    case Ease::InExpo: return std::pow(2.0, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;

    // The square roots of the Circ curves need t within [0, 1]; outside it they would yield NaN.
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                       : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;

    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        const double u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        if (t < 0.5) return (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
        const double u = 2 * t - 2;
        return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }

    case Ease::InElastic: {
        constexpr double c4 = 2 * kPi / 3;
        return -std::pow(2.0, 10 * t - 10) * std::sin((10 * t - 10.75) * c4);
    }
    case Ease::OutElastic: {
        constexpr double c4 = 2 * kPi / 3;
        return std::pow(2.0, -10 * t) * std::sin((10 * t - 0.75) * c4) + 1;
    }
    case Ease::InOutElastic: {
        constexpr double c5 = 2 * kPi / 4.5;
        return t < 0.5 ? -(std::pow(2.0, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                       : (std::pow(2.0, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
    }

    // The In and InOut bounces reuse OutBounce by mirroring and halving, so a change to its arcs
    // shows in all three.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is no enumerator, which then runs linearly.
    return t;
}

} // namespace

float EaseValue(Ease ease, float t) {
    // NaN, too, lands on the start.
    if (!(t > 0.0f)) return 0.0f;
    // Pinning the end hides the rounding of the formulas, such as a cosine of pi / 2 that is not
    // quite zero.
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(Evaluate(ease, t));
}

// Returns string literals, so the pointer stays valid and needs no freeing. A value that is no
// enumerator gives "?".
const char* EaseName(Ease ease) {
    switch (ease) {
    case Ease::Unset: return "Unset";
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InQuart: return "InQuart";
    case Ease::OutQuart: return "OutQuart";
    case Ease::InOutQuart: return "InOutQuart";
    case Ease::InQuint: return "InQuint";
    case Ease::OutQuint: return "OutQuint";
    case Ease::InOutQuint: return "InOutQuint";
    case Ease::InExpo: return "InExpo";
    case Ease::OutExpo: return "OutExpo";
    case Ease::InOutExpo: return "InOutExpo";
    case Ease::InCirc: return "InCirc";
    case Ease::OutCirc: return "OutCirc";
    case Ease::InOutCirc: return "InOutCirc";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InElastic: return "InElastic";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutElastic: return "InOutElastic";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
    }
    return "?";
}

} // namespace Eng
