/*
 * Greys or fades the assigned graphic, or the one on its own object; without a graphic both calls
 * do nothing.
 */
#include "engine/ui/UIEffect.h"

#include "engine/core/GameObject.h"
#include "engine/tween/UITweens.h"

namespace Eng {

Graphic* UIEffect::Target() {
    if (Graphic* g = graphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void UIEffect::SetGrayscale(bool on) {
    if (Graphic* g = Target()) {
        // Graphics other than an Image are left as they are.
        if (auto* image = dynamic_cast<Image*>(g)) image->SetGrayscale(on);
    }
}

void UIEffect::PlayDissolve() {
    Graphic* g = Target();
    if (!g) return;
    Color c = g->color();
    c.a = 1.0f;
    g->SetColor(c);
    Tween::DOFade(*g, 0.0f, dissolveSeconds).SetLink(this);
}

} // namespace Eng
