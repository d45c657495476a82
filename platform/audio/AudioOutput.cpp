#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace Platform {

namespace {

// Opening and closing go one at a time; the audio thread never takes it.
std::mutex gOpenMutex;
SDL_AudioDeviceID gDevice = 0;  // guarded by gOpenMutex

// The sources, read by the audio thread while it mixes.
std::mutex gSourcesMutex;
std::vector<AudioSource*> gSources;  // guarded by gSourcesMutex
std::vector<float> gMix;             // audio thread only

void Pull(void*, Uint8* stream, int bytes) {
    const size_t samples = static_cast<size_t>(bytes) / sizeof(int16_t);
    gMix.assign(samples, 0.0f);
    {
        std::lock_guard<std::mutex> lock(gSourcesMutex);
        for (AudioSource* source : gSources) source->MixInto(gMix.data(), samples / 2);
    }
    MixToPcm16(gMix.data(), reinterpret_cast<int16_t*>(stream), samples);
}

SDL_AudioDeviceID OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kAudioOutputRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = Pull;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    SDL_PauseAudioDevice(device, 0);
    return device;
}

}  // namespace

bool AttachAudioSource(AudioSource* source) {
    if (!source) return false;
    std::lock_guard<std::mutex> open(gOpenMutex);
    if (gDevice == 0) gDevice = OpenDevice();
    if (gDevice == 0) return false;
    std::lock_guard<std::mutex> lock(gSourcesMutex);
    if (std::find(gSources.begin(), gSources.end(), source) == gSources.end())
        gSources.push_back(source);
    return true;
}

void DetachAudioSource(AudioSource* source) {
    std::lock_guard<std::mutex> open(gOpenMutex);
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(gSourcesMutex);
        gSources.erase(std::remove(gSources.begin(), gSources.end(), source), gSources.end());
        last = gSources.empty();
    }
    // Closing waits for the audio thread, which must not be kept waiting
    // on the source list meanwhile.
    if (last && gDevice != 0) {
        SDL_CloseAudioDevice(gDevice);
        gDevice = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void MixToPcm16(const float* mix, int16_t* out, size_t samples) {
    for (size_t i = 0; i < samples; ++i) {
        const float clamped = std::min(32767.0f, std::max(-32768.0f, mix[i]));
        out[i] = static_cast<int16_t>(clamped);
    }
}

}  // namespace Platform
