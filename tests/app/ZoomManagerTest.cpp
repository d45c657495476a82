/*
 * Checks the zoom manager's mapping between window pixels, the back render target and game
 * coordinates against hand-worked numbers. Each parameterised case builds a manager through
 * SetUpWindow and may swap in screen rectangles. It then sets a zoom and calls UpdateMapping
 * before reading the current view, the source, destination and viewport records, and both point
 * mappings. The remaining tests cover sizes that must be ignored, ViewRect::FitAspect on its own,
 * clamping of zoom and centre, and the lock that ApplyViewRects releases.
 */
#include "app/win32/WinZoomManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>

#include "app/ViewRect.h"

namespace {

using Engine::ViewRect;
using Engine::ViewRects;

// Expected values below are rounded to two decimals, so every comparison allows 0.01; for example
// the exact 1365.333 is written 1365.33 and 56.889 is written 56.89.
constexpr double kTolerance = 0.01;

// Compares all four fields within kTolerance and tags each failure with `what`, so the message
// names the rectangle that was off.
void ExpectRect(const ViewRect& actual, const ViewRect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

// The window set-up's order of calls.
void SetUpWindow(Engine::WinZoomManager& zoom, int width, int height, bool fullScreen) {
    zoom.SetGameArea(1024, 768);
    zoom.SetViewCentre(512.0f, 384.0f);
    // Zoom 0 selects the zoomed-out rectangle and 1 the zoomed-in one, as ZoomClampsToZeroAndOne
    // shows.
    zoom.SetZoom(0.0);
    zoom.SetWindowSize(width, height, fullScreen);
    zoom.ResetView();
}

// One point mapping: feeding (inX, inY) in must give (outX, outY).
struct Probe {
    float inX, inY;
    float outX, outY;
};

struct MappingCase {
    const char* name;
    int windowWidth, windowHeight;
    bool fullScreen;
    std::optional<ViewRects> screenView;  // a screen's own rectangles, else the defaults
    double zoom;
    ViewRect view;         // G
    ViewRect source;       // S
    ViewRect destination;  // E, or D when nothing is cut
    Probe windowToGame;
    Probe gameToWindow;  // into back-render-target units
};

// Lets gtest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const MappingCase& c, std::ostream* out) {
    *out << c.name;
}

class ZoomMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ZoomMappingTest, MapsViewsAndPoints) {
    const MappingCase& c = GetParam();
    Engine::WinZoomManager zoom;
    SetUpWindow(zoom, c.windowWidth, c.windowHeight, c.fullScreen);
    // Cases without screen rectangles keep the ones SetUpWindow left in place.
    if (c.screenView) zoom.ApplyViewRects(*c.screenView);
    zoom.SetZoom(c.zoom);
    // The getters below are read only after UpdateMapping has turned the zoom, the view rectangles
    // and the window size into the records.
    zoom.UpdateMapping();

    ExpectRect(zoom.GetCurrentView(), c.view, "view");
    ExpectRect(zoom.GetViewRecord(), c.source, "source");
    ExpectRect(zoom.GetDisplayRecord(), c.destination, "destination");
    // The viewport record is expected to equal the destination in every case.
    ExpectRect(zoom.GetSecondViewRecord(), c.destination, "viewport");

    zoom.SetPointerWindowPosition(c.windowToGame.inX, c.windowToGame.inY);
    EXPECT_NEAR(zoom.GetPointerGamePosition().x, c.windowToGame.outX, kTolerance);
    EXPECT_NEAR(zoom.GetPointerGamePosition().y, c.windowToGame.outY, kTolerance);
    // The window position is stored as given, so it compares exactly rather than within the
    // tolerance.
    EXPECT_EQ(zoom.GetPointerWindowPosition().x, c.windowToGame.inX);

    const Engine::Vector2 back = zoom.GameToWindow(c.gameToWindow.inX, c.gameToWindow.inY);
    EXPECT_NEAR(back.x, c.gameToWindow.outX, kTolerance);
    EXPECT_NEAR(back.y, c.gameToWindow.outY, kTolerance);
}

// The zoomed-out rectangle reaches 128 units past the left and right of the 1024 by 768 game area
// and 96 past the top and bottom, so any zoom below 1 shows more than the game and forces a cut.
ViewRects CutView() {
    ViewRects rects;
    rects.zoomedIn = ViewRect(0, 0, 1024, 768);
    rects.zoomedOut = ViewRect(-128, -96, 1280, 960);
    return rects;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ZoomMappingTest,
    ::testing::Values(
        MappingCase{"Windowed1024x768IsIdentity", 1024, 768, false, std::nullopt, 0.0,
                    ViewRect(0, 0, 1024, 768), ViewRect(0, 0, 1024, 768), ViewRect(0, 0, 1024, 768),
                    Probe{100, 200, 100, 200}, Probe{100, 200, 100, 200}},
        // Widened to 16:9 and cut back to the game area: bars of 240 pixels.
        MappingCase{"FullScreen1920x1080", 1920, 1080, true, std::nullopt, 0.0,
                    ViewRect(-170.67, 0, 1365.33, 768), ViewRect(0, 0, 1024, 768),
                    ViewRect(240, 0, 1440, 1080), Probe{240, 540, 0, 384},
                    // Game units of the back render target, not window pixels.
                    Probe{512, 384, 512, 384}},
        // Narrowed to 5:4: the sides of the game are not shown.
        MappingCase{"Windowed1280x1024", 1280, 1024, false, std::nullopt, 0.0,
                    ViewRect(32, 0, 960, 768), ViewRect(32, 0, 960, 768),
                    ViewRect(0, 0, 1280, 1024), Probe{0, 1024, 32, 768}, Probe{512, 384, 512, 384}},
        // Widened to 5:4: bars of 32 pixels above and below.
        MappingCase{"FullScreen1280x1024", 1280, 1024, true, std::nullopt, 0.0,
                    ViewRect(0, -25.6, 1024, 819.2), ViewRect(0, 0, 1024, 768),
                    ViewRect(0, 32, 1280, 960), Probe{640, 32, 512, 0}, Probe{0, 768, 0, 768}},
        // Half way between a view larger than the game area and the game area:
        // the source is cut to the game and the destination in proportion.
        MappingCase{"ZoomedViewWithCut", 1024, 768, false, CutView(), 0.5,
                    ViewRect(-64, -48, 1152, 864), ViewRect(0, 0, 1024, 768),
                    ViewRect(56.89, 42.67, 910.22, 682.67), Probe{56.89f, 42.67f, 0, 0},
                    Probe{1024, 768, 1024, 768}},
        MappingCase{"ZoomedAllTheWayIn", 1024, 768, false, CutView(), 1.0,
                    ViewRect(0, 0, 1024, 768), ViewRect(0, 0, 1024, 768), ViewRect(0, 0, 1024, 768),
                    Probe{512, 384, 512, 384}, Probe{10, 20, 10, 20}}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

// Every field must be a finite number, neither NaN nor infinity.
bool IsFiniteRect(const ViewRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

TEST(ZoomManagerTest, SizesOfZeroOrLessAreIgnored) {
    Engine::WinZoomManager fresh;
    fresh.UpdateMapping();  // nothing set yet
    EXPECT_TRUE(IsFiniteRect(fresh.GetCurrentView()));
    EXPECT_TRUE(IsFiniteRect(fresh.GetDisplayRecord()));

    // Each call on this manager from here on passes a size or rectangle of zero or less. Each is
    // expected to leave the state SetUpWindow made, so the mapping stays the 1024 by 768 identity.
    Engine::WinZoomManager zoom;
    SetUpWindow(zoom, 1024, 768, false);
    zoom.SetWindowSize(0, 0, true);  // minimised
    zoom.SetWindowSize(-5, 100, true);
    zoom.SetGameArea(0, 768);
    ViewRects flat;
    flat.zoomedIn = ViewRect(0, 0, 1024, 0);
    flat.zoomedOut = ViewRect(0, 0, 0, 768);
    zoom.ApplyViewRects(flat);
    zoom.ApplyViewRects(ViewRects());  // a screen that filled in nothing
    zoom.UpdateMapping();

    // The full-screen flag arrived only with refused sizes, so it stays off.
    EXPECT_FALSE(zoom.IsFullScreen());
    ExpectRect(zoom.GetCurrentView(), ViewRect(0, 0, 1024, 768), "view");
    ExpectRect(zoom.GetDisplayRecord(), ViewRect(0, 0, 1024, 768), "display");
    const Engine::Vector2 game = zoom.WindowToGame(100, 200);
    EXPECT_FLOAT_EQ(game.x, 100.0f);
    EXPECT_FLOAT_EQ(game.y, 200.0f);
    // The identity mapping also shows as a view-matrix scale of exactly 1 on both axes.
    const Engine::Vector2 scale = zoom.GetViewMatrix().GetScale();
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
    EXPECT_FLOAT_EQ(scale.y, 1.0f);
}

// Target aspect, whether to widen (grow one side) or narrow (shrink the other), and the rectangle
// expected from the 1024 by 768 start.
struct FitCase {
    float aspect;
    bool widen;
    ViewRect expected;
};

class FitAspectTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitAspectTest, KeepsTheCentre) {
    ViewRect rect(0, 0, 1024, 768);  // aspect 1.3333
    // The centre (512, 384) is kept: widening to 1.35 makes the width 768 x 1.35 = 1036.8 and x =
    // 512 - 518.4 = -6.4.
    ViewRect::FitAspect(rect, GetParam().aspect, GetParam().widen);
    ExpectRect(rect, GetParam().expected, "fitted");
}

// Aspects 1.34 and 1.33 lie within 0.01 of 1024/768 = 1.3333 and leave the rectangle alone, while
// 1.35 lies 0.0167 away and changes it. Narrowing to 1.35 gives height 1024/1.35 = 758.52 at y
// 4.74. Widening to 1.3 gives height 787.69 at y -9.85. Aspects of zero or less leave it
// unchanged.
INSTANTIATE_TEST_SUITE_P(Tolerance, FitAspectTest,
                         ::testing::Values(FitCase{1.34f, true,
                                                   ViewRect(0, 0, 1024, 768)},  // within 0.01
                                           FitCase{1.33f, false, ViewRect(0, 0, 1024, 768)},
                                           FitCase{1.35f, true, ViewRect(-6.4, 0, 1036.8, 768)},
                                           FitCase{1.35f, false, ViewRect(0, 4.74, 1024, 758.52)},
                                           FitCase{1.3f, true, ViewRect(0, -9.85, 1024, 787.69)},
                                           FitCase{1.3f, false, ViewRect(12.8, 0, 998.4, 768)},
                                           FitCase{0.0f, true, ViewRect(0, 0, 1024, 768)},
                                           FitCase{-2.0f, false, ViewRect(0, 0, 1024, 768)}));

TEST(ZoomManagerTest, FitAspectLeavesAFlatRectangleAlone) {
    // A zero height has no aspect to fit, so every field must come back as it went in.
    ViewRect flat(5, 6, 100, 0);
    ViewRect::FitAspect(flat, 1.5f, true);
    ExpectRect(flat, ViewRect(5, 6, 100, 0), "flat");
}

// The zoomed-in view is the centred 512 by 384 half-size view of the game area, and the zoomed-out
// view is all of it.
class ZoomControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpWindow(zoom, 1024, 768, false);
        ViewRects rects;
        rects.zoomedIn = ViewRect(256, 192, 512, 384);
        rects.zoomedOut = ViewRect(0, 0, 1024, 768);
        zoom.ApplyViewRects(rects);
    }
    Engine::WinZoomManager zoom;
};

TEST_F(ZoomControlTest, ZoomClampsToZeroAndOne) {
    zoom.SetZoom(2.0);
    // A zoom above 1 is stored as 1, so the view becomes exactly the zoomed-in rectangle.
    EXPECT_EQ(zoom.GetZoom(), 1.0);
    zoom.UpdateMapping();
    ExpectRect(zoom.GetCurrentView(), ViewRect(256, 192, 512, 384), "zoomed in");
    zoom.SetZoom(-1.0);
    EXPECT_EQ(zoom.GetZoom(), 0.0);
    zoom.UpdateMapping();
    ExpectRect(zoom.GetCurrentView(), ViewRect(0, 0, 1024, 768), "zoomed out");
}

TEST_F(ZoomControlTest, CentreStaysInsideThePanLimits) {
    zoom.SetZoom(1.0);
    zoom.SetViewCentre(900.0f, -50.0f);
    // A 512 by 384 view inside the 1024 by 768 limits can centre only on x 256..768 and y
    // 192..576, so 900 becomes 768 and -50 becomes 192.
    EXPECT_EQ(zoom.GetViewCentre().x, 768.0f);
    EXPECT_EQ(zoom.GetViewCentre().y, 192.0f);
    // A view as wide as the limits stays in their middle whatever is asked.
    zoom.SetZoom(0.0);
    zoom.SetViewCentre(10.0f, 10.0f);
    EXPECT_EQ(zoom.GetViewCentre().x, 512.0f);
    EXPECT_EQ(zoom.GetViewCentre().y, 384.0f);
}

TEST_F(ZoomControlTest, LockHoldsZoomAndCentreUntilViewsAreApplied) {
    zoom.SetLocked(true);
    zoom.SetZoom(1.0);
    zoom.SetViewCentre(300.0f, 300.0f);
    // While locked, both setters are ignored: zoom stays 0 and the centre stays where SetUpWindow
    // put it.
    EXPECT_EQ(zoom.GetZoom(), 0.0);
    EXPECT_EQ(zoom.GetViewCentre().x, 512.0f);
    // Applying any rectangles, here the defaults, releases the lock so the zoom can change again.
    zoom.ApplyViewRects(zoom.GetDefaultViewRects());
    EXPECT_FALSE(zoom.IsLocked());
    zoom.SetZoom(0.5);
    EXPECT_EQ(zoom.GetZoom(), 0.5);
}

TEST(ZoomManagerTest, EqualViewsMakeZoomChangeNothing) {
    Engine::WinZoomManager zoom;
    SetUpWindow(zoom, 1920, 1080, true);  // full screen fits both views alike
    zoom.SetZoom(0.7);
    zoom.UpdateMapping();
    // With the default rectangles both ends of the zoom are the same view, so zoom 0.7 still gives
    // the widened full-screen view of the 1920 by 1080 case.
    ExpectRect(zoom.GetCurrentView(), ViewRect(-170.67, 0, 1365.33, 768), "view");
}

}  // namespace
