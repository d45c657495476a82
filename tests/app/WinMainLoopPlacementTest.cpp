// Where the main window goes and in which mode it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "WinMainLoopTestSupport.h"

namespace {

using Engine::WinMainLoop;
using namespace MainLoopTest;

// Each case gives a work area, a window size and a stored position. With -1 for x, both axes are
// centred: the free width is split evenly and 0.382 of the free height goes above. Any other
// position is clamped to 4 pixels inside the work area. Worked: the right limit is 1920 - 4 - 1030
// = 886, the bottom limit is 1040 - 4 - 800 = 236, and the top limit is 40 + 4 = 44.
TEST(WinMainLoopPlacement, PlacesTheWindowInsideTheWorkArea) {
    struct Case {
        const char* what;
        RECT work;
        int width;
        int height;
        int preferredX;
        int preferredY;
        int x;
        int y;
    };
    // A panel takes the top 40 pixels of a 1920 x 1080 desktop, so the free area runs from y 40 to
    // y 1040.
    const RECT panelOnTop{0, 40, 1920, 1040};
    // In the side-panel case the free width is 1280 - 1030 = 250, halved to 125 and placed at 225.
    // The free height is 224, and 224 × 0.382 = 85.568 truncates to 85. The centred oversize case
    // is not clamped: its -40 lies right of the -85 that the right-edge limit would give.
    const std::vector<Case> cases = {
        // Free height 200: 0.382 of it is 76.4, truncated.
        {"centred", panelOnTop, 1030, 800, -1, -1, 445, 116},
        {"only x says centred", panelOnTop, 1030, 800, -1, 300, 445, 116},
        {"odd free width halves toward zero", {0, 0, 1031, 900}, 1030, 800, -1, -1, 0, 38},
        {"centred in a work area right of a side panel",
         {100, 0, 1380, 1024},
         1030,
         800,
         -1,
         -1,
         225,
         85},
        {"stored position kept", panelOnTop, 1030, 800, 100, 200, 100, 200},
        {"left of and above the work area", panelOnTop, 1030, 800, -500, -500, 4, 44},
        {"just inside the left and top", panelOnTop, 1030, 800, 4, 44, 4, 44},
        {"past the right and bottom", panelOnTop, 1030, 800, 1000, 300, 886, 236},
        {"ending exactly 4 pixels inside", panelOnTop, 1030, 800, 886, 236, 886, 236},
        {"far outside, large", panelOnTop, 1030, 800, INT_MAX, INT_MAX, 886, 236},
        {"far outside, small", panelOnTop, 1030, 800, INT_MIN, INT_MIN, 4, 44},
        // Larger than the work area: the right and bottom rule wins.
        {"oversize, stored", panelOnTop, 2000, 1200, 100, 100, -84, -164},
        {"oversize, centred, halved toward zero", panelOnTop, 2001, 1200, -1, -1, -40, -36},
    };
    for (const Case& c : cases) {
        const WinMainLoop::Placement place =
            WinMainLoop::PlaceWindow(c.work, c.width, c.height, c.preferredX, c.preferredY);
        EXPECT_EQ(place.x, c.x) << c.what;
        EXPECT_EQ(place.y, c.y) << c.what;
        // Width and height come back as given, even when the window is larger than the work area;
        // placement only moves the window.
        EXPECT_EQ(place.width, c.width) << c.what;
        EXPECT_EQ(place.height, c.height) << c.what;
    }
}

// The bitmap is scaled by the smaller of the two client-to-bitmap ratios and then centred. Worked:
// 1080 / 768 = 1.40625 turns 1024 wide into 1440, and the remaining 480 is split as 240 on each
// side. An empty client gives an empty rectangle, and an empty bitmap fills the whole client.
TEST(WinMainLoopPlacement, SnapshotIsLetterboxedIntoTheClientArea) {
    struct Case {
        int clientWidth, clientHeight, bitmapWidth, bitmapHeight;
        RECT expected;
    };
    const std::vector<Case> cases = {
        {1920, 1080, 1024, 768, {240, 0, 1680, 1080}},  // bars left and right
        {1024, 1024, 1024, 768, {0, 128, 1024, 896}},   // bars above and below
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},
        {0, 0, 1024, 768, {0, 0, 0, 0}},  // minimised
        {800, 600, 0, 0, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        const RECT r =
            WinMainLoop::SnapshotRect(c.clientWidth, c.clientHeight, c.bitmapWidth, c.bitmapHeight);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

// These helpers read back the real window the loop created, so the checks see what the system made
// of the loop's placement and style.
class WinMainLoopStart : public LoopFixture {
protected:
    // GetWindowRect gives the outer rectangle in screen coordinates with the frame included, which
    // is why windowed sizes are compared with the framed dimensions.
    RECT WindowRect() {
        RECT rect{};
        GetWindowRect(loop_->GetWindowHandle(), &rect);
        return rect;
    }
    bool HasCaption() {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(loop_->GetWindowHandle(), GWL_STYLE));
        // WS_CAPTION is two style bits, border and dialog frame, so both must be set for the
        // window to count as having a caption.
        return (style & WS_CAPTION) == WS_CAPTION;
    }
};

// A stored "ScreenMode" beats the application's preference, and any readable non-zero number means
// full screen. Unreadable text falls back to the preference. A 1024 x 768 desktop forces full
// screen over both.
TEST_F(WinMainLoopStart, ModeFromTheStoredSettingTheApplicationAndTheDesktop) {
    struct Case {
        const char* what;
        const char* stored;  // null: no setting
        bool prefersFullscreen;
        bool smallDesktop;  // 1024 x 768: full screen is forced
        bool fullscreen;
    };
    const std::vector<Case> cases = {
        {"nothing stored, prefers full screen", nullptr, true, false, true},
        {"nothing stored, prefers a window", nullptr, false, false, false},
        {"stored windowed wins over the preference", "0", true, false, false},
        {"stored full screen wins over the preference", "1", false, false, true},
        {"any other number is full screen", "7", false, false, true},
        {"an unreadable setting counts as none", "window", false, false, false},
        {"forced: stored windowed", "0", false, true, true},
        {"forced: nothing stored, prefers a window", nullptr, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is kept free of the one before by pumping after the desktop change and by
        // starting from fresh settings, an empty log and no recorded modes.
        SetDesktop(c.smallDesktop ? MakeDesktop(1024, 768, RECT{0, 0, 1024, 768})
                                  : MakeDesktop(kDesktopWidth, kDesktopHeight, kWorkArea));
        PumpMessages();
        FreshSettings();
        if (c.stored) settings_->SetString("ScreenMode", c.stored);
        app_->prefersFullscreen = c.prefersFullscreen;
        app_->Clear();
        // The recorded modes are cleared so that the last one belongs to this case's window.
        renderer_->modes.clear();
        NewLoop();

        loop_->CreateMainWindow();
        EXPECT_EQ(loop_->IsFullscreen(), c.fullscreen);
        EXPECT_EQ(HasCaption(), !c.fullscreen);
        EXPECT_TRUE(app_->Logged(Flag("windowed possible", !c.smallDesktop)));
        EXPECT_TRUE(app_->Logged("fullscreen permitted 1"));
        EXPECT_TRUE(app_->Logged(Flag("fullscreen chosen", c.fullscreen)));
        ASSERT_FALSE(renderer_->modes.empty());
        const SpyRenderer::Mode mode = renderer_->modes.back();
        EXPECT_EQ(mode.fullscreen, c.fullscreen);
        // A window always runs the game at 1024 x 768, while full screen takes the desktop's size.
        EXPECT_EQ(mode.width, c.fullscreen ? (c.smallDesktop ? 1024 : kDesktopWidth) : 1024);
        EXPECT_EQ(mode.height, c.fullscreen ? (c.smallDesktop ? 768 : kDesktopHeight) : 768);
        const RECT rect = WindowRect();
        if (c.fullscreen) {
            EXPECT_EQ(rect.left, 0);
            EXPECT_EQ(rect.top, 0);
            EXPECT_EQ(rect.right, c.smallDesktop ? 1024 : kDesktopWidth);
        } else {
            // Only the framed size is checked here; where the window lands is covered by the
            // placement tests.
            EXPECT_EQ(rect.right - rect.left, kFramedWidth);
            EXPECT_EQ(rect.bottom - rect.top, kFramedHeight);
        }
        // The window is destroyed and messages pumped so the next case creates its window with
        // nothing left over from this one.
        loop_->DestroyMainWindow();
        PumpMessages();
    }
}

// By these cases, a window is allowed only when the desktop is larger than 1024 x 768 in both
// directions and the framed window (1030 x 797) is less than the work area's right and bottom
// coordinates. The far-right case passes with a work area only 920 wide because its right edge is
// at 1920.
TEST_F(WinMainLoopStart, FullScreenIsForcedUnlessTheFramedGameFitsAStrictlyLargerDesktop) {
    struct Case {
        const char* what;
        int desktopWidth;
        int desktopHeight;
        RECT work;
        bool forced;
    };
    const std::vector<Case> cases = {
        {"large desktop", 1920, 1080, kWorkArea, false},
        // The work area alone would allow a window here.
        {"desktop exactly the game's width", 1024, 1080, RECT{0, 0, 1920, 1080}, true},
        {"desktop exactly the game's height", 1920, 768, RECT{0, 0, 1920, 1080}, true},
        {"desktop one pixel larger each way", 1025, 769, RECT{0, 0, 1920, 1080}, false},
        {"framed height equals the work area's bottom", 1920, 1080, RECT{0, 0, 1920, 797}, true},
        {"one pixel more", 1920, 1080, RECT{0, 0, 1920, 798}, false},
        {"framed width equals the work area's right", 1030, 1080, RECT{0, 0, 1030, 1080}, true},
        {"one pixel more wide", 1031, 1080, RECT{0, 0, 1031, 1080}, false},
        // The right coordinate, not the width, is compared.
        {"narrow work area far right", 1920, 1080, RECT{1000, 0, 1920, 1080}, false},
    };
    // Windowed is preferred, so full screen in any case here can only come from forcing.
    app_->prefersFullscreen = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDesktop(MakeDesktop(c.desktopWidth, c.desktopHeight, c.work));
        PumpMessages();
        FreshSettings();
        app_->Clear();
        NewLoop();
        loop_->CreateMainWindow();
        // The forced flag and the mode actually chosen must agree in every case.
        EXPECT_EQ(loop_->MustRunFullscreen(), c.forced);
        EXPECT_EQ(loop_->IsFullscreen(), c.forced);
        EXPECT_TRUE(app_->Logged(Flag("windowed possible", !c.forced)));
        loop_->DestroyMainWindow();
        PumpMessages();
    }
}

// kWorkArea runs from y 40 to y 1040, so the clamp limits are 4 and 44 at the top left and 886 and
// 1040 - 4 - 797 at the bottom right. The -1 case is centred whatever y says: 890 / 2 = 445
// across, and 203 × 0.382 = 77.5 truncates to 77, plus 40 gives 117.
TEST_F(WinMainLoopStart, StoredPositionIsClampedAndComesBackUnchanged) {
    struct Case {
        int storedX, storedY;
        int x, y;
    };
    const std::vector<Case> cases = {
        {200, 150, 200, 150},
        {-1, 300, 445, 117},
        {INT_MAX, INT_MIN, 1920 - 4 - kFramedWidth, 44},
        {-100000, 100000, 4, 1040 - 4 - kFramedHeight},
    };
    app_->prefersFullscreen = false;
    for (const Case& c : cases) {
        // Windowed mode is stored so that the stored position is used for the window.
        settings_->SetInt("ScreenMode", 0);
        settings_->SetInt("PreferredX", c.storedX);
        settings_->SetInt("PreferredY", c.storedY);
        NewLoop();
        loop_->CreateMainWindow();
        // The window events queued during creation are handled before the rectangle is read.
        loop_->DrainQueuedWindowEvents(false);
        const RECT rect = WindowRect();
        EXPECT_EQ(rect.left, c.x);
        EXPECT_EQ(rect.top, c.y);
        loop_->DestroyMainWindow();
        PumpMessages();
        // What is written back puts the window in the same place next time,
        // even with the panel above the work area.
        int x = 0;
        int y = 0;
        settings_->GetInt("PreferredX", &x, 0);
        settings_->GetInt("PreferredY", &y, 0);
        // Feeding the written values back through the placement reproduces the same position, so
        // what was saved restores the window where it was.
        EXPECT_EQ(WinMainLoop::PlaceWindow(kWorkArea, kFramedWidth, kFramedHeight, x, y).x, c.x);
        EXPECT_EQ(WinMainLoop::PlaceWindow(kWorkArea, kFramedWidth, kFramedHeight, x, y).y, c.y);
    }
}

TEST_F(WinMainLoopStart, SetUpOrder) {
    app_->prefersFullscreen = false;
    // The start hook runs inside CreateMainWindow, so its checks see the state at that moment
    // rather than after creation returns.
    app_->onStart = [this] {
        // The window and the device exist when the application starts.
        EXPECT_NE(loop_->GetWindowHandle(), nullptr);
        EXPECT_EQ(renderer_->deviceAttempts, 1);
        EXPECT_EQ(renderer_->deviceWindow, loop_->GetWindowHandle());
    };
    loop_->CreateMainWindow();
    const Log expected = {"windowed possible 1",
                          "fullscreen permitted 1",
                          "fullscreen chosen 0",
                          "mount",
                          "active 1",
                          "window created",
                          "start"};
    // Activation reports may repeat; the order of the first of each holds.
    Log firsts;
    for (const auto& entry : app_->log)
        if (std::find(firsts.begin(), firsts.end(), entry) == firsts.end()) firsts.push_back(entry);
    EXPECT_EQ(firsts, expected);
    EXPECT_TRUE(renderer_->vsync);
    auto services = std::dynamic_pointer_cast<Engine::WinServices>(locator_.GetOSServices());
    // The window handle given to the OS services is the loop's window.
    EXPECT_EQ(services->GetWindowHandle(), loop_->GetWindowHandle());
    EXPECT_EQ(GetActiveWindow(), loop_->GetWindowHandle());
    // The zoom mapping shows the game area in the window.
    EXPECT_EQ(zoom_->GetDisplayRecord().width, 1024);
    EXPECT_EQ(zoom_->GetDisplayRecord().height, 768);
    ASSERT_FALSE(input_->GetListeners().empty());
}

// The first renderer fails to make a device, so the loop asks the fallback for replacements in
// turn. The d3d8 spy fails as well, since the null one is tried next, and the application starts
// on the null renderer. Each renderer is tried exactly once.
TEST_F(WinMainLoopStart, DeviceFailureFallsBackBeforeTheApplicationStarts) {
    auto direct3D8 = std::make_shared<SpyRenderer>("d3d8", true);
    auto null = std::make_shared<SpyRenderer>("null");
    std::vector<std::shared_ptr<SpyRenderer>> chain = {direct3D8, null};
    renderer_->deviceFails = true;
    // Each call hands out the next spy and installs it in the locator, so the start hook's
    // GetRenderer sees it. An empty chain yields nullptr.
    loop_->SetRendererFallback([&]() -> std::shared_ptr<Engine::Renderer> {
        if (chain.empty()) return nullptr;
        auto next = chain.front();
        chain.erase(chain.begin());
        locator_.SetRenderer(next);
        return next;
    });
    std::string startedWith;
    app_->onStart = [&] {
        startedWith = std::static_pointer_cast<SpyRenderer>(locator_.GetRenderer())->name;
    };
    loop_->CreateMainWindow();
    EXPECT_EQ(renderer_->deviceAttempts, 1);
    EXPECT_EQ(direct3D8->deviceAttempts, 1);
    EXPECT_EQ(null->deviceAttempts, 1);
    EXPECT_EQ(startedWith, "null");
    // The replacement is the one set up for the window.
    EXPECT_TRUE(null->vsync);
    EXPECT_FALSE(null->modes.empty());
    // The renderer that failed was never given a display mode.
    EXPECT_TRUE(renderer_->modes.empty());
}

// Calling DestroyMainWindow without CreateMainWindow leaves the stored settings as they were and
// writes no settings file.
TEST_F(WinMainLoopStart, WithoutASetUpNothingIsWrittenBack) {
    settings_->SetInt("ScreenMode", 0);
    settings_->SetInt("PreferredX", 123);
    loop_->DestroyMainWindow();
    int mode = -1;
    int x = -1;
    settings_->GetInt("ScreenMode", &mode, -1);
    settings_->GetInt("PreferredX", &x, -1);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(x, 123);
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "globalcfg.xml"));
}

}  // namespace
