#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ContentTestSupport.h"
#include "graphics/Graphics.h"
#include "graphics/TestSupport.h"
#include "scene/Clip.h"
#include "scene/TFrameRenderable.h"
#include "scene/TRectRenderable.h"

namespace Engine {
namespace {

using Testing::ContentImage;
using Testing::SpyRenderer;
using Log = std::vector<std::string>;

// Image draws as "image [m00,m01,m10,m11,m20,m21] rect=(x,y,w,h)" with the
// matrix rounded to thousandths, so turned matrices compare exactly.
class MatrixSpy : public SpyRenderer {
public:
    std::vector<std::string> images;

    void DrawImageWithOptions(Image* image, const Matrix3* m, const ImageDrawOptions* o) override {
        std::string text = "image [";
        for (const float v :
             {m->m[0][0], m->m[0][1], m->m[1][0], m->m[1][1], m->m[2][0], m->m[2][1]})
            text += Testing::Arg(std::round(v * 1000.0f) / 1000.0f + 0.0f) + ",";
        // The trailing comma becomes the closing bracket.
        text.back() = ']';
        images.push_back(text + " rect=" + Testing::Arg(o->rect) +
                         " color=" + Testing::Arg(o->color));
        // The base spy is still called so that spy->calls keeps the DrawImageWithOptions entry
        // DrawCalls uses to walk images.
        SpyRenderer::DrawImageWithOptions(image, m, o);
    }
};

class RectContentTest : public ::testing::Test {
protected:
    // The fills and the image draws, in order.
    Log DrawCalls() const {
        Log draws;
        // images holds one entry per DrawImageWithOptions call, in the same order. A running index
        // therefore pairs each call with its detailed record.
        size_t image = 0;
        for (const std::string& call : spy->calls) {
            if (call.rfind("FillRect", 0) == 0) draws.push_back(call);
            if (call.rfind("DrawImageWithOptions", 0) == 0) draws.push_back(spy->images[image++]);
        }
        return draws;
    }
    void DrawOnClipAt(const std::shared_ptr<TClipContent>& content, float x, float y,
                      const Color& clipColor = Color(255, 255, 255, 255)) {
        auto clip = Clip::CreateNamed("c");
        clip->SetContent(content);
        clip->SetPositionV(Vector2(x, y));
        clip->SetColor(clipColor);
        spy->Clear();
        spy->images.clear();
        clip->DrawSimple(graphics);
    }

    // Members are declared in dependency order: the spy before the scope that makes it current,
    // and resources before the locator that hands them out. Each is therefore built first and
    // freed last.
    std::shared_ptr<MatrixSpy> spy = std::make_shared<MatrixSpy>();
    Testing::CurrentRendererScope scope{spy};
    Graphics graphics;
    std::shared_ptr<Testing::ImageResources> resources =
        std::make_shared<Testing::ImageResources>();
    Testing::ResourceLocator locator{resources};
};

struct FillCase {
    const char* name;
    bool setColor;
    uint32_t color;
    uint32_t clipColor;
    bool visible;
    Log drawn;
};

class RectFillTest : public RectContentTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RectFillTest, FillsCentredInItsColourTimesTheClipColour) {
    const FillCase& c = GetParam();
    auto rect = std::make_shared<TRectRenderable>(30.0f, 10.0f);
    // Without SetColor the rect keeps its default colour, which the first case expects as
    // 0xAA000000.
    if (c.setColor) rect->SetColor(Color(c.color));
    rect->SetVisible(c.visible);
    DrawOnClipAt(rect, 100.0f, 50.0f, Color(c.clipColor));
    EXPECT_EQ(DrawCalls(), c.drawn);
}

// The fill colour is the rect's own colour times the clip colour, channel by channel. 0xFF20C040
// by 0x80FF80FF gives alpha 0xFF·0x80/0xFF = 0x80, red 0x20, green 0xC0·0x80/0xFF ≈ 0x60 and blue
// 0x40, so 0x80206040. Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(
    Colours, RectFillTest,
    ::testing::Values(FillCase{"TranslucentBlackByDefault",
                               false,
                               0,
                               0xFFFFFFFFu,
                               true,
                               {"FillRectWithMatrix([1,0,0,1,100,50],30,10,0xAA000000)"}},
                      FillCase{"OwnColourTimesClipColour",
                               true,
                               0xFF20C040u,
                               0x80FF80FFu,
                               true,
                               {"FillRectWithMatrix([1,0,0,1,100,50],30,10,0x80206040)"}},
                      FillCase{"HiddenDrawsNothing", true, 0xFFFFFFFFu, 0xFFFFFFFFu, false, {}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// The test sets blend mode 1 and switches blending off first. The fill's first call is still
// SetBlendFactors(4,5), and blending ends up enabled, so the fill sets its own blend state.
TEST_F(RectContentTest, FillUsesNormalBlending) {
    auto rect = std::make_shared<TRectRenderable>(1.0f, 1.0f);
    graphics.SetBlendMode(1);
    graphics.SetBlendingEnabled(false);
    DrawOnClipAt(rect, 0.0f, 0.0f);
    EXPECT_EQ(spy->calls.front(), "SetBlendFactors(4,5)");
    EXPECT_EQ(graphics.mBlendingEnabled, 1);
}

// A 100 x 40 frame at (200, 100) with a 16 x 8 border and a corner image.
class FrameContentTest : public RectContentTest {
protected:
    std::shared_ptr<ContentImage> border = std::make_shared<ContentImage>(16, 8);
    std::shared_ptr<ContentImage> corner = std::make_shared<ContentImage>(6, 6);

    Log DrawFrame(const std::string& borderId, const std::string& cornerId) {
        resources->images["BORDER"] = border;
        resources->images["CORNER"] = corner;
        auto frame = std::make_shared<TFrameRenderable>(100.0f, 40.0f, borderId, cornerId);
        frame->SetColor(Color(0xFF102030u));
        DrawOnClipAt(frame, 200.0f, 100.0f, Color(0xFF808080u));
        return DrawCalls();
    }
};

// The frame's 0xFF102030 times the clip's 0xFF808080 gives 0x10·0x80/0xFF ≈ 0x08, 0x20 → 0x10 and
// 0x30 → 0x18, so 0xFF081018. The fill covers the whole 100 x 40 frame at its centre.
const char* const kFill = "FillRectWithMatrix([1,0,0,1,200,100],100,40,0xFF081018)";
// Border strips: the middle half (4, 0, 8, 8) stretched 40 / 8 = 5 times
// along the sides and 100 / 8 = 12.5 times along the top and bottom.
const Log kEdges = {
    "image [0,-5,1,0,150,100] rect=(4,0,8,8) color=0xFF808080",      // left
    "image [0,5,-1,0,250,100] rect=(4,0,8,8) color=0xFF808080",      // right
    "image [12.5,0,0,1,200,80] rect=(4,0,8,8) color=0xFF808080",     // top
    "image [-12.5,0,0,-1,200,120] rect=(4,0,8,8) color=0xFF808080",  // bottom
};
// The corners sit 50 across and 20 up or down from the centre (150 or 250, 80 or 120). Starting
// unturned at the top right, each one is a further quarter turn from the one before, unscaled and
// in the clip colour.
const Log kCorners = {
    "image [1,0,0,1,250,80] rect=(0,0,0,0) color=0xFF808080",     // top right
    "image [0,1,-1,0,250,120] rect=(0,0,0,0) color=0xFF808080",   // bottom right
    "image [-1,0,0,-1,150,120] rect=(0,0,0,0) color=0xFF808080",  // bottom left
    "image [0,-1,1,0,150,80] rect=(0,0,0,0) color=0xFF808080",    // top left
};

// Concatenates the expected logs in the order given.
Log Joined(std::initializer_list<Log> parts) {
    Log all;
    for (const Log& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(FrameContentTest, FillsThenStretchesTheBorderAndTurnsTheCorners) {
    // The fill comes first, then the four edges, then the four corners. Drawing also leaves pixel
    // snapping off and linear filtering on.
    EXPECT_EQ(DrawFrame("BORDER", "CORNER"), Joined({{kFill}, kEdges, kCorners}));
    EXPECT_EQ(graphics.mPixelSnapping, 0);
    EXPECT_EQ(graphics.mLinearFiltering, 1);
}

TEST_F(FrameContentTest, MissingImagesLeaveOutTheirPart) {
    // An id the resources do not hold, or an empty id, leaves out only that part; in each case the
    // fill is still drawn.
    EXPECT_EQ(DrawFrame("NO_BORDER", "CORNER"), Joined({{kFill}, kCorners}));
    EXPECT_EQ(DrawFrame("BORDER", ""), Joined({{kFill}, kEdges}));
    EXPECT_EQ(DrawFrame("", "NO_CORNER"), Log{kFill});
}

TEST_F(FrameContentTest, FetchesItsImagesAgainOnceTheyHaveGone) {
    resources->images["BORDER"] = border;
    resources->images["CORNER"] = corner;
    // Once nothing holds the border, GetBorderImage returns null, and it later finds the reloaded
    // image by its id. The corner, still held by the fixture, comes back unchanged even though the
    // map no longer serves it.
    TFrameRenderable frame(100.0f, 40.0f, "BORDER", "CORNER");
    resources->images.clear();
    border.reset();
    EXPECT_EQ(frame.GetBorderImage(), nullptr);

    auto reloaded = std::make_shared<ContentImage>(16, 8);
    resources->images["BORDER"] = reloaded;
    EXPECT_EQ(frame.GetBorderImage(), reloaded);
    EXPECT_EQ(frame.GetCornerImage(), corner);  // still held here
}

}  // namespace
}  // namespace Engine
