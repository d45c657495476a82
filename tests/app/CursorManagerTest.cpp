// The cursor manager's choice between the arrow, a system cursor, a cursor
// made from the game's image, the software cursor and none; the cursors it
// makes from images; the display count it drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SystemFakes.h"
#include "TestApplication.h"
#include "app/InputManager.h"
#include "app/win32/WinCursorManager.h"
#include "app/win32/WinZoomManager.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/ImageRes.h"
#include "graphics/ImageTexture.h"
#include "graphics/SpyRenderers.h"
#include "platform/win32/WinCursor.h"

namespace {

using Engine::WinCursorManager;

// A texture that reports itself uploaded and accepts any blank size but loads no file. PixelImage
// hands one out so the cursor code sees an image with a texture, and ImagesThatCannotBecomeCursors
// clears it to see the refusal.
class StubTexture : public Engine::ImageTexture {
public:
    bool IsUploaded() const override { return true; }
    bool Upload() override { return true; }
    bool CreateBlank(int, int) override { return true; }
    bool LoadCompressedFile(const std::string&, int, int) override { return false; }
    bool LoadDecodedFile(const std::string&, int, int) override { return false; }
};

// An image with a texture whose pixels a test sets.
class PixelImage : public Engine::Testing::TestImage {
public:
    // The pixel vector holds width × height copies of fill, so the decision table's size-0 image
    // holds no pixels. SetSize records the size that ReadPixels uses as its row stride.
    PixelImage(int width, int height, uint32_t fill)
        : pixels(static_cast<size_t>(width * height), fill) {
        SetSize(width, height);
    }
    std::shared_ptr<Engine::ImageTexture> GetTexture() override { return texture; }
    // Copies a w × h block from (x, y) into out row by row, reading each source row at stride
    // mWidth, and always reports success. The caller must ask only for pixels inside the image,
    // since the block is not clipped. A 3 × 1 image read with (0, 0, 3, 1) yields its three pixels
    // in order.
    bool ReadPixels(int x, int y, int w, int h, uint32_t* out) override {
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                out[row * w + col] = pixels[static_cast<size_t>((y + row) * mWidth + x + col)];
        return true;
    }
    std::vector<uint32_t> pixels;
    std::shared_ptr<Engine::ImageTexture> texture = std::make_shared<StubTexture>();
};

// The decision table sets both flags per row. An inactive window or suspended input expects the
// plain arrow, whatever cursor kind is set.
class CursorApplication : public EngineTest::TestApplication {
public:
    bool active = true;
    bool suspended = false;
    bool IsActive() override { return active; }
    bool IsInputSuspended() override { return suspended; }
};

// The point is ignored: inside alone decides whether the pointer counts as within the client area,
// as the pointer-outside row needs.
class PointerInput : public Engine::InputManager {
public:
    bool inside = true;
    bool IsPointInClient(const Engine::Vector2&) override { return inside; }
};

class CursorLocator : public EngineTest::TestLocator {
public:
    // Fills the protected slots of TestLocator, so later lookups through the locator scope find
    // this application and input manager. Each call replaces both.
    void Set(std::shared_ptr<Engine::IApplication> application,
             std::shared_ptr<Engine::InputManager> input) {
        mApplication = std::move(application);
        mInputManager = std::move(input);
    }
};

// The system cursor state, read without changing it.
HCURSOR CurrentCursor() {
    // SetCursor returns the cursor it replaces, so setting none for a moment reveals the current
    // one. The next line restores it, so the read leaves the state as it was.
    HCURSOR current = SetCursor(nullptr);
    SetCursor(current);
    return current;
}

// ShowCursor returns the display counter after its change, and Windows shows the cursor while that
// counter is zero or more. One step up and one step down leave the counter where it was and return
// its value, as in -3 → -2 → -3.
int DisplayCount() {
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}

// ShowCursor moves the counter by exactly one, so each loop steps toward count and stops on it.
// Going from 2 down to -3 takes five hiding steps.
void SetDisplayCount(int count) {
    int now = DisplayCount();
    while (now < count) now = ShowCursor(TRUE);
    while (now > count) now = ShowCursor(FALSE);
}

// True only when the handle yields a cursor image whose hot spot matches. The tests recognise the
// built-in pointing hand by (11, 4) and the open hand by (15, 10), not by comparing handles.
bool IsMadeCursor(HCURSOR cursor, int hotX, int hotY) {
    Platform::CursorImage image;
    return Platform::GetCursorImage(cursor, &image) && image.hotX == hotX && image.hotY == hotY;
}

class CursorManagerTest : public ::testing::Test {
protected:
    // Each test draws through the spy, so software cursor draws can be counted. It uses a 1024 ×
    // 768 game, puts the pointer at window position 100, 200 and gives the locator the zoom
    // manager. TearDown drops the renderer so no test leaves it installed.
    void SetUp() override {
        Engine::SetCurrentRenderer(spy);
        Engine::SetGameSize(1024, 768);
        zoom->SetPointerWindowPosition(100.0f, 200.0f);
        locator.SetZoomManager(zoom);
    }
    void TearDown() override { Engine::SetCurrentRenderer(nullptr); }

    // Input with the given mouse and touch screen; touch mode 1 makes touch
    // input active.
    std::shared_ptr<PointerInput> MakeInput(bool hasMouse, bool touchActive) {
        auto made = std::make_shared<PointerInput>();
        made->Initialise(made, hasMouse, false, false, touchActive);
        if (touchActive) made->SetTouchMode(1);
        return made;
    }

    // Counts recorded calls that begin with DrawImageWithOptions; rfind at position 0 is a prefix
    // test. The decision table expects one such call when the software cursor is drawn and none
    // otherwise.
    int SoftwareDraws() const {
        int count = 0;
        for (const std::string& call : spy->calls)
            count += call.rfind("DrawImageWithOptions", 0) == 0;
        return count;
    }

    std::shared_ptr<Engine::Testing::SpyRenderer> spy =
        std::make_shared<Engine::Testing::SpyRenderer>();
    std::shared_ptr<Engine::WinZoomManager> zoom = std::make_shared<Engine::WinZoomManager>();
    CursorLocator locator;
    // Declared after locator, so the scope is built once the locator exists and is destroyed
    // before it, since members are destroyed in reverse order.
    EngineTest::LocatorScope scope{&locator};
};

// kHelp is checked as the arrow, because kind 15 falls back to it. kNone expects no cursor handle
// at all, and kIcon expects a cursor built from the row's image. kHidden checks only that the
// display counter is below zero.
enum class Shown { kArrow, kIBeam, kHelp, kPointingHand, kOpenHand, kNone, kIcon, kHidden };

struct DecisionCase {
    const char* name;
    bool active;
    bool suspended;
    bool inside;
    bool hasMouse;
    bool touch;
    bool enabled;
    bool custom;
    // In the rows, kind 1 shows the pointing hand, 2 the open hand, 3 the I-beam, 11 no cursor and
    // 15 the arrow.
    int kind;
    int imageSize;  // 0: the kind has no image
    Shown expected;
    // Whether the manager reports the software cursor and draws it exactly once. Of these rows,
    // only the custom image too large for a system cursor does so.
    bool software;
};

// Columns: active, input suspended, pointer inside, has mouse, touch active,
// enabled, custom cursors, kind, image size (0: none), what shows, and
// whether the software cursor is drawn.
const DecisionCase kDecisions[] = {
    {"inactive window", false, false, true, true, false, true, true, 3, 0, Shown::kArrow, false},
    {"input suspended", true, true, true, true, false, true, true, 3, 0, Shown::kArrow, false},
    {"pointer outside", true, false, false, true, false, true, true, 0, 32, Shown::kArrow, false},
    {"touch-only machine", true, false, true, false, true, true, true, 0, 32, Shown::kHidden,
     false},
    {"touch with a mouse", true, false, true, true, true, true, true, 0, 48, Shown::kArrow, false},
    {"image that fits", true, false, true, true, false, true, true, 0, 32, Shown::kIcon, false},
    {"image too large", true, false, true, true, false, true, true, 0, 48, Shown::kHidden, true},
    {"built-in hand", true, false, true, true, false, true, true, 1, 0, Shown::kPointingHand,
     false},
    {"custom cursors off", true, false, true, true, false, true, false, 1, 32, Shown::kPointingHand,
     false},
    {"custom off, large image", true, false, true, true, false, true, false, 0, 48, Shown::kArrow,
     false},
    {"disabled", true, false, true, true, false, false, true, 0, 48, Shown::kHidden, false},
    {"I-beam", true, false, true, true, false, true, true, 3, 0, Shown::kIBeam, false},
    {"open hand", true, false, true, true, false, true, true, 2, 0, Shown::kOpenHand, false},
    {"no cursor kind", true, false, true, true, false, true, true, 11, 0, Shown::kNone, false},
    {"help falls back", true, false, true, true, false, true, true, 15, 0, Shown::kHelp, false},
};

TEST_F(CursorManagerTest, DecisionTable) {
    // Each row builds its own application, input and manager. The only state that passes between
    // rows is the system cursor and the display counter, which are reset below.
    for (const DecisionCase& c : kDecisions) {
        SCOPED_TRACE(c.name);
        auto application = std::make_shared<CursorApplication>();
        application->active = c.active;
        application->suspended = c.suspended;
        auto input = MakeInput(c.hasMouse, c.touch);
        input->inside = c.inside;
        locator.Set(application, input);
        // Start from the opposite of most outcomes: another cursor, hidden deep.
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        // -3 lies deeper than one ShowCursor(TRUE) can lift, since one step gives only -2. A row
        // that expects the cursor shown therefore proves the manager raised the counter all the
        // way to zero.
        SetDisplayCount(-3);

        // A size of 0 makes an empty image, which the guard below never hands to the manager.
        PixelImage image(c.imageSize, c.imageSize, 0xFF112233u);
        WinCursorManager manager;
        manager.CreateOsCursors();
        manager.SetEnabled(c.enabled);
        manager.SetUseCustomCursors(c.custom);
        if (c.imageSize > 0) {
            // If the image is refused, ASSERT_TRUE ends the whole test here, not just this row.
            ASSERT_TRUE(manager.SetCursorImage(c.kind, &image, nullptr));
        }
        manager.SetCursorKind(c.kind);
        manager.Tick(0.02f);
        // Cleared after the tick, so SoftwareDraws counts only what DrawCursor draws.
        spy->Clear();
        Engine::Graphics g;
        manager.DrawCursor(g);

        const HCURSOR current = CurrentCursor();
        // Follows the Windows rule: the cursor is displayed while the counter is zero or above.
        const bool shown = DisplayCount() >= 0;
        switch (c.expected) {
            case Shown::kArrow:
            case Shown::kHelp:
                EXPECT_EQ(current, LoadCursor(nullptr, IDC_ARROW));
                EXPECT_TRUE(shown);
                break;
            case Shown::kIBeam:
                EXPECT_EQ(current, LoadCursor(nullptr, IDC_IBEAM));
                EXPECT_TRUE(shown);
                break;
            case Shown::kPointingHand:
                EXPECT_TRUE(IsMadeCursor(current, 11, 4));
                EXPECT_TRUE(shown);
                break;
            case Shown::kOpenHand:
                EXPECT_TRUE(IsMadeCursor(current, 15, 10));
                EXPECT_TRUE(shown);
                break;
            case Shown::kNone:
                EXPECT_EQ(current, nullptr);
                break;
            case Shown::kIcon: {
                Platform::CursorImage made;
                ASSERT_TRUE(Platform::GetCursorImage(current, &made));
                // A first pixel equal to the fill shows the cursor was made from this row's image
                // rather than from a built-in one.
                EXPECT_EQ(made.pixels[0], 0xFF112233u);
                EXPECT_TRUE(shown);
                break;
            }
            case Shown::kHidden:
                EXPECT_FALSE(shown);
                break;
        }
        // The report and the draw count must both agree with the row. A manager that draws without
        // reporting, or reports without drawing, fails.
        EXPECT_EQ(manager.IsSoftwareCursorShown(), c.software);
        EXPECT_EQ(SoftwareDraws(), c.software ? 1 : 0);
        // The display count settles rather than growing every frame.
        EXPECT_GE(DisplayCount(), -1);
        EXPECT_LE(DisplayCount(), 0);
    }
}

// Kind 1 first shows a cursor made from the 32 × 32 image, recognised by its first pixel. One tick
// after custom cursors are turned off, the same kind shows the built-in pointing hand, found by
// its (11, 4) hot spot.
TEST_F(CursorManagerTest, TurningCustomCursorsOffShowsTheSystemCursorAtOnce) {
    locator.Set(std::make_shared<CursorApplication>(), MakeInput(true, false));
    PixelImage hand(32, 32, 0xFF445566u);
    WinCursorManager manager;
    manager.CreateOsCursors();
    manager.SetCursorImagePlain(1, &hand);
    manager.SetCursorKind(1);
    manager.Tick(0.02f);
    Platform::CursorImage made;
    ASSERT_TRUE(Platform::GetCursorImage(CurrentCursor(), &made));
    EXPECT_EQ(made.pixels[0], 0xFF445566u);

    manager.SetUseCustomCursors(false);
    manager.Tick(0.02f);
    EXPECT_TRUE(IsMadeCursor(CurrentCursor(), 11, 4));
    EXPECT_FALSE(manager.UsesCustomCursors());
}

TEST_F(CursorManagerTest, MadeCursorsKeepPixelsAboveAlpha60) {
    WinCursorManager manager;
    PixelImage image(3, 1, 0);
    image.pixels = {0x3CFF0000u, 0x3D00FF00u, 0xFF0000FFu};
    // The handle comes straight back to the test with hot spot (1, 0), so the test destroys it at
    // the end.
    const HCURSOR cursor = manager.CreateCursorFromImage(&image, 1, 0);
    Platform::CursorImage made;
    ASSERT_TRUE(Platform::GetCursorImage(cursor, &made));
    // The 3 × 1 image is placed on a canvas of the system cursor size rather than kept at its own
    // width.
    EXPECT_EQ(made.width, Platform::kSystemCursorSize);
    EXPECT_EQ(made.pixels[0], 0u);           // alpha 60: transparent
    EXPECT_EQ(made.pixels[1], 0xFF00FF00u);  // alpha 61: opaque in its colour
    EXPECT_EQ(made.pixels[2], 0xFF0000FFu);
    DestroyCursor(cursor);
}

TEST_F(CursorManagerTest, ImagesThatCannotBecomeCursors) {
    WinCursorManager manager;
    PixelImage large(48, 48, 0xFFFFFFFFu);
    PixelImage wide(33, 1, 0xFFFFFFFFu);
    PixelImage noTexture(8, 8, 0xFFFFFFFFu);
    noTexture.texture = nullptr;
    // 48 × 48 exceeds the system cursor size. 33 × 1 is refused on width alone although it holds
    // only 33 pixels, while the decision table shows a 32 × 32 image fits. A missing texture or a
    // null image also yields no handle.
    EXPECT_EQ(manager.CreateCursorFromImage(&large, 0, 0), nullptr);
    EXPECT_EQ(manager.CreateCursorFromImage(&wide, 0, 0), nullptr);
    EXPECT_EQ(manager.CreateCursorFromImage(&noTexture, 0, 0), nullptr);
    EXPECT_EQ(manager.CreateCursorFromImage(nullptr, 0, 0), nullptr);
}

TEST_F(CursorManagerTest, IconHotSpotPairsHotSpotYWithX) {
    locator.Set(std::make_shared<CursorApplication>(), MakeInput(true, false));
    Engine::ImageRes record;
    record.mCelWidth = 20.0f;
    record.mCelHeight = 10.0f;
    record.mHotSpotX = 3;
    record.mHotSpotY = 5;
    PixelImage image(20, 10, 0xFF000000u);
    image.SetResourceRecord(&record);
    WinCursorManager manager;
    manager.SetCursorImagePlain(4, &image);
    manager.SetCursorKind(4);
    // Setting the kind alone, with no tick, already puts the made icon on the system cursor. The
    // expected hot spot puts the record's mHotSpotY term in the x coordinate and mHotSpotX in the
    // y coordinate.
    EXPECT_TRUE(IsMadeCursor(CurrentCursor(), 10 + 5, 5 + 3));
}

TEST_F(CursorManagerTest, KindsOutsideTheTableAreRefused) {
    locator.Set(std::make_shared<CursorApplication>(), MakeInput(true, false));
    PixelImage image(48, 48, 0xFFFFFFFFu);
    WinCursorManager manager;
    // -1 and 20 lie just outside the table and 1000 far outside. Each is refused with false and
    // stores no image.
    for (int kind : {-1, 20, 1000}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(manager.SetCursorImage(kind, &image, nullptr));
        // The kind has no image: the system cursor of the table shows.
        manager.SetCursorKind(kind);
        // With the 48 × 48 image refused, the kind has nothing that could need the software
        // cursor.
        EXPECT_FALSE(manager.IsSoftwareCursorShown());
        EXPECT_TRUE(manager.ShouldShowOsCursor());
    }
    // 19 is accepted while 20 is refused, so the table's last index is 19. The oversized image
    // then makes the software cursor show as soon as the kind is set, without a tick.
    EXPECT_TRUE(manager.SetCursorImage(19, &image, nullptr));
    manager.SetCursorKind(19);
    EXPECT_TRUE(manager.IsSoftwareCursorShown());
}

TEST_F(CursorManagerTest, IconsAreDestroyedWhenReplacedClearedOrTheManagerGoes) {
    locator.Set(std::make_shared<CursorApplication>(), MakeInput(true, false));
    PixelImage first(16, 16, 0xFF010101u);
    PixelImage second(16, 16, 0xFF020202u);
    Platform::CursorImage made;
    // Declared outside the block so the last handle can still be checked after the manager is
    // destroyed.
    HCURSOR secondIcon = nullptr;
    {
        WinCursorManager manager;
        manager.SetCursorImagePlain(0, &first);
        manager.SetCursorKind(0);
        const HCURSOR firstIcon = CurrentCursor();
        ASSERT_TRUE(Platform::GetCursorImage(firstIcon, &made));

        manager.SetCursorImagePlain(0, &second);
        // GetCursorImage failing on the old handle shows that replacing the image destroyed the
        // icon at once, before the kind was set again.
        EXPECT_FALSE(Platform::GetCursorImage(firstIcon, &made));
        manager.SetCursorKind(0);
        secondIcon = CurrentCursor();
        ASSERT_TRUE(Platform::GetCursorImage(secondIcon, &made));
        EXPECT_EQ(made.pixels[0], 0xFF020202u);

        // Clearing the image takes its icon along: nothing stale is shown.
        manager.SetCursorImagePlain(0, nullptr);
        EXPECT_FALSE(Platform::GetCursorImage(secondIcon, &made));
        manager.SetCursorImagePlain(0, &first);
        manager.SetCursorKind(0);
        secondIcon = CurrentCursor();
        ASSERT_TRUE(Platform::GetCursorImage(secondIcon, &made));
    }
    // The manager's destructor destroys the icon it still holds.
    EXPECT_FALSE(Platform::GetCursorImage(secondIcon, &made));
}

// Whatever the starting counter, ShowOsCursor leaves it at exactly 0 and ForceHideOsCursor at
// exactly -1. The DisplayCount checks on both sides of IsOsCursorShown confirm that asking does
// not move the counter. A start of 3 tests counting down from above zero, and -5 counting up.
TEST_F(CursorManagerTest, DisplayCountSettlesFromAnyStart) {
    WinCursorManager manager;
    for (int start : {-5, -1, 0, 3}) {
        SCOPED_TRACE(start);
        SetDisplayCount(start);
        manager.ShowOsCursor();
        EXPECT_EQ(DisplayCount(), 0);
        EXPECT_TRUE(manager.IsOsCursorShown());
        EXPECT_EQ(DisplayCount(), 0);

        SetDisplayCount(start);
        manager.ForceHideOsCursor();
        EXPECT_EQ(DisplayCount(), -1);
        EXPECT_FALSE(manager.IsOsCursorShown());
        EXPECT_EQ(DisplayCount(), -1);
    }
}

// HideOsCursor does nothing while the current kind has an icon made from a 16 × 16 image. After
// switching to kind 3, which has no image here, the same call hides the cursor.
TEST_F(CursorManagerTest, HideKeepsTheCursorWhenTheKindHasAnIcon) {
    locator.Set(std::make_shared<CursorApplication>(), MakeInput(true, false));
    PixelImage image(16, 16, 0xFF00FF00u);
    WinCursorManager manager;
    manager.SetCursorImagePlain(0, &image);
    manager.SetCursorKind(0);
    manager.HideOsCursor();
    EXPECT_TRUE(manager.IsOsCursorShown());
    manager.SetCursorKind(3);
    manager.HideOsCursor();
    EXPECT_FALSE(manager.IsOsCursorShown());
}

// The 96 × 48 strip holds two 48 × 48 cells that loop, each shown for 10 hundredths of the
// 20-hundredth total.
TEST_F(CursorManagerTest, SoftwareCursorDrawsTheAnimationCellAtThePointer) {
    locator.Set(std::make_shared<CursorApplication>(), MakeInput(true, false));
    Engine::ImageRes record;
    record.mCols = 2;
    record.mCelWidth = 48.0f;
    record.mCelHeight = 48.0f;
    record.mHotSpotX = 7;
    record.mHotSpotY = 4;
    record.mAnim.mType = Engine::ImageAnimInfo::kLoop;
    record.mAnim.mFrameDelay = 10;
    record.mAnim.mFrameCount = 2;
    record.mAnim.mTotal = 20;
    PixelImage strip(96, 48, 0xFFFFFFFFu);
    strip.SetResourceRecord(&record);
    WinCursorManager manager;
    manager.SetCursorImagePlain(0, &strip);
    manager.SetCursorKind(0);

    // 0.15 s = 15 ms of animation clock per hundredth: the second cell.
    manager.Tick(0.15f);
    // 15 hundredths with a frame delay of 10 falls in the second cell, whose left edge is 1 × 48.
    EXPECT_EQ(manager.ComputeCursorFrame(&strip).x, 48.0f);
    spy->Clear();
    Engine::Graphics g;
    manager.DrawCursor(g);
    ASSERT_EQ(SoftwareDraws(), 1);
    // The source rectangle is that cell at its 48 × 48 size. The translation 96, 193 is the
    // pointer position 100, 200 less 4 and 7: the record's mHotSpotY taken from x and its
    // mHotSpotX from y.
    EXPECT_NE(std::find(spy->calls.begin(), spy->calls.end(),
                        "DrawImageWithOptions(ptr,[1,0,0,1,96,193]) flags=11 size=48x48 "
                        "color=0x00000000 rect=(48,0,48,48) blend=0"),
              spy->calls.end());

    manager.Tick(0.1f);  // 25 hundredths: back to the first cell
    // 25 hundredths wraps past the loop total of 20 to 5, which is below the delay of 10, so the
    // frame is cell 0.
    EXPECT_EQ(manager.ComputeCursorFrame(&strip).x, 0.0f);
}

TEST_F(CursorManagerTest, CursorFrameOfAStillImageIsTheWholeImage) {
    WinCursorManager manager;
    PixelImage still(40, 30, 0xFFFFFFFFu);
    // No record has been set on this image, so its frame is the whole 40 × 30 image at x 0.
    const Engine::FloatRect frame = manager.ComputeCursorFrame(&still);
    EXPECT_EQ(frame.x, 0.0f);
    EXPECT_EQ(frame.width, 40.0f);
    EXPECT_EQ(frame.height, 30.0f);

    // A record whose cell is larger than the image does not divide by zero.
    Engine::ImageRes record;
    record.mCelWidth = 64.0f;
    record.mCelHeight = 64.0f;
    still.SetResourceRecord(&record);
    // Once a record is set, the frame takes the record's 64-pixel cell width rather than the
    // 40-pixel image width, even though no whole cell fits.
    EXPECT_EQ(manager.ComputeCursorFrame(&still).width, 64.0f);
}

}  // namespace
