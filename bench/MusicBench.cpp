// A generated 60 s stereo 44.1 kHz tone, decoded whole through the music
// library stand-in: the file opened, a stream made on a device no output
// pulls, and the stream pulled in blocks of 1024 frames as the audio thread
// pulls it, mixed and turned into 16-bit output. Peers, in the same run:
// a plain ov_read loop on the same Ogg file and a plain mpg123_read loop on
// the same MP3 file, each opening its file as well. Prints the two ratios.
#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchRatioReporter.h"
#include "music/TAudiereFile.h"
#include "platform/audio/AudiereDevice.h"
#include "tools/tonegen/ToneWriter.h"

namespace {

constexpr long kRate = 44100;
constexpr size_t kFrames = 60 * kRate;
constexpr size_t kBlock = 1024;

struct Files {
    std::filesystem::path folder;
    std::string ogg, mp3;
};

const Files& MusicFiles() {
    static const Files files = [] {
        Files made;
        made.folder =
            std::filesystem::temp_directory_path() / ("bench-music-" + std::to_string(getpid()));
        std::filesystem::create_directories(made.folder);
        // A chord, so that the encoders have something to work on.
        std::vector<int16_t> samples = ToneWriter::Tone(220, kRate, kFrames, 2, 6000);
        const std::vector<int16_t> upper = ToneWriter::Tone(330, kRate, kFrames, 2, 5000);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = samples[i] + upper[i];
        made.ogg = (made.folder / "minute.ogg").string();
        made.mp3 = (made.folder / "minute.mp3").string();
        std::ofstream(made.ogg, std::ios::binary) << ToneWriter::EncodeOgg(samples, 2, kRate);
        std::ofstream(made.mp3, std::ios::binary) << ToneWriter::EncodeMp3(samples, 2, kRate);
        return made;
    }();
    return files;
}

void PullWhole(benchmark::State& state, const std::string& path) {
    std::vector<float> mix(2 * kBlock);
    std::vector<int16_t> out(2 * kBlock);
    for (auto _ : state) {
        audiere::RefPtr<audiere::MixingDevice> device(audiere::MixingDevice::Create());
        audiere::RefPtr<Engine::TAudiereFile> file(new Engine::TAudiereFile(path));
        audiere::RefPtr<audiere::SampleSource> source(
            audiere::AdrOpenSampleSourceFromFile(file.get(), audiere::FF_AUTODETECT));
        audiere::RefPtr<audiere::OutputStream> stream(
            audiere::AdrOpenSound(device.get(), source.get(), true));
        if (!stream) {
            state.SkipWithError("the stream does not open");
            return;
        }
        stream->play();
        size_t frames = 0;
        while (stream->isPlaying()) {
            std::fill(mix.begin(), mix.end(), 0.0f);
            device->MixInto(mix.data(), kBlock);
            Platform::MixToPcm16(mix.data(), out.data(), mix.size());
            benchmark::DoNotOptimize(out.data());
            frames += kBlock;
        }
        benchmark::DoNotOptimize(frames);
    }
}

void BM_StandInOgg(benchmark::State& state) {
    PullWhole(state, MusicFiles().ogg);
}

void BM_StandInMp3(benchmark::State& state) {
    PullWhole(state, MusicFiles().mp3);
}

void BM_OvRead(benchmark::State& state) {
    std::vector<char> buffer(4 * kBlock);
    for (auto _ : state) {
        OggVorbis_File vorbis;
        if (ov_fopen(MusicFiles().ogg.c_str(), &vorbis) != 0) {
            state.SkipWithError("ov_fopen failed");
            return;
        }
        int link = 0;
        long got;
        while ((got = ov_read(&vorbis, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1,
                              &link)) > 0)
            benchmark::DoNotOptimize(buffer.data());
        ov_clear(&vorbis);
    }
}

void BM_Mpg123Read(benchmark::State& state) {
    std::vector<unsigned char> buffer(4 * kBlock);
    for (auto _ : state) {
        mpg123_handle* handle = mpg123_new(nullptr, nullptr);
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
        if (mpg123_open(handle, MusicFiles().mp3.c_str()) != MPG123_OK) {
            mpg123_delete(handle);
            state.SkipWithError("mpg123_open failed");
            return;
        }
        size_t done = 0;
        int result;
        do {
            result = mpg123_read(handle, buffer.data(), buffer.size(), &done);
            benchmark::DoNotOptimize(buffer.data());
        } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
        mpg123_close(handle);
        mpg123_delete(handle);
    }
}

}  // namespace

BENCHMARK(BM_StandInOgg)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_OvRead)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_StandInMp3)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Mpg123Read)->Unit(benchmark::kMillisecond)->Repetitions(3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MusicFiles();
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each run is repeated; the ratios are of the means.
    reporter.PrintRatio("BM_StandInOgg/repeats:3", "BM_OvRead/repeats:3", "goal <= 1.05");
    reporter.PrintRatio("BM_StandInMp3/repeats:3", "BM_Mpg123Read/repeats:3", "goal <= 1.05");
    std::error_code ignored;
    std::filesystem::remove_all(MusicFiles().folder, ignored);
    benchmark::Shutdown();
    return 0;
}
