#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace Eng {
class RectTransform;
}

namespace MorvaGames {

// Resizes a rectangle with the screen: its size at wake times H / reference height or
// W / reference width, whichever differs more from 1 (the width on a tie). It resizes when it
// wakes, is enabled or starts, as set.
class UIDynamicScale : public Eng::Behaviour {
public:
    Eng::Vec2 defaultScreenSize{1080, 1920};
    bool onAwake = false;
    bool onEnable = false;
    bool onStart = false;
    // The rectangle to resize.
    Eng::Ref<Eng::RectTransform> thisRect;

    // Resizes now from the size recorded at wake.
    void Scale();
    // The size delta recorded at wake.
    Eng::Vec2 originRectSize() const { return _originRectSize; }


protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    Eng::Vec2 _originRectSize{};
};

} // namespace MorvaGames
