/*
 * Probes for a display by starting SDL's video subsystem, counting displays and releasing it
 * again.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

namespace Eng::Sdl {

bool CanOpenDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool ok = SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

} // namespace Eng::Sdl
