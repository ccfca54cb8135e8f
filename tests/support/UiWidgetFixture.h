#pragma once
// A headless engine with one overlay canvas (1920 x 1080 at scale 1: world units are screen
// pixels) and helpers to build small controls on it and tap them.
#include "tests/support/EngineFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/UI.h"

#include <string>

namespace UiTesting {

class UiWidgetTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        Eng::GameObject* go = Eng::CreateUIObject("canvas");
        go->AddComponent<Eng::Canvas>();
        canvas = go->transformAs<Eng::RectTransform>();
    }

    // A UI object of `size` centred on `center` (screen pixels) under `parent` (the canvas when
    // none).
    Eng::GameObject* Panel(const std::string& name, Eng::Vec2 center, Eng::Vec2 size, Eng::Transform* parent = nullptr) {
        Eng::GameObject* go = Eng::CreateUIObject(name, parent ? parent : canvas);
        auto* rt = go->transformAs<Eng::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetPosition({center.x, center.y, 0});
        return go;
    }
    // A button with its image at `center`.
    Eng::Button* MakeButton(const std::string& name, Eng::Vec2 center, Eng::Transform* parent = nullptr) {
        Eng::GameObject* go = Panel(name, center, {80, 80}, parent);
        go->AddComponent<Eng::Image>();
        return go->AddComponent<Eng::Button>();
    }
    Eng::Text* MakeText(const std::string& name, Eng::Transform* parent = nullptr) {
        return Panel(name, {0, 0}, {200, 40}, parent)->AddComponent<Eng::Text>();
    }

    // A press and release at `p` in one frame.
    void Tap(Eng::Vec2 p) {
        Eng::Input::QueuePointerDown(0, p);
        Eng::Input::QueuePointerUp(0, p);
        Frame();
    }
    // A tap on the centre of an object's rectangle.
    void Tap(const Eng::GameObject& go) {
        Eng::Vec3 w = go.transform().position();
        Tap(Eng::Vec2{w.x, w.y});
    }

    Eng::RectTransform* canvas = nullptr;
};

} // namespace UiTesting
