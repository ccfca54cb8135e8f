/*
 * Builds UI children by setting a rect's anchors, size and offset, then adding an image to it. The
 * composite builders go through Fill, which sets each image's sprite, colour and ray-cast flag.
 */
#include "content/battle/HudShapes.h"

#include "content/ui/UiLook.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace Content::HudShapes {

using namespace UiLook;

void Stretch(Eng::GameObject& go) {
    auto* rect = go.transformAs<Eng::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // matches the parent exactly and keeps following it when it resizes.
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

Eng::GameObject* Anchored(const std::string& name, Eng::Transform& parent, Eng::Vec2 anchor, Eng::Vec2 size, Eng::Vec2 at) {
    Eng::GameObject* go = Eng::CreateUIObject(name, &parent);
    auto* rect = go->transformAs<Eng::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return go;
}

Eng::Image* Fill(Eng::GameObject& go, Eng::Sprite* sprite, Eng::Color color, bool hit) {
    auto* image = go.AddComponent<Eng::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetRaycastTarget(hit);
    return image;
}

Eng::Image* Shape(const std::string& name, Eng::Transform& parent, Eng::Vec2 size, Eng::Vec2 at, Eng::Sprite* sprite,
                  Eng::Color color, float angle) {
    Eng::GameObject* go = Element(name, parent, size, at);
    if (angle != 0) go->transform().SetLocalRotation(Eng::Quat::Euler(0, 0, angle));
    return Fill(*go, sprite, color, false);
}

Eng::Button* RoundButton(const std::string& name, Eng::Transform& parent, Eng::Vec2 at) {
    Eng::GameObject* go = Anchored(name, parent, {1, 1}, {kRoundButton, kRoundButton}, at);
    // The full 88-unit disc takes the presses; the 80-unit face drawn over it ignores rays and
    // leaves a 4-unit rim showing as the edge.
    Fill(*go, Disc(), kPanelEdge, true);
    Shape("Face", go->transform(), {kRoundButton - 8, kRoundButton - 8}, {0, 0}, Disc(), kPanel);
    return go->AddComponent<Eng::Button>();
}
} // namespace Content::HudShapes
