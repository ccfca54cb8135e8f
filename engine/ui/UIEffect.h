#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace Eng {

// A colour effect on one UI graphic: grayscale on and off, and a dissolve that fades the
// graphic away from fully shown over dissolveSeconds.
class UIEffect : public Behaviour {
public:
    // The graphic the effect draws on (the object's own when empty).
    Ref<Graphic> graphic;
    // Seconds a dissolve takes.
    float dissolveSeconds = 1.0f;

    // Turns the graphic grey or back.
    void SetGrayscale(bool on);
    // Plays the dissolve from its start: the graphic is shown fully, then fades to nothing.
    void PlayDissolve();

private:
    Graphic* Target();
};

} // namespace Eng
