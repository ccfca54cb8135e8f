#pragma once
// The sound device: SDL audio pulling the software mixer's samples on its own thread. When no
// device opens (a machine without sound, CI) Open answers false and the engine keeps its null
// output, so the game runs silent.
#include "engine/audio/SoftwareMixer.h"

#include <cstdint>
#include <memory>

namespace Eng::Sdl {

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device and starts it; false (with the reason logged) when there is none.
    bool Open();
    void Close();
    // The mixer to install as the engine's audio output (none until Open succeeded).
    const std::shared_ptr<SoftwareMixer>& mixer() const { return _mixer; }
    void SetPaused(bool paused);

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    std::shared_ptr<SoftwareMixer> _mixer;
    uint32_t _device = 0;
    int _channels = 2;
    bool _subsystem = false;
};

} // namespace Eng::Sdl
