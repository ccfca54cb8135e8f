/*
 * Builds the object tree of the intro: two backdrops under the root and a column of text lines
 * with one animation sequence that fades them in. BuildIntro assembles it and hands the canvas
 * group, the backdrops and the sequence to the onboarding component through its fields. Nothing is
 * visible at first, as the backdrops start inactive and the text starts transparent.
 */
#include "content/front_end/home/IntroContent.h"

#include "content/front_end/FrontLook.h"
#include "content/ui/UiLook.h"
#include "content/ui/WidgetLook.h"

#include "src/front_end/common/OnboardingScriptingUI.h"

#include "engine/anim/AnimationSequencePlayer.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Content {

namespace {
using FrontLook::Stretch;
using namespace UiLook;
using Player = Eng::AnimationSequencePlayer;

constexpr int kLines = 4;
constexpr float kLineFadeSeconds = 1.2f;
constexpr float kLinePauseSeconds = 0.6f;
// Where the text sits, on the intro and afterwards in the menu's background: the empty middle
// of the left half, under the game's title.
constexpr Eng::Vec2 kTextAt{-430, 20};
constexpr Eng::Vec2 kLineSize{820, 52};

// A full-screen backdrop that dissolves at the end of the intro.
Eng::UIEffect* Backdrop(Eng::Transform& parent, const std::string& name, Eng::Color colour, Eng::Sprite* sprite,
                        Eng::Vec2 size, Eng::Vec2 at) {
    Eng::GameObject* go = Element(name, parent, size, at);
    // A width of zero or less asks for full screen: "Night" passes {0, 0} and is stretched over
    // the root, while "Star" keeps its 1100 by 1100 square.
    if (size.x <= 0) Stretch(*go);
    auto* image = go->AddComponent<Eng::Image>();
    image->SetSprite(sprite);
    image->SetColor(colour);
    image->SetRaycastTarget(name == "Night"); // the intro holds the menu's taps until it dissolves
    auto* effect = go->AddComponent<Eng::UIEffect>();
    effect->graphic = image;
    effect->dissolveSeconds = 1.0f;
    // Starts hidden; whoever holds the returned effect has to activate its object.
    go->SetActive(false);
    return effect;
}

void BuildIntro(Eng::GameObject& root) {
    Stretch(root);
    auto* intro = root.AddComponent<Velk21::Common::OnboardingScriptingUI>();
    intro->canvasGroup = root.AddComponent<Eng::CanvasGroup>();
    intro->background = {Backdrop(root.transform(), "Night", kBackground, nullptr, {0, 0}, {0, 0}),
                         Backdrop(root.transform(), "Star", kAccent.WithAlpha(0.12f), Star(), {1100, 1100}, {0, -20})};

    Eng::GameObject* text = Element("IntroText", root.transform(), {kLineSize.x, kLineSize.y * kLines}, kTextAt);
    auto* sequence = text->AddComponent<Player>();
    for (int i = 0; i < kLines; ++i) {
        // Centres the column on its parent: i = 0 to 3 gives y = 78, 26, -26 and -78. The 1.5 is
        // (kLines - 1) / 2, so it has to change along with kLines.
        Eng::GameObject* line = WidgetLook::Child(text->transform(), "Line" + std::to_string(i + 1),
                                                  {0, kLineSize.y * (1.5f - static_cast<float>(i))}, kLineSize);
        Eng::Text* label = WidgetLook::LocalisedLabel(*line, "intro_line_" + std::to_string(i + 1), kBodySize,
                                                      i == 0 ? kAccent : kText);
        label->SetRaycastTarget(false);
        // The fade step names an end value but no start, so the label must begin at alpha 0 to
        // have something to fade in from.
        label->SetColor(label->color().WithAlpha(0));
        Player::Step fade;
        fade.target = label;
        fade.property = Player::Property::GraphicAlpha;
        fade.to = {0.85f, 0, 0};
        fade.duration = kLineFadeSeconds;
        fade.ease = Eng::Ease::OutCubic;
        sequence->steps.push_back(fade);
        // A fade and its pause take 1.8 seconds, so the four lines add up to 7.2, including a
        // pause after the last one.
        Player::Step pause;
        pause.type = Player::StepType::Interval;
        pause.duration = kLinePauseSeconds;
        sequence->steps.push_back(pause);
    }
    intro->textAnimSeq = sequence;
}
} // namespace

void RegisterIntroContent() { Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kIntroTemplate, &BuildIntro); }

} // namespace Content
