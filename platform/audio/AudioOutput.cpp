#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/TestProbes.h"

namespace Platform {

namespace {

// Never destroyed: should the process exit with the device open, the audio
// thread may still be mixing while the statics go. The device itself is
// closed at exit (CloseAtExit) before the statics made before it.
struct Output {
    // Opening and closing go one at a time; the audio thread never takes it.
    std::mutex openMutex;
    SDL_AudioDeviceID device = 0;  // guarded by openMutex
    bool closesAtExit = false;     // guarded by openMutex
    // The sources, read by the audio thread while it mixes.
    std::mutex sourcesMutex;
    std::vector<AudioSource*> sources;  // guarded by sourcesMutex
    std::vector<float> mix;             // audio thread only
};

Output& O() {
    static Output* output = new Output;
    return *output;
}

void Pull(void*, Uint8* stream, int bytes) {
    Output& o = O();
    const size_t samples = static_cast<size_t>(bytes) / sizeof(int16_t);
    o.mix.assign(samples, 0.0f);
    {
        std::lock_guard<std::mutex> lock(o.sourcesMutex);
        for (AudioSource* source : o.sources) source->MixInto(o.mix.data(), samples / 2);
    }
    MixToPcm16(o.mix.data(), reinterpret_cast<int16_t*>(stream), samples);
}

// Closing waits for the audio thread, which must not be kept waiting on the
// source list meanwhile. Called with the open lock held.
void CloseDevice(Output& o) {
    if (o.device == 0) return;
    SDL_CloseAudioDevice(o.device);
    o.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A program that quits detaches every source and so closes the device; one
// that exits from the middle of its run must still stop the audio thread
// before the sources' owners are destroyed.
void CloseAtExit() {
    Output& o = O();
    std::lock_guard<std::mutex> open(o.openMutex);
    CloseDevice(o);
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
    // Tests that record the output (the disk driver) read its layout here.
    Platform::TraceTestEvent(
        "AUDIO_OPEN",
        "rate=" + std::to_string(obtained.freq) + ";channels=" + std::to_string(obtained.channels) +
            ";bits=" + std::to_string(SDL_AUDIO_BITSIZE(obtained.format)) +
            ";float=" + std::to_string(SDL_AUDIO_ISFLOAT(obtained.format) ? 1 : 0) +
            ";signed=" + std::to_string(SDL_AUDIO_ISSIGNED(obtained.format) ? 1 : 0) +
            ";bigendian=" + std::to_string(SDL_AUDIO_ISBIGENDIAN(obtained.format) ? 1 : 0));
    SDL_PauseAudioDevice(device, 0);
    return device;
}

}  // namespace

bool AttachAudioSource(AudioSource* source) {
    if (!source) return false;
    Output& o = O();
    std::lock_guard<std::mutex> open(o.openMutex);
    if (o.device == 0) o.device = OpenDevice();
    if (o.device == 0) return false;
    if (!o.closesAtExit) {
        o.closesAtExit = true;
        std::atexit(CloseAtExit);
    }
    std::lock_guard<std::mutex> lock(o.sourcesMutex);
    if (std::find(o.sources.begin(), o.sources.end(), source) == o.sources.end())
        o.sources.push_back(source);
    return true;
}

void DetachAudioSource(AudioSource* source) {
    Output& o = O();
    std::lock_guard<std::mutex> open(o.openMutex);
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(o.sourcesMutex);
        o.sources.erase(std::remove(o.sources.begin(), o.sources.end(), source), o.sources.end());
        last = o.sources.empty();
    }
    if (last) CloseDevice(o);
}

void MixToPcm16(const float* mix, int16_t* out, size_t samples) {
    for (size_t i = 0; i < samples; ++i) {
        const float clamped = std::min(32767.0f, std::max(-32768.0f, mix[i]));
        out[i] = static_cast<int16_t>(clamped);
    }
}

}  // namespace Platform
