// End to end: a tone loaded and played through the real "dsound.dll" reaches
// the process's audio output, here SDL's disk driver writing the mix to a
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "SoundTestSupport.h"

namespace {

using namespace SoundTest;

TEST(SoundOutputTest, PlayedToneIsInTheWrittenMixAtItsLevel) {
    TestSupport::TempFolder folder;
    const std::string mixPath = folder.File("mix.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mixPath.c_str(), 1);
    SoundLocator locator;
    {
        Engine::DSoundManager manager;
        ASSERT_TRUE(manager.Initialize());
        folder.Write("tone.wav", ToneWriter::EncodeWav(Tone(1000, 44100, 44100), 1, 44100));
        ASSERT_TRUE(manager.LoadSound(0, folder.File("tone")));
        auto instance = manager.GetSoundInstance(0);
        ASSERT_NE(nullptr, instance);
        instance->SetVolume(0.5f);
        // The output runs from Initialize, so silence may already be written
        // (a loaded machine can take a while to load the tone): wait for a
        // second of mix written after the play started.
        std::error_code ignored;
        const uintmax_t before = std::filesystem::file_size(mixPath, ignored);
        ASSERT_TRUE(instance->Play(true, false));
        const uintmax_t wanted = (ignored ? 0 : before) + 44100 * 4;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::filesystem::file_size(mixPath, ignored) < wanted &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }  // the output closes with its last source
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(mixPath, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 44100u);
    std::vector<int16_t> mix(bytes.size() / 2);
    std::memcpy(mix.data(), bytes.data(), mix.size() * 2);
    int left = 0, right = 0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        left = std::max(left, std::abs(int(mix[i])));
        right = std::max(right, std::abs(int(mix[i + 1])));
    }
    // Half volume is -605 hundredths of a decibel.
    const double expected = 16000 * std::pow(10.0, -605 / 2000.0);
    EXPECT_NEAR(expected, left, expected * 0.01);
    EXPECT_NEAR(expected, right, expected * 0.01);
}

}  // namespace
