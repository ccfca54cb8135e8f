#pragma once
// Helpers for HUD tests: an overlay canvas on the default 1920 x 1080 screen, panels placed on
// it, and pointer input sent through the engine's input stream (the primary mouse button).
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <string>

namespace TestSupport {

class Hud {
public:
    Hud() { canvas = Eng::CreateUIObject("Canvas")->AddComponent<Eng::Canvas>(); }

    // A panel of `size` canvas units at `anchored` from the parent's centre; a ray-cast target
    // unless `hit` is false.
    Eng::RectTransform* Panel(const std::string& name, Eng::Transform* parent, Eng::Vec2 size, Eng::Vec2 anchored = {},
                              bool hit = true) {
        auto* go = Eng::CreateUIObject(name, parent ? parent : &canvas->transform());
        auto* rt = go->transformAs<Eng::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(anchored);
        if (hit) go->AddComponent<Eng::Image>();
        return rt;
    }
    // A text label (no ray-cast target).
    Eng::Text* Label(const std::string& name, Eng::Transform* parent) {
        auto* rt = Panel(name, parent, {100, 40}, {}, false);
        auto* text = rt->gameObject().AddComponent<Eng::Text>();
        text->SetRaycastTarget(false);
        return text;
    }
    static Eng::Vec2 ScreenOf(const Eng::Transform& t) {
        return Eng::RectTransformUtility::WorldToScreenPoint(nullptr, t.position());
    }

    // Primary button (or a finger) input for the next frame.
    static void Press(Eng::Vec2 p) { Eng::Input::QueueMouseButtonDown(0, p); }
    static void MoveTo(Eng::Vec2 p) { Eng::Input::QueueMouseMove(p); }
    static void Release(Eng::Vec2 p) { Eng::Input::QueueMouseButtonUp(0, p); }

    Eng::Canvas* canvas = nullptr;
};

} // namespace TestSupport
