/*
 * Tests the services object the engine asks for platform facts: the language taken from pak files
 * in the current folder, the chosen language, environment values, the system locale name, the
 * clipboard, allocation that waits for group refreshes, the millisecond clock, message boxes, and
 * process and window facts. Each test builds its own services object and controls what it sees
 * through temporary folders, scoped environment variables or test hooks for the clock and desktop,
 * which it clears again. Some answers are worked out once and kept by the object, so a test needs
 * a new object to see a change.
 */
#include "app/win32/WinServices.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinTestSupport.h"
#include "platform/win32/WinClipboard.h"
#include "platform/win32/WinTime.h"
#include "platform/win32/WinWindow.h"

namespace {

using EngineTest::ScopedCurrentFolder;
using EngineTest::ScopedEnv;
using EngineTest::TempFolder;

struct PakCase {
    const char* name;
    std::vector<const char*> files;
    std::string language;
};

TEST(PakLanguage, IsTheFirstCodeThatIsNotEnglish) {
    // Files named Game_<code>.pak are looked at in name order; the code is the text after the last
    // underscore, en and eng are passed over, and the first other code wins, with "en" when none
    // is found.
    const PakCase cases[] = {
        {"no paks", {}, "en"},
        {"German beside English", {"Game_en.pak", "Game_eng.pak", "Game_de.pak"}, "de"},
        {"English only", {"Game_en.pak", "Game_eng.pak"}, "en"},
        // Nothing between "_" and ".": an empty code stops the listing and
        // falls back to "en".
        {"empty code", {"Game_.pak"}, "en"},
        {"empty code listed first", {"Game_.pak", "Game_fr.pak"}, "en"},
        {"last underscore counts", {"Game_pt_br.pak"}, "br"},
        {"codes are case-sensitive", {"Game_EN.pak"}, "EN"},
        {"other names ignored", {"Game_de.zip", "Other_fr.pak", "Game_en.pak"}, "en"},
        {"first in name order", {"Game_it.pak", "Game_es.pak"}, "es"},
    };
    for (const PakCase& c : cases) {
        TempFolder folder;
        for (const char* file : c.files) folder.Touch(file);
        // Each case gets a fresh folder as the current folder and a fresh services object, so no
        // earlier result is kept.
        ScopedCurrentFolder here(folder.Path());
        Engine::WinServices services;
        EXPECT_EQ(services.GetPakLanguage(), c.language) << c.name;
        // The language list holds just the pak language.
        EXPECT_EQ(services.GetLanguageList(), std::vector<std::string>{c.language}) << c.name;
    }
}

TEST(PakLanguage, IsFoundOnceAndKept) {
    TempFolder folder;
    folder.Touch("Game_en.pak");
    ScopedCurrentFolder here(folder.Path());
    Engine::WinServices services;
    EXPECT_EQ(services.GetPakLanguage(), "en");
    folder.Touch("Game_de.pak");
    // The language found first is kept, so the new German pak goes unseen by this object.
    EXPECT_EQ(services.GetPakLanguage(), "en");
    // A new object scans again and now finds "de", since "en" is passed over.
    EXPECT_EQ(Engine::WinServices().GetPakLanguage(), "de");
}

TEST(Language, IsEmptyUntilSet) {
    Engine::WinServices services;
    EXPECT_EQ(services.GetLanguage(), "");
    services.SetLanguage("fr");
    EXPECT_EQ(services.GetLanguage(), "fr");
}

struct EnvCase {
    const char* name;
    std::optional<std::string> value;
    bool found;
};

TEST(EnvironmentValue, ReturnsWholeValuesOfAnyLength) {
    // Lengths of 511, 512 and 5000+ characters all come back whole; an empty value and a missing
    // variable both count as not found.
    const EnvCase cases[] = {
        {"short", std::string("abc"), true},
        {"511 characters", std::string(511, 'a'), true},
        {"512 characters", std::string(512, 'b'), true},
        {"long", std::string(5000, 'c') + "end", true},
        {"empty", std::string(""), false},
        {"missing", std::nullopt, false},
    };
    Engine::WinServices services;
    for (const EnvCase& c : cases) {
        ScopedEnv variable("ENGINE_TEST_VALUE", c.value);
        // Starts as "stale" so the test proves the output is overwritten, and cleared when nothing
        // is found.
        std::string value = "stale";
        EXPECT_EQ(services.GetEnvironmentValue("ENGINE_TEST_VALUE", value), c.found) << c.name;
        EXPECT_EQ(value, c.found ? *c.value : "") << c.name;
    }
}

TEST(SystemLocale, IsNamedByTheEnvironmentWithoutChangingTheProcessLocale) {
    // Kept to check that asking for the locale name never changes the process locale.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    {
        ScopedEnv all("LC_ALL", std::string("C.UTF-8"));
        Engine::WinServices services;
        EXPECT_EQ(services.GetSystemLocaleName(), "C.UTF-8");
        // Kept: a later change of the environment is not seen.
        ScopedEnv other("LC_ALL", std::string("POSIX"));
        EXPECT_EQ(services.GetSystemLocaleName(), "C.UTF-8");
    }
    {
        ScopedEnv all("LC_ALL", std::string("xx_NOWHERE.UTF-8"));
        // A name the system cannot load gives "C".
        EXPECT_EQ(Engine::WinServices().GetSystemLocaleName(), "C");
    }
    {
        std::vector<std::unique_ptr<ScopedEnv>> cleared;
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE",
                                 "LC_MONETARY", "LC_MESSAGES", "LC_PAPER", "LC_NAME", "LC_ADDRESS",
                                 "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION", "LANG"})
            cleared.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
        EXPECT_EQ(Engine::WinServices().GetSystemLocaleName(), "C");
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

// Without a desktop the clipboard is the process's own.
TEST(ServicesClipboard, EightBitTextComesBackWide) {
    Engine::WinServices services;
    // The single byte 0xE9 comes back as U+00E9 in the wide text.
    ASSERT_TRUE(services.SetClipboardText("caf\xE9 au lait"));
    EXPECT_EQ(services.GetClipboardText(), L"caf\u00E9 au lait");
    ASSERT_TRUE(services.SetClipboardText(""));
    EXPECT_EQ(services.GetClipboardText(), L"");
}

TEST(ServicesClipboard, AClipboardHeldElsewhereGivesNothing) {
    Engine::WinServices services;
    ASSERT_TRUE(services.SetClipboardText("kept"));
    // Opening the clipboard here holds it, so the services can neither write nor read it until it
    // is closed.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(services.SetClipboardText("lost"));
    EXPECT_EQ(services.GetClipboardText(), L"");
    ASSERT_TRUE(CloseClipboard());
    // The text written before the clipboard was held is still there.
    EXPECT_EQ(services.GetClipboardText(), L"kept");
}

// Counts the waits instead of sleeping.
class CountingServices : public Engine::WinServices {
public:
    // Records each requested wait instead of sleeping, so the test runs without delay.
    void SleepMs(uint32_t milliseconds) override { sleeps.push_back(milliseconds); }
    std::vector<uint32_t> sleeps;
};

TEST(AllocateWhenIdle, WaitsWhileGroupsAreRefreshed) {
    CountingServices services;
    int questions = 0;
    // The query answers true for its first three calls and false on the fourth.
    services.SetGroupRefreshQuery([&questions] { return ++questions <= 3; });
    auto bytes = services.AllocateWhenIdle(64);
    ASSERT_NE(bytes, nullptr);
    bytes[63] = 1;
    // Three refreshes give three waits of 50 ms and four questions, the last of which lets the
    // allocation go ahead.
    EXPECT_EQ(services.sleeps, (std::vector<uint32_t>{50, 50, 50}));
    EXPECT_EQ(questions, 4);

    CountingServices unwired;
    // Without a query set, the allocation happens at once with no wait.
    EXPECT_NE(unwired.AllocateWhenIdle(1), nullptr);
    EXPECT_TRUE(unwired.sleeps.empty());
}

TEST(Clock, FollowsTheSystemMillisecondsAcrossTheWrap) {
    // The clock starts 16 below the 32-bit wrap.
    uint32_t now = 0xFFFFFFF0u;
    Platform::SetMillisecondClock([&now] { return now; });
    Engine::WinServices services;
    const uint32_t start = services.GetTickMs();
    now += 0x20;  // wraps
    // 0xFFFFFFF0 plus 0x20 wraps to 0x10, and unsigned subtraction still gives the 0x20 that
    // passed.
    EXPECT_EQ(services.GetTickMs(), 0x10u);
    EXPECT_EQ(services.GetTickMs() - start, 0x20u);
    Platform::SetMillisecondClock(nullptr);
    // Called as a pair; the test only checks that they return.
    services.BeginTimerPrecision();
    services.EndTimerPrecision();
}

TEST(MessageBox, CarriesTheGamesCaption) {
    ScopedEnv driver("SDL_VIDEODRIVER", std::string("offscreen"));
    Engine::WinServices services;
    testing::internal::CaptureStderr();
    services.ShowMessageBox("Saved.");
    // The services prefix the text with the game's caption.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "2D Game Message: Saved.\n");
}

TEST(ProcessFacts, DesktopModulePathAndProcess) {
    Engine::WinServices services;
    Platform::Desktop desktop;
    desktop.width = 1600;
    desktop.height = 900;
    // The desktop hook supplies the size; it is cleared right after.
    Platform::SetDesktopForTests(&desktop);
    EXPECT_EQ(services.GetDesktopWidth(), 1600);
    EXPECT_EQ(services.GetDesktopHeight(), 900);
    Platform::SetDesktopForTests(nullptr);
    const std::wstring path = services.GetModulePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), L'/');
    // The path is absolute and ends with the 9 characters of "app_tests".
    EXPECT_EQ(path.substr(path.size() - 9), L"app_tests");
    EXPECT_NE(services.GetProcessId(), 0u);
    EXPECT_FALSE(services.SkipsListedResourceGroups());
    // The window handle is null until one is set, then returns exactly the pointer given.
    EXPECT_EQ(services.GetWindowHandle(), nullptr);
    int window = 0;
    services.SetWindowHandle(&window);
    EXPECT_EQ(services.GetWindowHandle(), &window);
}

TEST(UnusedSlots, DoNothing) {
    Engine::WinServices services;
    services.UnusedText("ignored");
    // Neither value slot returns anything but 0, and the callback is never run.
    EXPECT_EQ(services.UnusedValue(), 0);
    EXPECT_EQ(services.UnusedValue2(), 0);
    bool called = false;
    services.UnusedCallback([&called] { called = true; });
    EXPECT_FALSE(called);
}

}  // namespace
