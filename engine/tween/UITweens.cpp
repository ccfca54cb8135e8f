/*
 * Builds tweens for canvas components on top of the generic To and ToInt64 calls, giving each one
 * a getter and a setter for a single property. The lambdas capture a Ref to the component instead
 * of a C++ reference, and the same Ref is handed over as the object the tween is tied to.
 */
#include "engine/tween/UITweens.h"

#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace Eng::Tween {
namespace {

// Rounds the two axes separately: {10.4, 3.7} becomes {10, 4}. The size and position tweens apply
// it only to the value they write.
Vec2 Snap(Vec2 v) { return {Mathf::Round(v.x), Mathf::Round(v.y)}; }

} // namespace

Tweener DOFade(CanvasGroup& target, float to, float duration) {
    Ref<CanvasGroup> g(target);
    return To<float>(Ref<Object>(g), [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to, duration);
}

Tweener DOFade(Graphic& target, float to, float duration) {
    Ref<Graphic> g(target);
    return To<float>(
        Ref<Object>(g), [g] { return g->color().a; },
        [g](float a) {
            // The colour is read afresh on every write, so red, green or blue set by other code
            // during the fade are kept.
            Color c = g->color();
            c.a = a;
            g->SetColor(c);
        },
        to, duration);
}

Tweener DOColor(Graphic& target, Color to, float duration) {
    Ref<Graphic> g(target);
    return To<Color>(Ref<Object>(g), [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, to, duration);
}

Tweener DOFillAmount(Image& target, float to, float duration) {
    Ref<Image> i(target);
    return To<float>(Ref<Object>(i), [i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, to,
                     duration);
}

Tweener DOSizeDelta(RectTransform& target, Vec2 to, float duration, bool snapping) {
    Ref<RectTransform> r(target);
    return To<Vec2>(
        Ref<Object>(r), [r] { return r->sizeDelta(); },
        [r, snapping](Vec2 v) { r->SetSizeDelta(snapping ? Snap(v) : v); }, to, duration);
}

Tweener DOAnchorPos(RectTransform& target, Vec2 to, float duration, bool snapping) {
    Ref<RectTransform> r(target);
    return To<Vec2>(
        Ref<Object>(r), [r] { return r->anchoredPosition(); },
        [r, snapping](Vec2 v) { r->SetAnchoredPosition(snapping ? Snap(v) : v); }, to, duration);
}

Tweener DOCounter(Text& target, int64_t from, int64_t to, float duration,
                  std::function<std::string(int64_t)> format) {
    Ref<Text> t(target);
    // The counter keeps its own value: the label's text is not a number to read back.
    auto value = std::make_shared<int64_t>(from);
    // Getter and setter share one heap value, which both closures own, so it outlives this call.
    auto write = [t, value, format = std::move(format)](int64_t v) {
        *value = v;
        // An empty std::function tests false; calling it would throw, so the plain digits are
        // used.
        t->SetText(format ? format(v) : std::to_string(v));
    };
    return ToInt64(Ref<Object>(t), [value] { return *value; }, std::move(write), to, duration);
}

} // namespace Eng::Tween
