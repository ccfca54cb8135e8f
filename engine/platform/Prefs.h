#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Eng {

// Key-value settings (32-bit ints, 32-bit floats and text) kept in "prefs.json" in the persistent
// data directory. Loaded on first use, and again when the data directory changes. A key holds one
// type: a getter of another type answers its default. Changes are saved by Save(), at most about
// a second after the first unsaved change (OnFrame), on pause and on quit. A prefs file that
// cannot be read starts the store empty, with a warning. Safe to use from any thread.
class Prefs {
public:
    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store now (atomic replace). False, with an error logged, when the write failed;
    // the changes then stay unsaved and are tried again.
    static bool Save();
    // Reads the file again; changes not saved yet are dropped.
    static void Reload();

    // Called by the frame loop every frame with the unscaled time in seconds: saves once changes
    // have waited at least one second.
    static void OnFrame(float unscaledTime);
    // Save pending changes.
    static void OnApplicationPause(bool paused);
    static void OnQuit();
};

} // namespace Eng
