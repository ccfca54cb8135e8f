/*
 * Starts the clip once, provided both player and clip are set.
 */
#include "content/startup/PlayClipOnStart.h"

namespace Content {

void PlayClipOnStart::Start() {
    if (player && clip) player->Play(clip.get());
}

} // namespace Content
