/*
 * Checks that MessageBoxA and Platform::ShowFatalError, when no desktop can show a box, print
 * "caption: text" as one UTF-8 line on stderr and return IDOK instead of waiting. Each test sets
 * its conditions through ScopedEnv on SDL_VIDEODRIVER, DISPLAY and WAYLAND_DISPLAY, and captures
 * stderr around the call. The last test shows that once SDL video is running, its active driver
 * decides rather than the current value of the variable.
 */
#include "platform/win32/WinMessageBox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/WinTestSupport.h"

namespace {

using EngineTest::ScopedEnv;

// Holds one call's inputs and the exact stderr text expected for it.
struct BoxCase {
    const char* text;
    const char* caption;
    UINT type;
    std::string printed;
};

// Without a desktop to show it on, a box never waits: its caption and text
// go to stderr, as UTF-8.
TEST(MessageBox, WithoutADesktopItGoesToStderrAndAnswersOk) {
    ScopedEnv driver("SDL_VIDEODRIVER", std::string("offscreen"));
    const BoxCase cases[] = {
        {"Game data files were corrupted. Please reinstall the game.", "Runstead", MB_ICONERROR,
         "Runstead: Game data files were corrupted. Please reinstall the game.\n"},
        {"GL_ARB_multitexture extension was not found", "ERROR", MB_ICONWARNING,
         "ERROR: GL_ARB_multitexture extension was not found\n"},
        {"caf\xE9", "2D Game Message", MB_OK, "2D Game Message: caf\xC3\xA9\n"},
        {"no caption", nullptr, MB_OK, "Error: no caption\n"},
        {nullptr, "empty", MB_OK, "empty: \n"},
    };
    for (const BoxCase& c : cases) {
        testing::internal::CaptureStderr();
        // The icon type does not change the line, and the byte 0xE9 comes out as the two UTF-8
        // bytes C3 A9. A null caption prints as "Error" and a null text as empty.
        EXPECT_EQ(MessageBoxA(nullptr, c.text, c.caption, c.type), IDOK);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
    }
}

TEST(MessageBox, WithoutADisplayItGoesToStderr) {
    // With the SDL driver, DISPLAY and WAYLAND_DISPLAY all given std::nullopt, no display is named
    // at all.
    ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "caption: text\n");
}

// A fatal error is one line on stderr whether or not a box shows it.
TEST(MessageBox, AFatalErrorIsOneLineOnStderr) {
    ScopedEnv driver("SDL_VIDEODRIVER", std::string("offscreen"));
    testing::internal::CaptureStderr();
    Platform::ShowFatalError("No display: DISPLAY is not set.", "2D Game Message");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "2D Game Message: No display: DISPLAY is not set.\n");
}

TEST(MessageBox, UnderTheOffscreenVideoDriverItGoesToStderr) {
    ScopedEnv driver("SDL_VIDEODRIVER", std::string("offscreen"));
    // The test is skipped where SDL cannot start the offscreen driver, since it is about a running
    // driver.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    {
        // The running driver counts, whatever the variable says now.
        ScopedEnv other("SDL_VIDEODRIVER", std::string("x11"));
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_ICONERROR), IDOK);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "caption: text\n");
    }
    // Balances the SDL_InitSubSystem call above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
