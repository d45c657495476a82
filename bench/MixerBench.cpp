// One second of 44.1 kHz stereo output from 32 looping voices (16-bit, half
// stereo and half mono, each with its own volume and pan, a quarter of them
// pitched), mixed in blocks of 1024 frames as the audio thread pulls them:
// our DirectSound mixer against SDL2's own SDL_MixAudioFormat, whose mono and
// pitched voices go through an SDL_AudioStream first, inside the timing.
// SDL has no pan; its voices get the same volumes. Prints the share of one
// core and the time ratio.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchRatioReporter.h"
#include "platform/audio/AudioOutput.h"
#include "platform/dsound/DSound.h"
#include "platform/dsound/SoundDevice.h"

namespace {

constexpr int kVoices = 32;
constexpr int kRate = 44100;
constexpr int kBlock = 1024;

struct VoiceSpec {
    int channels;
    int frames;
    double hz;
    LONG volume;  // hundredths of a decibel
    LONG pan;
    double pitch;  // playback rate / recorded rate
    std::vector<int16_t> samples;
};

std::vector<VoiceSpec> MakeVoices() {
    std::vector<VoiceSpec> voices;
    for (int i = 0; i < kVoices; ++i) {
        VoiceSpec v;
        v.channels = i % 2 == 0 ? 2 : 1;
        v.frames = kRate / 2 + 997 * i;  // lengths that do not line up
        v.hz = 220.0 + 37.0 * i;
        v.volume = -100 * (i % 12);
        v.pan = (i % 5 - 2) * 2000;
        // A quarter pitched, mono and stereo alike, from -4 to +3 semitones.
        const bool pitched = i % 8 == 3 || i % 8 == 6;
        v.pitch = pitched ? std::pow(2.0, (i % 8 - 4 + i / 8) / 12.0) : 1.0;
        if (pitched && v.pitch == 1.0) v.pitch = std::pow(2.0, 7 / 12.0);
        for (int f = 0; f < v.frames; ++f) {
            const auto s = static_cast<int16_t>(6000 * std::sin(2 * M_PI * v.hz * f / kRate));
            for (int c = 0; c < v.channels; ++c) v.samples.push_back(s);
        }
        voices.push_back(std::move(v));
    }
    return voices;
}

const std::vector<VoiceSpec>& Voices() {
    static const std::vector<VoiceSpec> voices = MakeVoices();
    return voices;
}

void BM_DirectSoundMixer(benchmark::State& state) {
    SoftDSound::SoundDevice* device = SoftDSound::SoundDevice::Create();
    std::vector<IDirectSoundBuffer*> buffers;
    for (const VoiceSpec& v : Voices()) {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = static_cast<WORD>(v.channels);
        format.nSamplesPerSec = kRate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = static_cast<WORD>(2 * v.channels);
        format.nAvgBytesPerSec = kRate * format.nBlockAlign;
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags =
            DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = static_cast<DWORD>(v.samples.size() * 2);
        desc.lpwfxFormat = &format;
        IDirectSoundBuffer* buffer = nullptr;
        device->CreateSoundBuffer(&desc, &buffer, nullptr);
        void* data = nullptr;
        DWORD bytes = 0;
        buffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        std::memcpy(data, v.samples.data(), bytes);
        buffer->Unlock(data, bytes, nullptr, 0);
        buffer->SetVolume(v.volume);
        buffer->SetPan(v.pan);
        buffer->SetFrequency(static_cast<DWORD>(kRate * v.pitch));
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        buffers.push_back(buffer);
    }
    std::vector<float> mix(2 * kBlock);
    std::vector<int16_t> out(2 * kBlock);
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlock) {
            std::fill(mix.begin(), mix.end(), 0.0f);
            device->MixInto(mix.data(), kBlock);
            Platform::MixToPcm16(mix.data(), out.data(), mix.size());
            benchmark::DoNotOptimize(out.data());
        }
    }
    for (IDirectSoundBuffer* buffer : buffers) buffer->Release();
    device->Release();
}

// A voice as SDL plays it: straight from its samples when they are already
// in the output format, else through an audio stream.
struct SdlVoice {
    const VoiceSpec* spec;
    SDL_AudioStream* stream = nullptr;
    int volume;           // 0..SDL_MIX_MAXVOLUME
    size_t position = 0;  // in samples of spec->samples
    std::vector<int16_t> block;

    // The next `frames` stereo frames of the voice.
    const int16_t* Next(int frames) {
        const std::vector<int16_t>& s = spec->samples;
        block.resize(2 * frames);
        if (!stream) {
            for (size_t i = 0; i < block.size();) {
                const size_t run = std::min(block.size() - i, s.size() - position);
                std::memcpy(block.data() + i, s.data() + position, run * 2);
                i += run;
                position = (position + run) % s.size();
            }
            return block.data();
        }
        const int wanted = frames * 4;
        while (SDL_AudioStreamAvailable(stream) < wanted) {
            const size_t run = std::min<size_t>(kBlock * spec->channels, s.size() - position);
            SDL_AudioStreamPut(stream, s.data() + position, static_cast<int>(run * 2));
            position = (position + run) % s.size();
        }
        SDL_AudioStreamGet(stream, block.data(), wanted);
        return block.data();
    }
};

void BM_SdlMixAudioFormat(benchmark::State& state) {
    std::vector<SdlVoice> voices;
    for (const VoiceSpec& v : Voices()) {
        SdlVoice voice;
        voice.spec = &v;
        voice.volume =
            static_cast<int>(std::lround(SDL_MIX_MAXVOLUME * std::pow(10.0, v.volume / 2000.0)));
        voices.push_back(std::move(voice));
    }
    for (SdlVoice& voice : voices) {
        if (voice.spec->channels == 2 && voice.spec->pitch == 1.0) continue;
        const int from = static_cast<int>(kRate * voice.spec->pitch);
        voice.stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(voice.spec->channels),
                                          from, AUDIO_S16SYS, 2, kRate);
    }
    std::vector<int16_t> out(2 * kBlock);
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlock) {
            std::fill(out.begin(), out.end(), 0);
            for (SdlVoice& voice : voices)
                SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()),
                                   reinterpret_cast<const Uint8*>(voice.Next(kBlock)), AUDIO_S16SYS,
                                   kBlock * 4, voice.volume);
            benchmark::DoNotOptimize(out.data());
        }
    }
    for (SdlVoice& voice : voices)
        if (voice.stream) SDL_FreeAudioStream(voice.stream);
}

}  // namespace

BENCHMARK(BM_DirectSoundMixer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlMixAudioFormat)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each iteration mixes one second of output.
    const double seconds = reporter.Time("BM_DirectSoundMixer") / 1e3;
    BenchPrintf("share of one core: %.2f%% (goal < 1%%)\n", seconds * 100.0);
    reporter.PrintRatio("BM_DirectSoundMixer", "BM_SdlMixAudioFormat", "goal <= 1.50");
    benchmark::Shutdown();
    return 0;
}
