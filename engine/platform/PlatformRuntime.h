#pragma once

namespace Eng {
class Engine;

// Connects the platform services to a running engine: settings are saved shortly after they
// change, on pause and on quit; pending file writes finish before quitting.
void InstallPlatformServices(Engine& engine);
} // namespace Eng
