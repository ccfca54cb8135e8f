#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Eng {

// Facts about the machine the game runs on.
class DeviceInfo {
public:
    // This device's identifier for this game, stable across runs: the SHA-256 (lower-case hex) of
    // a game-specific salt and the machine id (/etc/machine-id, else /var/lib/dbus/machine-id).
    // Without a machine id, a random UUID generated once and kept in "device-id" in the game's
    // config folder ($XDG_CONFIG_HOME or ~/.config), outside the save folder. Computed once per
    // run; the override, when set, wins.
    static std::string DeviceUniqueIdentifier();
    static void SetDeviceIdOverride(std::optional<std::string> id);

    // Where the identifier comes from. Setting them forgets the identifier computed so far.
    struct IdSources {
        std::vector<std::filesystem::path> machineIdFiles;  // first readable, non-empty one wins
        std::filesystem::path fallbackFile;                  // the generated identifier
    };
    static IdSources DefaultIdSources();
    static void SetIdSources(IdSources sources);

    // Battery charge from 0 to 1, or -1 when unknown (no battery, e.g. a desktop).
    static float BatteryLevel();
};

} // namespace Eng
