#pragma once

namespace Eng::Sdl {

// True when SDL can open a video display on this machine.
bool CanOpenDisplay();

} // namespace Eng::Sdl
