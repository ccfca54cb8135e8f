#pragma once
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/math/Rect.h"

namespace Eng {
class RectTransform;
}

namespace MorvaGames::SafePadding {

// Stretches its panel over the screen's safe area (offsets zero), applied once when it wakes and
// again whenever the safe area changes. On a landscape screen whose left and right insets differ
// by more than 50 pixels both sides get the larger inset.
class SafeAreaPadding : public Eng::Behaviour {
public:
    // The safe area read last.
    static Eng::Rect CurrentSafeArea() { return s_currentSafeArea; }
    static void SetCurrentSafeArea(Eng::Rect r) { s_currentSafeArea = r; }
    // Raised after every application.
    static inline Eng::Event<> OnUpdate;

    Eng::Ref<Eng::RectTransform> panel;
    // The safe area last applied (starts empty).
    Eng::Rect lastSafeArea{0, 0, 0, 0};
    bool ConformX = true;
    bool ConformY = true;

    // Applies safe area `r` (pixels, origin bottom-left) to the panel now.
    void ApplySafeArea(Eng::Rect r);

protected:
    void Awake() override;
    void Update() override;

private:
    static Eng::Rect GetSafeArea();
    static inline Eng::Rect s_currentSafeArea{};
};

} // namespace MorvaGames::SafePadding
