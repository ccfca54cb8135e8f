#pragma once
#include "src/front_end/setting/FPSType.h"

#include "engine/core/Component.h"

#include <cstdint>

namespace Velk21::Setting {

// Applies the player's frame rate when it wakes: the stored "SavedFPS" (60 when the stored value
// is not an allowed rate), else the display's refresh rate, which is applied but not stored.
class DisplayFPSManager : public Eng::Behaviour {
public:
    static constexpr const char* PlayerPrefsFPSKey = "SavedFPS";
    // The rate when neither a stored choice nor a usable refresh rate is there.
    static constexpr int32_t kFallbackFPS = 60;

    // Reads the stored or default rate, makes it the rate in force and applies it.
    void LoadAndApplySavedFPS();

    // Sets the platform's target frame rate.
    static void SetFPS(int32_t fps);
    // Makes `newFPS` the rate in force, applies it, stores it under "SavedFPS" and saves the
    // settings at once.
    static void ChangeFPS(FPSType newFPS);
    // The rate in force (any applied rate, also one that is not an FPSType value).
    static FPSType GetCurrentFPS() { return _fpsEnum; }

    // The rate in force for the whole process.
    static inline FPSType _fpsEnum = FPSType::FPS60;

protected:
    void Awake() override;
};

} // namespace Velk21::Setting
