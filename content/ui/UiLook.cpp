/*
 * Makes the shared sprites and the basic elements that menus and dialogs are put together from.
 * Sprites are made on first use, kept in function statics and handed out as the same pointer
 * afterwards, so callers must not delete them. Shapes made without a colour take their tint from
 * the image that shows them. Element creates and places an object; Label, TextButton and
 * DialogBody build on it.
 */
#include "content/ui/UiLook.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace Content::UiLook {

Eng::Sprite* Panel(Eng::Vec2 size, float corner) {
    static std::map<std::string, Eng::Sprite*> panels;
    // The name is also the cache key, with every number rounded to a whole unit: 640 by 560 with
    // corner 24 becomes "ui_panel_640x560_24". Sizes that round alike share the sprite made first.
    const std::string name = "ui_panel_" + std::to_string(std::lround(size.x)) + "x" +
                             std::to_string(std::lround(size.y)) + "_" + std::to_string(std::lround(corner));
    auto it = panels.find(name);
    if (it != panels.end()) return it->second;
    Eng::Sprite* sprite = Eng::Sprite::MakeRoundedRect(name, size, corner, Eng::Color::white());
    panels.emplace(name, sprite);
    return sprite;
}

Eng::GameObject* Element(const std::string& name, Eng::Transform& parent, Eng::Vec2 size, Eng::Vec2 position) {
    Eng::GameObject* go = Eng::CreateUIObject(name, &parent);
    auto* rect = go->transformAs<Eng::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

Eng::Text* Label(const std::string& name, Eng::Transform& parent, Eng::Vec2 size, Eng::Vec2 position,
                 const std::string& text, float fontSize, Eng::Color colour, bool bold) {
    auto* label = Element(name, parent, size, position)->AddComponent<Eng::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(colour);
    label->SetBold(bold);
    label->SetAlignment(Eng::TextAnchor::MiddleCenter);
    // Text takes no taps itself, so a label lying over a control does not get in its way.
    label->SetRaycastTarget(false);
    // Dialog texts come from callers, some from outside the game: shown as they stand.
    label->SetRichText(false);
    return label;
}

Eng::Button* TextButton(const std::string& name, Eng::Transform& parent, Eng::Vec2 size, Eng::Vec2 position,
                        const std::string& text, Eng::Color fill, Eng::Color textColour, Eng::Text** label) {
    Eng::GameObject* go = Element(name, parent, size, position);
    auto* image = go->AddComponent<Eng::Image>();
    image->SetSprite(Panel(size, 12));
    image->SetColor(fill);
    auto* button = go->AddComponent<Eng::Button>();
    // The label is a child of the button with the button's full size, so the centred text sits in
    // the middle of the fill.
    Eng::Text* text_ = Label(name + "Label", go->transform(), size, {0, 0}, text, kButtonSize, textColour, true);
    // Callers with no use for the label may pass null.
    if (label) *label = text_;
    return button;
}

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
    // The four channels are compared exactly. The colour has to be the key because all dots carry
    // the same sprite name.
    const auto key = std::make_tuple(color.r, color.g, color.b, color.a);
    auto it = dots.find(key);
    if (it != dots.end()) return it->second;
    Eng::Sprite* s = Eng::Sprite::MakeCircle("ui_dot", 1.0f, color);
    dots.emplace(key, s);
    return s;
}

Eng::Sprite* Star() {
    // The lambda runs on the first call only; later calls return the stored sprite.
    static Eng::Sprite* s = [] {
        std::vector<Eng::Vec2> points;
        for (int i = 0; i < 10; ++i) {
            const float r = (i % 2 == 0) ? 0.5f : 0.2f;
            // The numbers are a quarter turn and a tenth of a turn in radians. Point 1 stands at
            // 126 degrees with radius 0.2, about (-0.118, 0.162), the notch to the left of the top
            // tip.
            const float a = 1.5707963f + static_cast<float>(i) * 0.6283185f;
            points.push_back({r * std::cos(a), r * std::sin(a)});
        }
        return Eng::Sprite::MakePolygon("ui_star", points);
    }();
    return s;
}

void DialogBody(Eng::GameObject& root, Eng::Vec2 size) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta(size);
    root.AddComponent<Eng::CanvasGroup>();
    auto* frame = root.AddComponent<Eng::Image>();
    frame->SetSprite(Panel(size, 24));
    frame->SetColor(kPanelEdge);
    // The face is a child, so it covers the frame except for 8 units on each side: a body of 400
    // by 300 gets a face of 384 by 284.
    Eng::GameObject* face = Element("Face", root.transform(), size - Eng::Vec2{16, 16});
    auto* faceImage = face->AddComponent<Eng::Image>();
    faceImage->SetSprite(Panel(size - Eng::Vec2{16, 16}, 20));
    faceImage->SetColor(kPanel);
}

} // namespace Content::UiLook
