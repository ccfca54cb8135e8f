#pragma once
// The look of the start of a run: the splash's emblem and title, and the loading screen (title,
// emblem watermark, a sweeping progress bar), drawn from shapes and DejaVu Sans.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Content {

// The game's name as the title screens show it.
inline constexpr const char* kGameTitle = "ARTILLERY CAMPAIGN";

// A medal: brass ring, olive field, a brass five-pointed star; anti-aliased, `pixels` square.
Eng::Sprite* StartupEmblem();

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

// Sweeps a filled image from empty to full and over again, easing in and out.
class LoadingBarSweep : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Image> fill;
    float period = 1.6f; // seconds per sweep

protected:
    void Update() override;

private:
    float _time = 0;
};

// Builds the loading screen's canvas in the scene being built (drawn below the splash).
void BuildLoadingScreen();

} // namespace Content
