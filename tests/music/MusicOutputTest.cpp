// End to end: music groups played through the real back-end into the
// process's audio output, here SDL's disk driver writing the mix to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "MusicFiles.h"
#include "MusicLocator.h"
#include "music/AudiereMusicInterface.h"
#include "support/TempFolder.h"

namespace MusicTest {
namespace {

// Updates the music in real time for `seconds`.
void Play(Engine::MusicInterface& music, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    Clock::time_point last = Clock::now();
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const Clock::time_point now = Clock::now();
        music.Update(std::chrono::duration<float>(now - last).count());
        last = now;
    }
}

// One tenth of a second of the mix, by its left channel.
struct Window {
    int peak = 0;
    double hz = 0;
};

std::vector<Window> Windows(const std::vector<int16_t>& mix) {
    constexpr size_t kFrames = 4410;
    std::vector<Window> windows;
    for (size_t start = 0; (start + kFrames) * 2 <= mix.size(); start += kFrames) {
        Window w;
        int crossings = 0;
        for (size_t i = start; i < start + kFrames; ++i) {
            w.peak = std::max(w.peak, std::abs(int(mix[2 * i])));
            if (i > start && (mix[2 * i - 2] < 0) != (mix[2 * i] < 0)) ++crossings;
        }
        w.hz = crossings / 2.0 / 0.1;
        windows.push_back(w);
    }
    return windows;
}

TEST(MusicOutputTest, SelectedGroupsPlayAndChangeWithAFadeInTheWrittenMix) {
    TestSupport::TempFolder folder;
    folder.Write("menu.ogg", ToneFile(Format::Ogg, 440, 44100, 20 * 44100, 1));
    folder.Write("level.mp3", ToneFile(Format::Mp3, 880, 44100, 20 * 44100, 1));
    MusicLocator locator;
    ASSERT_TRUE(locator.UseManifest(folder.Write(
        "manifest.xml", MusicManifest(MusicRecord("MUSIC_MENU", folder.File("menu")) +
                                      MusicRecord("MUSIC_LEVEL", folder.File("level"))))));

    const std::string mixPath = folder.File("mix.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mixPath.c_str(), 1);
    Engine::AudiereMusicInterface::ReleaseSharedDevice();
    {
        Engine::AudiereMusicInterface music;
        ASSERT_TRUE(music.HasDevice());
        music.LoadDefinitions(folder.Write(
            "MusicSetList.xml",
            "<scene><root><clip name='Menu'><clip name='MUSIC_MENU'/></clip>"
            "<clip name='Level'><clip name='MUSIC_LEVEL' transx='2'/></clip></root></scene>"));
        music.SelectGroup("Menu");
        Play(music, 3.0);
        music.SelectGroup("Level");
        Play(music, 5.0);
    }
    // The output closes with its last source, and the file is complete.
    Engine::AudiereMusicInterface::ReleaseSharedDevice();
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(mixPath, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 4u * 44100 * 6);
    std::vector<int16_t> mix(bytes.size() / 2);
    std::memcpy(mix.data(), bytes.data(), mix.size() * 2);

    // Menu at full level, a fade to silence, then the level's track.
    int lastMenu = -1, firstLevel = -1, menuPeak = 0, levelPeak = 0;
    const std::vector<Window> windows = Windows(mix);
    for (size_t i = 0; i < windows.size(); ++i) {
        const Window& w = windows[i];
        if (w.peak < 1000) continue;
        if (std::abs(w.hz - 440) < 20) {
            lastMenu = static_cast<int>(i);
            menuPeak = std::max(menuPeak, w.peak);
        } else if (std::abs(w.hz - 880) < 20) {
            if (firstLevel < 0) firstLevel = static_cast<int>(i);
            levelPeak = std::max(levelPeak, w.peak);
        }
    }
    ASSERT_GE(lastMenu, 0);
    ASSERT_GE(firstLevel, 0);
    EXPECT_LT(lastMenu, firstLevel);
    EXPECT_NEAR(12000, menuPeak, 600);
    EXPECT_GT(levelPeak, 3000);
    // Between the two, the menu track fades out over 2 s.
    int fading = 0;
    for (int i = lastMenu - 15; i <= lastMenu; ++i)
        if (i >= 0 && windows[i].peak < menuPeak * 0.8) ++fading;
    EXPECT_GE(fading, 5);
}

}  // namespace
}  // namespace MusicTest
