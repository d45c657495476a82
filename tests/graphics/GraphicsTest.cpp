/*
 * Checks Graphics, the immediate drawing context, against a SpyRenderer that logs each renderer
 * call as a string. Each test compares the exact text and order of the calls that a run of setters
 * and draws produces. State fields such as mClipRect and mBlendSource are also read directly to
 * show what is stored without a call. The last test runs every operation with no current renderer
 * at all.
 */
#include "graphics/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "SpyRenderers.h"
#include "TestSupport.h"

namespace Engine {
namespace {

using Testing::CurrentRendererScope;
using Testing::SpyRenderer;
using Testing::TestFont;
using Testing::TestImage;
using Calls = std::vector<std::string>;

class GraphicsTest : public ::testing::Test {
protected:
    std::shared_ptr<SpyRenderer> spy = std::make_shared<SpyRenderer>();
    // Members initialise in declaration order, so the spy is current before g is built and stays
    // current for the whole test.
    CurrentRendererScope scope{spy};
    Graphics g;
    TestImage image;
};

TEST_F(GraphicsTest, DefaultsCoverTheGameArea) {
    EXPECT_EQ(Testing::Arg(g.mClipRect), "(0,0,1024,768)");
    // The default colour is opaque black: alpha 0xFF, red, green and blue 0.
    EXPECT_EQ(g.mColor.ToPackedArgb(), 0xFF000000u);
    EXPECT_EQ(g.mBlendSource, 4);
    EXPECT_EQ(g.mBlendDest, 5);
    EXPECT_EQ(g.mWrapMode, 1);
    EXPECT_EQ(g.mLinearFiltering, 1);
    EXPECT_EQ(g.mBlendingEnabled, 1);
    // Building a Graphics only stores these defaults; nothing is pushed to the renderer.
    EXPECT_TRUE(spy->calls.empty());
}

TEST_F(GraphicsTest, AlphaZeroFillsAndOutlinesMakeNoCallButLinesStillDo) {
    g.SetDrawColor(Color(10, 20, 30, 0));
    Transform2D turn;
    turn.MakeRotationDegrees(30.0f);
    g.FillRectangle(1, 2, 3, 4);
    g.FillRectangleWithMatrix(turn, 3, 4);
    g.OutlineRectangle(1, 2, 3, 4);
    // Zero alpha makes plain fills, matrix fills and outlines all return before any renderer call.
    EXPECT_TRUE(spy->calls.empty());
    g.DrawSegment(1, 2, 3, 4);
    // 0x000A141E is the packed ARGB of (10,20,30,0): a line is drawn even when it is fully
    // transparent.
    EXPECT_EQ(spy->calls, (Calls{"DrawLine(1,2,3,4,0x000A141E)"}));
}

TEST_F(GraphicsTest, SetBlendModeDecodesTheModeWord) {
    struct Case {
        uint32_t mode;
        int source;
        int destination;
    };
    // Mode 1 gives (4,1). A word with top byte 0xFF and low byte 0 takes the source from bits
    // 16-23 and the destination from bits 8-15, so 0xFF020300 gives (2,3). Every other word here
    // falls back to (4,5), including 0, 2 and a top byte of 0xFE.
    const Case cases[] = {
        {1u, 4, 1}, {0xFF020300u, 2, 3}, {0xFF020301u, 4, 5}, {0xFF0203FFu, 4, 5},
        {0u, 4, 5}, {0xFE020300u, 4, 5}, {0xFF000000u, 0, 0}, {2u, 4, 5},
    };
    for (const Case& c : cases) {
        spy->Clear();
        g.SetBlendMode(c.mode);
        EXPECT_EQ(g.mBlendSource, c.source) << std::hex << c.mode;
        EXPECT_EQ(g.mBlendDest, c.destination) << std::hex << c.mode;
        // Each mode, fallback included, pushes exactly one SetBlendFactors call with the pair it
        // decoded.
        EXPECT_EQ(spy->calls, (Calls{Testing::Call("SetBlendFactors", c.source, c.destination)}));
    }
}

TEST_F(GraphicsTest, StateSettersPushToTheRendererInOrder) {
    g.SetWrapMode(0);
    g.SetLinearFiltering(false);
    g.SetLinearFiltering(true);
    g.SetPixelSnapping(true);
    g.SetBlendingEnabled(false);  // stored only
    g.SetAuxFlag(true);           // stored only
    // Wrap mode goes to both axes and filtering to both filters, false as 0 and true as 2.
    EXPECT_EQ(spy->calls, (Calls{"SetWrapU(0)", "SetWrapV(0)", "SetMagFilter(0)", "SetMinFilter(0)",
                                 "SetMagFilter(2)", "SetMinFilter(2)", "SetPixelSnapping(true)"}));
    EXPECT_EQ(g.mBlendingEnabled, 0);
    EXPECT_EQ(g.mAuxFlag, 1);
}

TEST_F(GraphicsTest, ClipRectanglesAreAbsoluteAndIntersectionsMoveByTheOrigin) {
    g.SetOrigin(100, 100);
    g.SetClipRectangle(10, 10, 50, 50);
    // SetClipRectangle ignores the origin (100,100) and stores the rectangle as given.
    EXPECT_EQ(Testing::Arg(g.mClipRect), "(10,10,50,50)");

    g.SetClipRectangle(0, 0, 1024, 768);
    g.IntersectClip(10, 10, 50, 50);
    // IntersectClip adds the origin first, so (10,10) becomes (110,110). That lies inside the full
    // 1024x768 clip, so the size 50x50 is kept.
    EXPECT_EQ(Testing::Arg(g.mClipRect), "(110,110,50,50)");
    EXPECT_EQ(spy->calls, (Calls{"SetClipRect((10,10,50,50))", "SetClipRect((0,0,1024,768))",
                                 "SetClipRect((110,110,50,50))"}));

    struct Case {
        FloatRect rect;  // relative to origin (0, 0)
        const char* expected;
    };
    // Each case starts from the clip (0,0,100,100). A miss collapses to (0,0,0,0) rather than
    // keeping its position. Worked example: (-10,50,20,100) spans x -10..10 and y 50..150, so the
    // overlap is x 0..10 and y 50..100.
    const Case cases[] = {
        {FloatRect(200, 200, 10, 10), "(0,0,0,0)"},     // outside: the zero rectangle
        {FloatRect(100, 10, 20, 20), "(100,10,0,20)"},  // touching: zero width on the edge
        {FloatRect(10, -5, 20, 5), "(10,0,20,0)"},      // touching the top: zero height
        {FloatRect(-10, 50, 20, 100), "(0,50,10,50)"},  // partly inside
    };
    g.SetOrigin(0, 0);
    for (const Case& c : cases) {
        g.SetClipRectangle(0, 0, 100, 100);
        g.IntersectClip(c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        EXPECT_EQ(Testing::Arg(g.mClipRect), c.expected) << Testing::Arg(c.rect);
    }
}

TEST_F(GraphicsTest, OriginsAccumulateIntoEveryDraw) {
    g.SetOrigin(10, 20);
    g.MoveOrigin(5, 5);
    // MoveOrigin adds to the current origin: (10,20) plus (5,5) is (15,25).
    EXPECT_EQ(g.GetOriginX(), 15.0f);
    EXPECT_EQ(g.GetOriginY(), 25.0f);
    g.SetDrawColor(Color(0, 0, 255));
    g.FillRectangle(0, 0, 10, 20);
    g.OutlineRectangle(1, 2, 3, 4);
    g.DrawSegment(1, 2, 3, 4);
    g.DrawImageAt(&image, 1, 1);
    g.SetBlendingEnabled(false);
    Transform2D scale;
    scale.MakeScale(2, 3);
    g.DrawImageWithMatrix(&image, scale, 1, 1);
    g.DrawImageRegionWithMatrix(&image, scale, FloatRect(4, 5, 6, 7), 0, 0);
    g.DrawImageAt(nullptr, 1, 1);  // no image: no call
    // A plain fill becomes a matrix fill centred on the rectangle: 15+10/2 = 20 and 25+20/2 = 35.
    // Outlines, lines and DrawImageAt just add the origin, so (1,2) becomes (16,27). Image
    // matrices get the origin plus the given x and y. The blend field records whether blending was
    // on at the time of the call.
    EXPECT_EQ(spy->calls,
              (Calls{
                  "FillRectWithMatrix([1,0,0,1,20,35],10,20,0xFF0000FF)",
                  "OutlineRect(16,27,3,4,0xFF0000FF)",
                  "DrawLine(16,27,18,29,0xFF0000FF)",
                  "DrawImageAtWithOptions(ptr,16,26) flags=36 size=0x0 color=0xFF0000FF "
                  "rect=(0,0,0,0) blend=1",
                  "DrawImageWithOptions(ptr,[2,0,0,3,16,26]) flags=36 size=0x0 color=0xFF0000FF "
                  "rect=(0,0,0,0) blend=0",
                  "DrawImageWithOptions(ptr,[2,0,0,3,15,25]) flags=47 size=6x7 color=0xFF0000FF "
                  "rect=(4,5,6,7) blend=0",
              }));
}

TEST_F(GraphicsTest, FillWithMatrixCentresOnTheTransformedOrigin) {
    g.SetOrigin(100, 0);
    Transform2D placement;
    placement.MakeRotationDegrees(90.0f);
    placement.AppendTranslation(5, 6);
    g.FillRectangleWithMatrix(placement, 8, 4);
    // No half-size offset appears here. A 90-degree turn leaves the transform's own origin in
    // place, so the centre is the translation (5,6) plus the origin's 100 in x.
    ASSERT_EQ(spy->calls.size(), 1u);
    // Rotation first, then the transform's own translation, then the origin.
    EXPECT_NE(spy->calls[0].find(",105,6],8,4,"), std::string::npos) << spy->calls[0];
}

TEST_F(GraphicsTest, BatchDrawsMoveTheCallersRecordsInPlace) {
    ImageQuad quads[2];
    quads[1].x = 3;
    g.SetOrigin(5, 0);
    g.DrawImageQuads(&image, quads, 2);
    g.DrawImageQuads(&image, quads, 2);
    // Each call adds the origin into the caller's own array, so two calls with x origin 5 move 0
    // to 10 and 3 to 13.
    EXPECT_EQ(quads[0].x, 10.0f);
    EXPECT_EQ(quads[1].x, 13.0f);
    EXPECT_EQ(spy->calls.back(), "DrawImageQuads(ptr,2,10:0,13:0)");

    ImageInstance instances[1];
    instances[0].matrix = TranslationMatrix3(1, 2);
    g.SetOrigin(0, 0);
    g.DrawImageInstances(&image, instances, 1);  // origin (0, 0): untouched
    g.SetOrigin(10, 20);
    g.DrawImageInstances(&image, instances, 1);
    // Only the second call moves the matrix: translation (1,2) plus origin (10,20) gives (11,22)
    // in row 2.
    EXPECT_EQ(instances[0].matrix.m[2][0], 11.0f);
    EXPECT_EQ(instances[0].matrix.m[2][1], 22.0f);
    g.DrawImageQuads(&image, nullptr, 3);  // passed on; never read here
    EXPECT_EQ(spy->calls.back(), "DrawImageQuads(ptr,3)");
}

TEST_F(GraphicsTest, TextIsJustifiedAroundX) {
    Calls fontLog;
    TestFont font(100.0f, 10, &fontLog);
    g.SetCurrentFont(&font);
    g.SetDrawColor(Color(1, 2, 3, 4));
    struct Case {
        int justification;
        const char* expected;
    };
    // TestFont measures "abc" as 100 wide. Around x 200, justification 0 centres the text at
    // 200-100/2 = 150, and 1 ends it at x, giving 100. Both -1 and any other value, such as 7,
    // start it at x. The colour goes to the font packed with alpha first.
    const Case cases[] = {
        {0, "RenderText(150,50,0,0,3,0x04010203)"},
        {1, "RenderText(100,50,0,0,3,0x04010203)"},
        {-1, "RenderText(200,50,0,0,3,0x04010203)"},
        {7, "RenderText(200,50,0,0,3,0x04010203)"},
    };
    for (const Case& c : cases) {
        fontLog.clear();
        g.DrawText(L"abc", 200, 50, c.justification);
        EXPECT_EQ(fontLog, (Calls{c.expected})) << c.justification;
    }
}

TEST_F(GraphicsTest, TextOutsideTheClipIsMeasuredButNeverRendered) {
    Calls fontLog;
    TestFont font(100.0f, 10, &fontLog);
    g.SetClipRectangle(0, 0, 100, 100);
    spy->Clear();
    g.DrawText(L"abc", 200, 50, -1);  // wholly right of the clip
    g.DrawText(L"abc", 0, 50, -1);    // no font yet: nothing at all
    // With no current font, DrawText returns before measuring, so the counter stays 0.
    EXPECT_EQ(font.measured, 0);
    g.SetCurrentFont(&font);
    g.DrawText(L"abc", 100, 50, -1);  // touches the clip's right edge only
    g.DrawText(L"abc", 10, 0, -1);    // bounds (10, -10, 100, 10) touch the top edge
    // Both later draws are measured, but bounds that only touch an edge of the clip count as
    // outside, so neither the font nor the renderer is called.
    EXPECT_EQ(font.measured, 2);
    EXPECT_TRUE(fontLog.empty());
    EXPECT_TRUE(spy->calls.empty());

    // A transform can bring the bounds back in; the font gets a copy of it.
    Transform2D back;
    back.MakeTranslation(-150, 0);
    g.DrawText(L"abc", 200, 50, -1, &back);
    // Bounds of 200..300 shifted by -150 overlap 0..100, so the text renders. The font still
    // receives x 200, and the colour is the default opaque black.
    EXPECT_EQ(fontLog, (Calls{"RenderText(200,50,-150,0,3,0xFF000000)"}));
}

TEST_F(GraphicsTest, RestoreStatePushesTheSavedStateInOrder) {
    g.SetClipRectangle(1, 2, 3, 4);
    g.SetBlendMode(1);
    g.SetWrapMode(0);
    g.SetLinearFiltering(false);
    g.SetPixelSnapping(true);
    g.SetOrigin(7, 8);
    g.SaveState();
    g.SetClipRectangle(0, 0, 10, 10);
    g.SetBlendMode(0);
    g.SetWrapMode(1);
    g.SetLinearFiltering(true);
    g.SetPixelSnapping(false);
    g.SetOrigin(0, 0);
    spy->Clear();

    g.RestoreState();
    // RestoreState pushes every saved setting, whether it changed or not, in a fixed order: clip,
    // blend factors, wrap, filters, then snapping. The origin comes back without any renderer
    // call.
    EXPECT_EQ(spy->calls,
              (Calls{"SetClipRect((1,2,3,4))", "SetBlendFactors(4,1)", "SetWrapU(0)", "SetWrapV(0)",
                     "SetMagFilter(0)", "SetMinFilter(0)", "SetPixelSnapping(true)"}));
    EXPECT_EQ(g.GetOriginX(), 7.0f);

    spy->Clear();
    g.RestoreState();  // empty stack
    // With nothing saved, RestoreState makes no call and leaves the origin as it was.
    EXPECT_TRUE(spy->calls.empty());
    EXPECT_EQ(g.GetOriginX(), 7.0f);
}

TEST_F(GraphicsTest, SavedStatesAreNotCopied) {
    g.SetOrigin(3, 4);
    g.SaveState();
    g.SetOrigin(5, 6);
    std::unique_ptr<Graphics> copy = g.CreateCopy();
    // CreateCopy takes the current origin 5, not the saved 3.
    EXPECT_EQ(copy->GetOriginX(), 5.0f);
    spy->Clear();
    copy->RestoreState();
    // The copy's save stack starts empty, so its RestoreState does nothing.
    EXPECT_EQ(copy->GetOriginX(), 5.0f);
    EXPECT_TRUE(spy->calls.empty());
}

TEST_F(GraphicsTest, DegenerateTransformsDoNotTrap) {
    Calls fontLog;
    TestFont font(100.0f, 10, &fontLog);
    g.SetCurrentFont(&font);
    Transform2D zero;
    zero.Zero();
    Transform2D nan;
    nan.MakeScale(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    // Each matrix goes through a matrix fill, a matrix image draw and a transformed text draw. The
    // test only needs none of them to abort.
    for (const Transform2D* t : {&zero, &nan}) {
        g.FillRectangleWithMatrix(*t, 10, 10);
        g.DrawImageWithMatrix(&image, *t, 1, 1);
        g.DrawText(L"abc", 10, 10, 0, t);
    }
    // A NaN clip edge and a 0x0 fill must also pass through, and the fill is still sent.
    g.IntersectClip(std::numeric_limits<float>::quiet_NaN(), 0, 10, 10);
    g.FillRectangle(0, 0, 0, 0);
    // A zero transform squeezes the text's bounds to a point, which overlaps
    // nothing; the fills still reach the renderer.
    EXPECT_EQ(std::count_if(spy->calls.begin(), spy->calls.end(),
                            [](const std::string& c) { return c.rfind("FillRect", 0) == 0; }),
              3 + static_cast<long>(fontLog.size()));
}

TEST(GraphicsWithoutRendererTest, EveryOperationIsHarmless) {
    // Clears the current renderer so that every call below runs with none.
    SetCurrentRenderer(nullptr);
    Graphics g;
    TestImage image;
    ImageQuad quad;
    g.SetBlendMode(1);
    g.SetWrapMode(0);
    g.SetLinearFiltering(false);
    g.SetClipRectangle(1, 1, 1, 1);
    g.SaveState();
    g.RestoreState();
    g.FillRectangle(0, 0, 1, 1);
    g.OutlineRectangle(0, 0, 1, 1);
    g.DrawSegment(0, 0, 1, 1);
    g.DrawImageAt(&image, 0, 0);
    g.DrawImageQuads(&image, &quad, 1);
    // State still changes without a renderer: mode 1 decodes to destination 1, and the clip is
    // stored as given.
    EXPECT_EQ(g.mBlendDest, 1);
    EXPECT_EQ(Testing::Arg(g.mClipRect), "(1,1,1,1)");
}

}  // namespace
}  // namespace Engine
