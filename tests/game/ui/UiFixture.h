#pragma once
// A small UI world for the view framework tests: one canvas with a 1920x1080 area, frames of
// 1/16 s (so a 0.125 s transition takes exactly two frames) and helpers for tiny templates.
#include "tests/engine/EngineFixture.h"

#include "src/ui/views/AnimationTransition.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <string>

namespace UiTestSupport {

namespace UI = MorvaGames::Core::UINavigator;
using Pos = UI::AnimationTransition::PositionTransitionEnum;

inline constexpr float kFrame = 1.0f / 16.0f;
inline constexpr float kTwoFrames = 2 * kFrame;

// A transition that sets every field.
inline std::shared_ptr<UI::AnimationTransition> MakeTransition(float alphaBefore, float alphaAfter, float scaleBefore,
                                                               float scaleAfter, Pos before = Pos::CENTER,
                                                               Pos after = Pos::CENTER, float duration = kTwoFrames) {
    auto t = std::make_shared<UI::AnimationTransition>();
    t->duration = duration;
    t->alphaBefore = alphaBefore;
    t->alphaAfter = alphaAfter;
    t->scaleBefore = {scaleBefore, scaleBefore, scaleBefore};
    t->scaleAfter = {scaleAfter, scaleAfter, scaleAfter};
    t->positionBefore = before;
    t->positionAfter = after;
    t->ease = Eng::Ease::Linear;
    return t;
}

// A UI object of a given size, centred on its parent.
inline Eng::GameObject* MakeRect(const std::string& name, Eng::Transform* parent, Eng::Vec2 size) {
    Eng::GameObject* go = Eng::CreateUIObject(name, parent);
    go->transformAs<Eng::RectTransform>()->SetSizeDelta(size);
    return go;
}

// A button with a label under `parent`.
inline Eng::Button* MakeButton(const std::string& name, Eng::Transform& parent, Eng::Text** label = nullptr) {
    Eng::GameObject* go = MakeRect(name, &parent, {200, 80});
    go->AddComponent<Eng::Image>();
    auto* button = go->AddComponent<Eng::Button>();
    Eng::GameObject* text = MakeRect(name + "Label", &go->transform(), {200, 80});
    auto* t = text->AddComponent<Eng::Text>();
    t->SetText(name + " template");
    if (label) *label = t;
    return button;
}

class UiTest : public TestSupport::EngineTest {
protected:
    UiTest() {
        canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
    }

    void Frame() { engine.Step(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // A full-area child of the canvas to hold a container.
    Eng::GameObject* MakeArea(const std::string& name) { return MakeRect(name, &canvas->transform(), {1920, 1080}); }

    Eng::GameObject* canvas = nullptr;
};

} // namespace UiTestSupport
