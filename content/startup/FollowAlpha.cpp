/*
 * Copies the image's faded alpha after the frame's updates, leaving the text's colour otherwise
 * unchanged.
 */
#include "content/startup/FollowAlpha.h"

namespace Content {

void FollowAlpha::LateUpdate() {
    const Eng::Image* from = source.get();
    Eng::Text* to = target.get();
    if (!from || !to) return;
    Eng::Color c = to->color();
    c.a = from->color().a * baseAlpha;
    to->SetColor(c);
}

} // namespace Content
