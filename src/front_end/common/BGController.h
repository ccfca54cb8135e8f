#pragma once
#include "engine/core/Component.h"

// The shared background switch: the instance that woke last lends its background object to
// ActiveBG, which the home screen turns on while it is shown.
class BGController : public Eng::Behaviour {
public:
    // The shared background object.
    Eng::Ref<Eng::GameObject> bg;

    // Sets the shared background active or inactive; does nothing when no BGController has woken
    // or its background is gone.
    static void ActiveBG(bool isOn);

    // The background of the instance that woke last (empty at process start).
    static inline Eng::Ref<Eng::GameObject> _bg;

protected:
    void Awake() override;
};
