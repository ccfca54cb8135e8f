#pragma once
// The look of the start of a run: the splash's emblem and title, and the loading screen (title,
// emblem watermark, a sweeping progress bar), drawn from shapes and DejaVu Sans. The splash's
// title follows its emblem's fade (FollowAlpha); the bar sweeps (LoadingBarSweep).
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Content {

// The game's name as the title screens show it.
inline constexpr const char* kGameTitle = "ARTILLERY CAMPAIGN";

// A medal: brass ring, olive field, a brass five-pointed star; anti-aliased, `pixels` square.
Eng::Sprite* StartupEmblem();

// Builds the loading screen's canvas in the scene being built (drawn below the splash); returns
// its status line (empty at first).
Eng::Text* BuildLoadingScreen();

} // namespace Content
