/*
 * Makes the shared UI sprites on first use and hands out the same pointer afterwards, so callers
 * can ask for them freely.
 */
#include "content/look/UiLook.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace Content::UiLook {

Eng::Sprite* Panel() {
    static Eng::Sprite* s = Eng::Sprite::MakeRoundedRect("ui_panel", {1.0f, 1.0f}, 0.16f);
    return s;
}

Eng::Sprite* Disc() {
    static Eng::Sprite* s = Eng::Sprite::MakeCircle("ui_disc", 1.0f);
    return s;
}

Eng::Sprite* Dot(Eng::Color color) {
    static std::map<std::tuple<float, float, float, float>, Eng::Sprite*> dots;
    // The key is the exact colour, alpha included; two colours that differ slightly get separate
    // sprites, and the map keeps every entry.
    const auto key = std::make_tuple(color.r, color.g, color.b, color.a);
    auto it = dots.find(key);
    if (it != dots.end()) return it->second;
    Eng::Sprite* s = Eng::Sprite::MakeCircle("ui_dot", 1.0f, color);
    dots.emplace(key, s);
    return s;
}

Eng::Sprite* Star() {
    static Eng::Sprite* s = [] {
        std::vector<Eng::Vec2> points;
        for (int i = 0; i < 10; ++i) {
            // Tips at 0.5 alternate with notches at 0.2, starting from the top.
            const float r = (i % 2 == 0) ? 0.5f : 0.2f;
            const float a = 1.5707963f + static_cast<float>(i) * 0.6283185f;
            points.push_back({r * std::cos(a), r * std::sin(a)});
        }
        return Eng::Sprite::MakePolygon("ui_star", points);
    }();
    return s;
}

} // namespace Content::UiLook
