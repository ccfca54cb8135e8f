#pragma once
#include "engine/core/Component.h"

// A notification dot on a feature button.
class NotifyFeatureView : public Eng::Behaviour {
public:
    // The dot.
    Eng::Ref<Eng::GameObject> graphicNotify;

    // The dot's object is active exactly when `isOn`.
    void ShowNotify(bool isOn);

};
