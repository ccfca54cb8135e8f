/*
 * Supplies the pieces from which the widget builders put their templates together: the toast
 * transitions, placed children, panel images, labels and buttons. Child gives an object its size
 * and PanelImage reads that size back, so an object has to be sized before it gets its panel.
 * LocalisedLabel and ButtonWithLabel are built on Label, which itself sets no text.
 */
#include "content/ui/WidgetLook.h"

#include "src/core/language/LocaleTables.h"
#include "src/core/language/LocalizeStrEvent.h"


namespace Content::WidgetLook {

using MorvaGames::Core::UINavigator::AnimationTransition;
using Place = AnimationTransition::PositionTransitionEnum;

namespace {
// Takes the whole state before, then the whole state after, unlike the Spec of UiTransitions,
// which pairs the two value by value.
std::shared_ptr<AnimationTransition> Make(float duration, float alphaBefore, Eng::Vec3 scaleBefore, Place positionBefore,
                                          Eng::Vec3 offsetBefore, float alphaAfter, Eng::Vec3 scaleAfter,
                                          Place positionAfter, Eng::Vec3 offsetAfter, Eng::Ease ease) {
    auto t = std::make_shared<AnimationTransition>();
    t->duration = duration;
    t->alphaBefore = alphaBefore;
    t->scaleBefore = scaleBefore;
    t->positionBefore = positionBefore;
    t->offsetBefore = offsetBefore;
    t->alphaAfter = alphaAfter;
    t->scaleAfter = scaleAfter;
    t->positionAfter = positionAfter;
    t->offsetAfter = offsetAfter;
    t->ease = ease;
    return t;
}
constexpr Eng::Vec3 kOne{1, 1, 1};
constexpr Eng::Vec3 kZero{0, 0, 0};
} // namespace

// Toasts drop 24 units into place as they fade in, and rise as they fade out.
std::shared_ptr<AnimationTransition> ToastIn() {
    // Made once and shared by the default and the red toast, so an edit to it changes both.
    static auto t = Make(0.2f, 0, kOne, Place::CENTER, {0, 24, 0}, 1, kOne, Place::CENTER, kZero, Eng::Ease::OutQuad);
    return t;
}

std::shared_ptr<AnimationTransition> ToastOut() {
    static auto t = Make(0.2f, 1, kOne, Place::CENTER, kZero, 0, kOne, Place::CENTER, {0, 24, 0}, Eng::Ease::InQuad);
    return t;
}

// Position comes before size here, the reverse of UiLook's Element. Both are Vec2, so arguments in
// the wrong order still compile.
Eng::GameObject* Child(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, Eng::Vec2 size) {
    Eng::GameObject* go = Eng::CreateUIObject(name, &parent);
    auto* rect = go->transformAs<Eng::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return go;
}

Eng::Image* PanelImage(Eng::GameObject& go, Eng::Color color, float corner) {
    auto* image = go.AddComponent<Eng::Image>();
    // The size is read only once: a root of 720 by 560 gets a sprite made for exactly that, and
    // resizing the object later does not choose another.
    const Eng::Rect r = go.transformAs<Eng::RectTransform>()->rect();
    image->SetSprite(UiLook::Panel({r.width, r.height}, corner));
    image->SetColor(color);
    return image;
}

Eng::Text* Label(Eng::GameObject& go, float size, Eng::Color color, Eng::TextAnchor anchor) {
    auto* text = go.AddComponent<Eng::Text>();
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(anchor);
    text->SetRaycastTarget(false);
    return text;
}

Eng::Text* LocalisedLabel(Eng::GameObject& go, const std::string& key, float size, Eng::Color color) {
    Eng::Text* text = Label(go, size, color);
    auto* localise = go.AddComponent<MorvaGames::LanguageSystem::LocalizeStrEvent>();
    // The key is looked up in the common table; text from another table needs its own component,
    // set up by the caller.
    localise->localizedString = Eng::LocalizedString(MorvaGames::LocaleTables::Common, key);
    localise->textLocalized = text;
    return text;
}

Eng::Button* ButtonWithLabel(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, Eng::Vec2 size,
                             Eng::Color color, Eng::Text** label) {
    Eng::GameObject* go = Child(parent, name, at, size);
    PanelImage(*go, color, 12);
    auto* button = go->AddComponent<Eng::Button>();
    // Has to stay the button's first child, since BuildNotEnoughCurrency fetches the label by
    // index 0.
    Eng::GameObject* text = Child(go->transform(), "Label", {0, 0}, size);
    Eng::Text* t = Label(*text, kBodySize, kText);
    // The label is handed back empty for the caller to fill; null is accepted when the caller does
    // not want it.
    if (label) *label = t;
    return button;
}

} // namespace Content::WidgetLook
