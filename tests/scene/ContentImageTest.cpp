/*
 * Tests image content drawn through a spy renderer that records each call as a string. The cases
 * cover which cell of a strip is drawn at a given time, how cell sizes that do not fit the image
 * are kept to at least one cell, and the order of renderer state before a draw. They also cover
 * panning, pixel snapping, the end callback, colours, missing images and hit testing. The fixture
 * makes the spy the current renderer for the life of each test. Draws and LastRect pick the image
 * draws and the source rectangle of the last one out of those records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentTestSupport.h"
#include "foundation/ForceImageFlag.h"
#include "graphics/Graphics.h"
#include "graphics/TestSupport.h"
#include "scene/Clip.h"
#include "scene/TImageExRenderable.h"

namespace Engine {
namespace {

using Testing::ContentImage;
using Testing::SpyRenderer;

class ImageContentTest : public ::testing::Test {
protected:
    // The image draws the spy saw, from "DrawImageWithOptions(".
    std::vector<std::string> Draws() const {
        std::vector<std::string> draws;
        // An rfind from position 0 works as a starts-with test on each recorded call.
        for (const std::string& call : spy->calls)
            if (call.rfind("DrawImageWithOptions(", 0) == 0) draws.push_back(call);
        return draws;
    }
    // The source rectangle of the last image draw, "(x,y,w,h)".
    std::string LastRect() const {
        const std::vector<std::string> draws = Draws();
        if (draws.empty()) return "none";
        const std::string& call = draws.back();
        // Adding 5 skips "rect="; the rectangle runs up to the next space, for example
        // "(32,0,16,16)".
        const size_t from = call.find("rect=") + 5;
        return call.substr(from, call.find(' ', from) - from);
    }
    void DrawAt(TImageExRenderable& content, float x = 0.0f, float y = 0.0f) {
        Transform2D at;
        at.MakeTranslation(x, y);
        content.Draw(graphics, at);
    }

    std::shared_ptr<SpyRenderer> spy = std::make_shared<SpyRenderer>();
    // Declared after spy, so the scope is built after it and ends before it.
    Testing::CurrentRendererScope scope{spy};
    Graphics graphics;
};

// A strip of cols x rows 16-pixel cells whose table moves one frame every
// 10 units of time (0.1 s).
struct StripCase {
    const char* name;
    int cols, rows;
    int startCell;
    bool reversed;
    // The table moves one frame per 10 units, so 0.25 s is 25 units, or frame 2.
    float seconds;  // strip time before the draw
    bool playing;
    int cell;
    const char* rect;
};

class ImageStripTest : public ImageContentTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(ImageStripTest, DrawsTheCellOfItsTime) {
    const StripCase& c = GetParam();
    auto image = std::make_shared<ContentImage>(16 * c.cols, 16 * c.rows);
    image->MakeStrip(c.cols, c.rows, ImageAnimInfo::kLoop, 10);
    TImageExRenderable content(image);
    content.SetReversed(c.reversed);
    content.SetStartCell(c.startCell);
    content.Update(c.seconds);

    DrawAt(content);

    EXPECT_EQ(content.IsPlaying(), c.playing);
    // A strip that does not play keeps zero elapsed time, whatever Update was given.
    EXPECT_FLOAT_EQ(content.GetElapsed(), c.playing ? c.seconds : 0.0f);
    EXPECT_EQ(content.GetCurrentCell(), c.cell);
    EXPECT_EQ(LastRect(), c.rect);
}

// Worked cases: at 0.25 s on a 4x1 strip, frame 2 is drawn from x 32. Reversed, frame 0 is the
// last cell, 3, at x 48. On a 2x2 strip, cell 2 is column 0, row 1, so the rectangle starts at y
// 16.
INSTANTIATE_TEST_SUITE_P(
    Cells, ImageStripTest,
    ::testing::Values(
        StripCase{"OneCellDoesNotPlay", 1, 1, 0, false, 1.0f, false, 0, "(0,0,16,16)"},
        StripCase{"FirstFrame", 4, 1, 0, false, 0.0f, true, 0, "(0,0,16,16)"},
        StripCase{"ThirdFrame", 4, 1, 0, false, 0.25f, true, 2, "(32,0,16,16)"},
        StripCase{"ReversedFirstFrameIsLastCell", 4, 1, 0, true, 0.0f, true, 3, "(48,0,16,16)"},
        // Frame 3 + start 2 = cell 5: column 5 mod 2 = 1, row (5 div 2) mod 2 = 0.
        StripCase{"StartCellWrapsRows", 2, 2, 2, false, 0.35f, true, 5, "(16,0,16,16)"},
        StripCase{"SecondRow", 2, 2, 0, false, 0.25f, true, 2, "(0,16,16,16)"}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

// Cells whose size does not fit the image: the strip still has one column
// and one row, and drawing divides by nothing.
struct GeometryCase {
    const char* name;
    int width, height;
    float cellWidth, cellHeight;
    int columns, rows;
    const char* rect;
};

class ImageGeometryTest : public ImageContentTest,
                          public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(ImageGeometryTest, KeepsAtLeastOneCell) {
    const GeometryCase& c = GetParam();
    auto image = std::make_shared<ContentImage>(c.width, c.height);
    image->MakeStrip(1, 1);
    image->record.mCelWidth = c.cellWidth;
    image->record.mCelHeight = c.cellHeight;
    TImageExRenderable content(image);
    content.SetStartCell(0);
    // Three draws check that the clamped geometry also holds on repeated drawing.
    for (int i = 0; i < 3; ++i) DrawAt(content);

    EXPECT_EQ(content.GetColumns(), c.columns);
    EXPECT_EQ(content.GetRows(), c.rows);
    EXPECT_GE(content.GetCellCount(), 1);
    EXPECT_EQ(LastRect(), c.rect);
}

// A cell larger than the image keeps its own 128x64 rectangle, while a zero-size cell uses the
// whole 64x32 image. A width of -4 gives one column 64 wide, and a height of 8 gives 32/8 = 4
// rows. 40000 one-pixel columns are held at 32767.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ImageGeometryTest,
    ::testing::Values(
        GeometryCase{"CellLargerThanImage", 64, 32, 128.0f, 64.0f, 1, 1, "(0,0,128,64)"},
        GeometryCase{"CellOfSizeZero", 64, 32, 0.0f, 0.0f, 1, 1, "(0,0,64,32)"},
        GeometryCase{"NegativeCell", 64, 32, -4.0f, 8.0f, 1, 4, "(0,0,64,8)"},
        GeometryCase{"MoreColumnsThanTheFieldHolds", 40000, 1, 1.0f, 1.0f, 32767, 1, "(0,0,1,1)"}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(ImageContentTest, SetsItsStateInOrderThenDrawsTheCellCentred) {
    // 21 pixels over 2 columns: cells of 10.5, drawn 0.25 right of the origin.
    auto image = std::make_shared<ContentImage>(21, 8);
    image->MakeStrip(2, 1);
    TImageExRenderable content(image);
    content.SetBlendMode(1);
    content.SetFiltering(false);
    content.SetBlendingEnabled(false);
    content.SetColorGiven(true);
    content.SetOwnColor(Color(0x80FF0000u));
    spy->Clear();

    // The spy must see blend factors, both filters, pixel snapping and both wrap modes, in that
    // order, before one draw. Blend mode 1 becomes factors 4,1, and filtering off gives filter 0.
    // SetColorGiven makes the own colour the draw colour.
    DrawAt(content, 100.0f, 50.0f);

    const std::vector<std::string> expected = {
        "SetBlendFactors(4,1)",  // additive
        "SetMagFilter(0)",       // point filtering
        "SetMinFilter(0)",
        "SetPixelSnapping(true)",
        "SetWrapU(1)",
        "SetWrapV(1)",
        "DrawImageWithOptions(ptr,[1,0,0,1,100.25,50]) flags=47 size=10.5x8 color=0x80FF0000 "
        "rect=(0,0,10.5,8) blend=0",
    };
    EXPECT_EQ(spy->calls, expected);
    EXPECT_EQ(graphics.mAuxFlag, 1);
}

TEST_F(ImageContentTest, PanKeepsItsSignAndRepeatsOnlyAWrappedImage) {
    auto image = std::make_shared<ContentImage>(64, 32);
    TImageExRenderable forward(image);
    forward.SetPanSpeed(10.0f, 0.0f);
    TImageExRenderable backward(image);
    backward.SetPanSpeed(-10.0f, 0.0f);
    for (int i = 0; i < 7; ++i) {
        forward.Update(1.0f);
        backward.Update(1.0f);
    }
    // Seven seconds at 10 give 70, kept within the 64-pixel width as 6; speed -10 keeps the sign,
    // giving -6.
    EXPECT_FLOAT_EQ(forward.GetPanOffset().x, 6.0f);
    EXPECT_FLOAT_EQ(backward.GetPanOffset().x, -6.0f);

    // Without a repeating texture the pan is not drawn.
    spy->Clear();
    DrawAt(forward);
    EXPECT_EQ(LastRect(), "(0,0,64,32)");
    EXPECT_NE(std::find(spy->calls.begin(), spy->calls.end(), "SetWrapU(1)"), spy->calls.end());

    image->SetWrapped(true);
    spy->Clear();
    DrawAt(backward);
    // Once the image repeats, the pan shifts the source rectangle and the U wrap mode changes from
    // 1 to 0.
    EXPECT_EQ(LastRect(), "(6,0,64,32)");
    EXPECT_NE(std::find(spy->calls.begin(), spy->calls.end(), "SetWrapU(0)"), spy->calls.end());
}

TEST_F(ImageContentTest, PanRunsWhilePausedAndStripTimeDoesNot) {
    auto image = std::make_shared<ContentImage>(64, 16);
    image->MakeStrip(4, 1, ImageAnimInfo::kLoop, 10);
    TImageExRenderable content(image);
    content.SetStartCell(0);
    content.SetPanSpeed(0.0f, 4.0f);
    content.Pause();
    content.Update(0.5f);
    EXPECT_FLOAT_EQ(content.GetElapsed(), 0.0f);
    // Pause stops strip time, but the pan still moves 4 * 0.5 = 2. Rewind only resets strip time.
    EXPECT_FLOAT_EQ(content.GetPanOffset().y, 2.0f);
    content.Resume();
    content.Update(0.5f);
    EXPECT_FLOAT_EQ(content.GetElapsed(), 0.5f);
    content.Rewind();
    EXPECT_FLOAT_EQ(content.GetElapsed(), 0.0f);
}

TEST_F(ImageContentTest, SnapsPixelsOnlyWhileThePlacementStaysStill) {
    auto image = std::make_shared<ContentImage>(16, 16);
    TImageExRenderable content(image);
    std::vector<bool> snapped;
    const auto draw = [&](float x) {
        DrawAt(content, x, 0.0f);
        snapped.push_back(graphics.mPixelSnapping != 0);
    };
    draw(0.0f);  // first draw: still from the start
    draw(0.0f);
    draw(5.0f);  // moved
    for (int i = 0; i < 10; ++i) draw(5.0f);

    // The draw after the move and the next nine still draws are not snapped. The tenth still draw
    // at the new place snaps again.
    const std::vector<bool> expected = {true,  true,  false, false, false, false, false,
                                        false, false, false, false, false, true};
    EXPECT_EQ(snapped, expected);
}

TEST_F(ImageContentTest, EndCallbackRepeatsPastTheEndUntilItClearsItself) {
    auto image = std::make_shared<ContentImage>(64, 16);
    // A kOnce strip of 4 cells at 10 units each ends at 40 units, 0.4 s. So 0.39 s is before the
    // end and 0.41 s is past it.
    image->MakeStrip(4, 1, ImageAnimInfo::kOnce, 10);  // 40 units: 0.4 s
    TImageExRenderable content(image);
    content.SetStartCell(0);
    int calls = 0;
    content.SetEndCallback([&] { ++calls; });

    content.Update(0.39f);
    DrawAt(content);
    EXPECT_EQ(calls, 0);
    content.Update(0.02f);
    DrawAt(content);
    DrawAt(content);
    // Each draw past the end calls the callback again, while a paused draw does not.
    EXPECT_EQ(calls, 2);
    content.Pause();
    DrawAt(content);
    EXPECT_EQ(calls, 2);
    content.Resume();

    // A callback that clears itself runs from a copy, so it may.
    content.SetEndCallback([&] {
        ++calls;
        content.SetEndCallback(nullptr);
    });
    DrawAt(content);
    DrawAt(content);
    // Only one more call is counted, because the callback cleared itself on its first run.
    EXPECT_EQ(calls, 3);
}

TEST_F(ImageContentTest, OwnColourIsBlackUntilSet) {
    auto image = std::make_shared<ContentImage>(16, 16);
    auto clip = Clip::CreateNamed("c");
    auto content = std::make_shared<TImageExRenderable>(image);
    clip->SetContent(content);
    EXPECT_EQ(content->GetDrawColor().ToPackedArgb(), 0xFFFFFFFFu);  // before any push

    clip->SetColor(Color(255, 255, 255, 128));
    // Once the clip's colour is pushed, its alpha 128 carries over, but the colour channels come
    // from the own colour, still black.
    EXPECT_EQ(content->GetDrawColor().ToPackedArgb(), 0x80000000u);

    content->SetOwnColor(Color(0, 255, 0));
    // Setting green as the own colour gives green at the clip's alpha 128.
    EXPECT_EQ(content->GetDrawColor().ToPackedArgb(), 0x8000FF00u);
}

TEST_F(ImageContentTest, HiddenOrMissingImageDrawsNothing) {
    auto resources = std::make_shared<Testing::ImageResources>();
    Testing::ResourceLocator locator(resources);

    TImageExRenderable missing("IMAGE_NONE");
    // An id with no image draws without failing and hits nothing.
    DrawAt(missing);
    EXPECT_FALSE(missing.HitTest(0.0f, 0.0f));

    auto image = std::make_shared<ContentImage>(16, 16);
    TImageExRenderable hidden(image);
    hidden.SetShown(false);
    DrawAt(hidden);
    // A content set to hidden makes no image draw at all.
    EXPECT_TRUE(Draws().empty());
}

TEST_F(ImageContentTest, FetchesTheImageAgainByIdOnceItHasGone) {
    auto resources = std::make_shared<Testing::ImageResources>();
    Testing::ResourceLocator locator(resources);
    resources->images["IMAGE_A"] = std::make_shared<ContentImage>(16, 16);
    TImageExRenderable content("IMAGE_A");
    EXPECT_EQ(content.GetWidth(), 16);

    // The group lets the image go; a reload gives a new object.
    resources->images["IMAGE_A"] = std::make_shared<ContentImage>(32, 8);
    // The content keeps only the id and fetches again once the old image has gone, so it reports
    // the new 32x8 size.
    EXPECT_EQ(content.GetWidth(), 32);
    EXPECT_EQ(content.GetHeight(), 8);
    resources->images.clear();
    // With the id gone from the resources, the content has no image and draws nothing.
    EXPECT_EQ(content.GetImage(), nullptr);
    DrawAt(content);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(ImageContentTest, ForceImageFlagForcesFiltering) {
    auto image = std::make_shared<ContentImage>(16, 16);
    TImageExRenderable content(image);
    SetForceImageFlag(true);
    content.SetFiltering(false);
    SetForceImageFlag(false);
    DrawAt(content);
    // The force flag is read when SetFiltering is called. A call made while it is set keeps linear
    // filtering after the flag is cleared, and a later call made without it takes effect.
    EXPECT_EQ(graphics.mLinearFiltering, 1);
    content.SetFiltering(false);
    DrawAt(content);
    EXPECT_EQ(graphics.mLinearFiltering, 0);
}

TEST_F(ImageContentTest, HitTestShiftsByHalfACellOntoTheHitMap) {
    auto image = std::make_shared<ContentImage>(4, 2);
    image->SetHitMap({"1000", "0001"});
    TImageExRenderable content(image);
    // Points are shifted by half the image, (2, 1), onto the 4x2 hit map. (-2, -1) lands on pixel
    // (0, 0) and (1.5, 0.5) on (3, 1), both marked. (3, 0) lands at x 5, outside the map.
    EXPECT_TRUE(content.HitTest(-2.0f, -1.0f));   // top-left pixel
    EXPECT_FALSE(content.HitTest(-1.0f, -1.0f));  // its neighbour
    EXPECT_TRUE(content.HitTest(1.5f, 0.5f));     // bottom-right pixel
    EXPECT_FALSE(content.HitTest(3.0f, 0.0f));    // outside

    auto plain = std::make_shared<ContentImage>(4, 2);
    TImageExRenderable unmapped(plain);
    // Without a hit map, any point counts as a hit, even far outside the image.
    EXPECT_TRUE(unmapped.HitTest(1000.0f, -1000.0f));
}

}  // namespace
}  // namespace Engine
