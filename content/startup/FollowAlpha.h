#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace Content {

// Keeps the alpha of its texts at that of `source` times their own base alpha (the splash fades
// the emblem; the title follows it).
class FollowAlpha : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Image> source;
    Eng::Ref<Eng::Text> target;
    float baseAlpha = 1.0f;

protected:
    void LateUpdate() override;
};

} // namespace Content
