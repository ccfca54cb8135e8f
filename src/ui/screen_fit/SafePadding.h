#pragma once
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/math/Rect.h"

namespace Eng {
class RectTransform;
}

namespace MorvaGames::SafePadding {

// Keeps its panel's anchors on the screen's safe area, re-applying whenever the safe area
// changes (tested when it wakes and every frame). Horizontally a one-sided inset is mirrored on
// the other side; with insets on both sides the panel follows the safe area on each side.
// Vertically it follows the safe area. Offsets are left as they are.
class SafePadding : public Eng::Behaviour {
public:
    // The safe area read last by any SafePadding.
    static inline Eng::Rect CurrentSA{};
    // Raised after every application.
    static inline Eng::Event<> OnUpdate;

    // The own rectangle, taken at wake.
    Eng::Ref<Eng::RectTransform> Panel;
    // The safe area last applied; starts empty, so a first read of (0, 0, 0, 0) applies nothing.
    Eng::Rect LastSafeArea{0, 0, 0, 0};
    // Follow the safe area horizontally / vertically (else the full screen on that axis).
    bool ConformX = true;
    bool ConformY = true;

    // Applies safe area `r` (pixels, origin bottom-left) to the panel now.
    virtual void ApplySafeArea(Eng::Rect r);

protected:
    void Awake() override;
    void Update() override;

private:
    void Refresh();
    static Eng::Rect GetSafeArea();
};

} // namespace MorvaGames::SafePadding
