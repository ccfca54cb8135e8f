/*
 * Opens an SDL playback device whose callback pulls float samples from a SoftwareMixer. Open and
 * Close act only on what is held at that moment, so both can be repeated: a failed Open unwinds
 * through Close, and the destructor may close again.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include "engine/log/Log.h"

#include <SDL2/SDL.h>

#include <string>

namespace Eng::Sdl {

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
    if (_device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No sound: the audio system did not start (") + SDL_GetError() + ")");
        return false;
    }
    _subsystem = true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (_device == 0) {
        Log::Info(std::string("No sound: no audio device could be opened (") + SDL_GetError() + ")");
        Close();
        return false;
    }
    _channels = have.channels > 0 ? have.channels : 2;
    // The device may have settled on another rate or channel count than asked for, so the mixer is
    // built from what it reports.
    _mixer = std::make_shared<SoftwareMixer>(have.freq);
    // SDL opens devices paused; the callback must not start before _mixer and _channels are set.
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudio::Close() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device); // waits for the callback to return
        _device = 0;
    }
    if (_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
    }
}

void SdlAudio::SetPaused(bool paused) {
    if (_device != 0) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    // A stereo buffer of 8192 bytes holds 8192 / 4 / 2 = 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / audio->_channels;
    if (!audio->_mixer) {
        SDL_memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    audio->_mixer->RenderInterleaved(reinterpret_cast<float*>(stream), frames, audio->_channels);
}

} // namespace Eng::Sdl
