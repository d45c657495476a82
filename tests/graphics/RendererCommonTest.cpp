/*
 * Unit tests for RendererCommon's shared drawing logic. SpyDevice records every device call as a
 * string in calls and every submitted vertex list in batches. The tests check the clip rectangle
 * rule, the split of image lists into batches, how vertices and texture coordinates are built, the
 * fixed order in which draws set state, the draw options, lines, the projection bookkeeping, the
 * matrix builders and how bad input is handled. The fixture fixes the game size at 1024 x 768 and
 * gives the image a 64 x 32 size with texture coordinates (0, 0) to (0.5, 0.25). Most expected
 * numbers below are derived from those values.
 */
#include "graphics/RendererCommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "SpyRenderers.h"
#include "TestSupport.h"

namespace Engine {
namespace {

using Testing::Call;
using Testing::SpyDevice;
using Testing::TestCombiner;
using Testing::TestImage;
using Calls = std::vector<std::string>;

// Used wherever a float that fits no int or no finite result is needed.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class RendererCommonTest : public ::testing::Test {
protected:
    RendererCommonTest() {
        // The game size is global, and the clip rule compares rectangles against it, so every test
        // starts from the same size.
        SetGameSize(1024, 768);
        device.ResetClipRect();
        image.SetSize(64, 32);
        image.SetTexCoords(Quad(0.0f, 0.0f, 0.5f, 0.25f));
    }
    // Restores the global size for the next test, because one test changes it to 800 x 600.
    ~RendererCommonTest() override { SetGameSize(1024, 768); }

    // Draw calls after the first 2-D draw has installed the projection.
    void Warm() {
        // The first 2-D draw would otherwise also record SetProjectionMatrix(). Clear then empties
        // the call log, so expectations list only the draw's own calls.
        device.Use2DProjection();
        device.Clear();
    }

    SpyDevice device;
    TestImage image;
};

// A new device's clip rectangle is the whole game area, so setting that same rectangle back must
// keep clipping off.
TEST_F(RendererCommonTest, ANewDeviceClipsNothingAndSettingItsRectBackKeepsItSo) {
    SpyDevice fresh;
    EXPECT_FALSE(fresh.IsClipping());
    fresh.SetClipRect(fresh.GetClipRect());
    EXPECT_FALSE(fresh.IsClipping());
}

TEST_F(RendererCommonTest, ClipRectTurnsClippingOffOnlyForTheWholeGameArea) {
    struct Case {
        FloatRect rect;
        bool clipping;
    };
    // Each side is truncated toward zero before the compare. 0.9 and -0.5 become 0, 1024.7 becomes
    // 1024 and 768.9 becomes 768, which gives the game area. 767.9 becomes 767, which clips. NaN,
    // 1e20 and -infinity fit no int and always clip.
    const Case cases[] = {
        {FloatRect(0.9f, 0.2f, 1024.7f, 768.0f), false},  // truncated toward zero
        {FloatRect(0, 0, 1024, 768), false},
        {FloatRect(-0.5f, -0.9f, 1024.2f, 768.9f), false},
        {FloatRect(0, 0, 1023, 768), true},
        {FloatRect(1, 0, 1024, 768), true},
        {FloatRect(0, 0, 1024, 767.9f), true},
        {FloatRect(0, 0, 0, 0), true},
        {FloatRect(kNaN, 0, 1024, 768), true},  // does not fit an int: never the game area
        {FloatRect(0, 0, 1e20f, 768), true},
        {FloatRect(0, 0, -INFINITY, 768), true},
    };
    for (const Case& c : cases) {
        device.SetClipRect(c.rect);
        EXPECT_EQ(device.IsClipping(), c.clipping) << Testing::Arg(c.rect);
        // The truncation affects only the clipping decision: GetClipRect returns the float
        // rectangle as it was set.
        EXPECT_EQ(Testing::Arg(device.GetClipRect()), Testing::Arg(c.rect));
    }
    device.ResetClipRect();
    EXPECT_FALSE(device.IsClipping());
    EXPECT_EQ(Testing::Arg(device.GetClipRect()), "(0,0,1024,768)");

    // The rule follows the current game size, not a fixed 1024 x 768.
    SetGameSize(800, 600);
    device.SetClipRect(FloatRect(0, 0, 800, 600));
    EXPECT_FALSE(device.IsClipping());
}

TEST_F(RendererCommonTest, ImageListsAreSplitIntoBatchesOf191Records) {
    struct Case {
        int records;
        std::vector<int> batches;  // vertices per submitted list
    };
    // Each record becomes 6 vertices and a batch holds at most 191 records, so 191 * 6 = 1146
    // vertices. 192 records give 1146 + 6, and 383 give two full batches plus 6. Zero records
    // still submit one list with no vertices.
    const Case cases[] = {
        {0, {0}},  // an empty list is still submitted once
        {1, {6}}, {191, {1146}}, {192, {1146, 6}}, {382, {1146, 1146}}, {383, {1146, 1146, 6}},
    };
    for (const Case& c : cases) {
        std::vector<ImageQuad> quads(static_cast<size_t>(c.records));
        std::vector<ImageInstance> instances(static_cast<size_t>(c.records));
        // Each quad's x is set to its index so that the order of records across batches can be
        // checked.
        for (int i = 0; i < c.records; ++i) quads[static_cast<size_t>(i)].x = static_cast<float>(i);
        // Pass 0 submits quads and pass 1 submits instances. Both must split at the same points.
        for (int pass = 0; pass < 2; ++pass) {
            device.batches.clear();
            if (pass == 0)
                device.DrawImageQuads(&image, quads.data(), c.records);
            else
                device.DrawImageInstances(&image, instances.data(), c.records);
            std::vector<int> sizes;
            for (const auto& batch : device.batches)
                sizes.push_back(static_cast<int>(batch.size()));
            EXPECT_EQ(sizes, c.batches) << c.records << " records, pass " << pass;
            if (pass == 0 && c.records == 383) {
                // Records keep their order across batches.
                EXPECT_EQ(device.batches[1][0].x, 191.0f);
                EXPECT_EQ(device.batches[2][0].x, 382.0f);
            }
        }
    }
}

TEST_F(RendererCommonTest, BatchedRecordsMapTheirSourceOntoTheImageTexCoords) {
    ImageQuad quad;
    quad.x = 10;
    quad.y = 20;
    quad.width = 4;
    quad.height = 8;
    // The source rectangle is a fraction of the image's texture coordinates. The top-left corner u
    // = 0.5 * 0.5 = 0.25 and v = 0.5 * 0.25 = 0.125. The bottom-right corner u = 1.0 * 0.5 = 0.5
    // and v = 1.0 * 0.25 = 0.25.
    quad.source = FloatRect(0.5f, 0.5f, 0.5f, 0.5f);
    quad.color = 0x11223344u;
    ImageInstance instance;
    instance.matrix = TranslationMatrix3(100, 200);
    instance.width = 4;
    instance.height = 8;
    // A source of (0, 0, 1, 1) covers all of the image's texture coordinates.
    instance.source = FloatRect(0, 0, 1, 1);
    device.DrawImageQuads(&image, &quad, 1);
    device.DrawImageInstances(&image, &instance, 1);
    ASSERT_EQ(device.batches.size(), 2u);
    const std::vector<QuadVertex>& q = device.batches[0];
    // Corner order: top-left, top-right, bottom-left; top-right, bottom-right, bottom-left.
    const float expectedX[6] = {10, 14, 10, 14, 14, 10};
    const float expectedY[6] = {20, 20, 28, 20, 28, 28};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(q[i].x, expectedX[i]) << i;
        EXPECT_EQ(q[i].y, expectedY[i]) << i;
        EXPECT_EQ(q[i].z, 0.0f);
        EXPECT_EQ(q[i].color, 0x11223344u);
        // Each vertex carries the colour as given, and also a copy with red and blue swapped.
        EXPECT_EQ(q[i].swappedColor, 0x11443322u);
    }
    EXPECT_FLOAT_EQ(q[0].u, 0.25f);  // image quad is (0, 0)-(0.5, 0.25)
    EXPECT_FLOAT_EQ(q[0].v, 0.125f);
    EXPECT_FLOAT_EQ(q[4].u, 0.5f);
    EXPECT_FLOAT_EQ(q[4].v, 0.25f);
    const std::vector<QuadVertex>& inst = device.batches[1];
    // The 4 x 8 instance is centred on the translation (100, 200): 100 - 2 = 98 and 200 - 4 = 196,
    // then 102 and 204 at the bottom-right corner.
    EXPECT_EQ(inst[0].x, 98.0f);  // centred on the matrix origin
    EXPECT_EQ(inst[0].y, 196.0f);
    EXPECT_EQ(inst[4].x, 102.0f);
    EXPECT_EQ(inst[4].y, 204.0f);
}

TEST_F(RendererCommonTest, UntexturedDrawsSetStateInTheFixedOrder) {
    device.FillRect(1, 2, 3, 4, 0xFF00FF00u);
    device.FillRect(1, 2, 3, 4, 0xFF00FF00u);
    const Calls fill = {
        "ApplyDefaultMaterial()", "SetActiveTextureStage(0)", "SetColorOp(0)",      "SetAlphaOp(0)",
        "SetMaterial(null)",      "SetBlendingEnabled(true)", "DrawTriangleList(6)"};
    // On the first 2-D draw, SetProjectionMatrix() comes right after ApplyDefaultMaterial() and
    // before the rest of the fill list. The second fill repeats the whole list without it.
    Calls expected = {"ApplyDefaultMaterial()", "SetProjectionMatrix()"};  // first 2-D draw
    expected.insert(expected.end(), fill.begin() + 1, fill.end());
    expected.insert(expected.end(), fill.begin(), fill.end());
    EXPECT_EQ(device.calls, expected);
    // Kind 1 is the 2-D projection the first draw installed.
    EXPECT_EQ(device.GetProjectionKind(), 1);
}

TEST_F(RendererCommonTest, TexturedDrawsSetStateInTheFixedOrder) {
    Warm();
    const Matrix3 matrix;
    device.DrawImageAt(&image, 0, 0, 0xFFFFFFFFu);
    device.DrawImageWithMatrix(&image, &matrix, 0xFFFFFFFFu);
    // Compared with a fill, a textured draw first unbinds stages from 1 upward and binds its own
    // material before setting the colour and alpha operations.
    const Calls textured = {
        "ApplyDefaultMaterial()",   "UnbindTexturesFrom(1)", "SetActiveTextureStage(0)",
        "SetMaterial(ptr)",         "SetColorOp(0)",         "SetAlphaOp(0)",
        "SetBlendingEnabled(true)", "DrawTriangleList(6)"};
    Calls expected = textured;
    expected.insert(expected.end(), textured.begin(), textured.end());
    EXPECT_EQ(device.calls, expected);
    // The image's own size, centred on the matrix.
    EXPECT_EQ(device.batches[0][4].x, 64.0f);
    EXPECT_EQ(device.batches[1][0].x, -32.0f);
    EXPECT_EQ(device.batches[1][0].y, -16.0f);
}

TEST_F(RendererCommonTest, NullOrHiddenImagesAndNullCombinersDrawNothing) {
    const Matrix3 matrix;
    const ImageDrawOptions options;
    ImageQuad quad;
    image.SetHidden(1);
    // Both a null image and a hidden one go through every image entry point.
    for (Image* target : {static_cast<Image*>(nullptr), static_cast<Image*>(&image)}) {
        device.DrawImageAt(target, 0, 0, 0);
        device.DrawImageWithMatrix(target, &matrix, 0);
        device.DrawImageAtWithOptions(target, 0, 0, &options);
        device.DrawImageWithOptions(target, &matrix, &options);
        device.DrawImageQuads(target, &quad, 1);
        device.DrawImageInstances(target, nullptr, 0);
    }
    device.DrawCombinerAt(nullptr, 0, 0, 0);
    device.DrawCombinerWithMatrix(nullptr, &matrix, 0);
    // The call log is empty, so no state was set at all, not even the projection that a first draw
    // would install.
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(RendererCommonTest, CombinersDrawWithTheirStagesAndSize) {
    Warm();
    // The combiner writes its own calls into the device's log, so its ApplyToStage(0) appears in
    // order among the device calls.
    TestCombiner combiner(&device.calls);
    combiner.SetSize(20, 10);
    combiner.SetStageCount(2);
    const Matrix3 matrix = TranslationMatrix3(5, 6);
    device.DrawCombinerAt(&combiner, 1, 2, 0xFF123456u);
    device.DrawCombinerWithMatrix(&combiner, &matrix, 0xFF123456u);
    // Each draw passes the position or the matrix, the combiner's 20 x 10 size, the colour and the
    // stage count 2 to the device.
    EXPECT_EQ(device.calls,
              (Calls{"ApplyDefaultMaterial()", "ApplyToStage(0)",
                     "DeviceDrawCombinerQuad(1,2,20,10,0xFF123456,2)", "ApplyDefaultMaterial()",
                     "ApplyToStage(0)",
                     "DeviceDrawCombinerQuadWithMatrix([1,0,0,1,5,6],20,10,0xFF123456,2)"}));
}

TEST_F(RendererCommonTest, ImageDrawOptions) {
    Warm();
    struct Case {
        const char* what;
        int flags;
        float width, height;
        FloatRect rect;
        uint8_t blend;
        float x1, y1;          // bottom-right corner drawn from (0, 0)
        float u0, v0, u1, v1;  // texture coordinates of top-left and bottom-right
        uint32_t color;
        const char* blendCall;
    };
    // The flags in use here: 1 sets the width, 2 the height, 4 the colour, 8 a source rectangle in
    // pixels, 16 raw texture coordinates and 32 the blend byte. Example "source rect with width":
    // (16, 8, 32, 16) over 64 x 32 gives u0 = 16 / 64 * 0.5 = 0.125, v0 = 8 / 32 * 0.25 = 0.0625,
    // u1 = 48 / 64 * 0.5 = 0.375 and v1 = 24 / 32 * 0.25 = 0.1875. The height stays 32 because
    // flag 2 is not set. Raw coordinates are used as x, y, width and height without scaling: u1 =
    // 0.1 + 0.3 = 0.4.
    const Case cases[] = {
        {"no flags", 0, 0, 0, FloatRect(), 0, 64, 32, 0, 0, 0.5f, 0.25f, 0xFFFFFFFFu,
         "SetBlendingEnabled(true)"},
        {"size", 1 | 2, 10, 20, FloatRect(), 0, 10, 20, 0, 0, 0.5f, 0.25f, 0xFFFFFFFFu,
         "SetBlendingEnabled(true)"},
        // The source rectangle is divided by the image's own size even
        // though the drawn width is the option's.
        {"source rect with width", 8 | 1, 10, 0, FloatRect(16, 8, 32, 16), 0, 10, 32, 0.125f,
         0.0625f, 0.375f, 0.1875f, 0xFFFFFFFFu, "SetBlendingEnabled(true)"},
        {"raw texture coordinates", 16, 0, 0, FloatRect(0.1f, 0.2f, 0.3f, 0.4f), 0, 64, 32, 0.1f,
         0.2f, 0.4f, 0.6f, 0xFFFFFFFFu, "SetBlendingEnabled(true)"},
        {"source rect wins over raw", 8 | 16, 0, 0, FloatRect(0, 0, 64, 32), 0, 64, 32, 0, 0, 0.5f,
         0.25f, 0xFFFFFFFFu, "SetBlendingEnabled(true)"},
        {"colour and blend byte", 4 | 32, 0, 0, FloatRect(), 0, 64, 32, 0, 0, 0.5f, 0.25f,
         0x80FF0000u, "SetBlendingEnabled(false)"},
        {"blend byte without its flag", 0, 0, 0, FloatRect(), 0, 64, 32, 0, 0, 0.5f, 0.25f,
         0xFFFFFFFFu, "SetBlendingEnabled(true)"},
    };
    for (const Case& c : cases) {
        ImageDrawOptions options;
        options.flags = c.flags;
        options.width = c.width;
        options.height = c.height;
        options.rect = c.rect;
        // The colour is set in every case but reaches the vertices only when flag 4 is set.
        options.color = 0x80FF0000u;
        options.blendEnable = c.blend;
        device.Clear();
        device.batches.clear();
        device.DrawImageAtWithOptions(&image, 0, 0, &options);
        ASSERT_EQ(device.batches.size(), 1u) << c.what;
        const std::vector<QuadVertex>& q = device.batches[0];
        EXPECT_EQ(q[4].x, c.x1) << c.what;
        EXPECT_EQ(q[4].y, c.y1) << c.what;
        EXPECT_FLOAT_EQ(q[0].u, c.u0) << c.what;
        EXPECT_FLOAT_EQ(q[0].v, c.v0) << c.what;
        EXPECT_FLOAT_EQ(q[4].u, c.u1) << c.what;
        EXPECT_FLOAT_EQ(q[4].v, c.v1) << c.what;
        EXPECT_EQ(q[0].color, c.color) << c.what;
        // The second-to-last call is the blend setting, made just before DrawTriangleList. A blend
        // byte of 0 turns blending off only when flag 32 is set.
        EXPECT_EQ(device.calls[device.calls.size() - 2], c.blendCall) << c.what;
    }

    // With a matrix the same options place the quad around the matrix origin.
    ImageDrawOptions sized;
    sized.flags = 1 | 2;
    sized.width = 10;
    sized.height = 6;
    const Matrix3 matrix = TranslationMatrix3(100, 50);
    device.batches.clear();
    device.DrawImageWithOptions(&image, &matrix, &sized);
    ASSERT_EQ(device.batches.size(), 1u);
    // A 10 x 6 quad centred on (100, 50) starts at (95, 47).
    EXPECT_EQ(device.batches[0][0].x, 95.0f);
    EXPECT_EQ(device.batches[0][0].y, 47.0f);
}

TEST_F(RendererCommonTest, SourceRectOfAnImageWithoutSizeDoesNotDivideByZero) {
    image.SetSize(0, 0);
    ImageDrawOptions options;
    options.flags = 8 | 1 | 2;
    options.width = 5;
    options.height = 5;
    // With a 0 x 0 image, dividing the pixel rectangle by the image size would give infinities or
    // NaN. The texture coordinates must stay finite.
    options.rect = FloatRect(1, 1, 2, 2);
    device.DrawImageAtWithOptions(&image, 0, 0, &options);
    ASSERT_EQ(device.batches.size(), 1u);
    for (const QuadVertex& v : device.batches[0]) {
        EXPECT_TRUE(std::isfinite(v.u));
        EXPECT_TRUE(std::isfinite(v.v));
    }
}

TEST_F(RendererCommonTest, LinesAndOutlines) {
    device.DrawLine(1, 2, 3, 4, 0xFF000000u);
    device.OutlineRect(10, 20, 30, 40, 0xFF000000u);
    const Matrix3 matrix = TranslationMatrix3(100, 100);
    device.OutlineRectWithMatrix(&matrix, 10, 20, 0xFF000000u);
    // A line is one pair of points. The outline of (10, 20, 30, 40) spans x 10 to 40 and y 20 to
    // 60 and is sent as 4 segments, 8 points, that close the loop. The 10 x 20 outline under the
    // matrix is centred on (100, 100), spanning 95 to 105 and 90 to 110.
    EXPECT_EQ(device.calls,
              (Calls{"DrawLines2D(2,1:2,3:4)",
                     "DrawLines2D(8,10:20,40:20,40:20,40:60,40:60,10:60,10:60,10:20)",
                     "DrawLines2D(8,95:90,105:90,105:90,105:110,105:110,95:110,95:110,95:90)"}));
}

TEST_F(RendererCommonTest, DebugGridDrawsTheCubeThenTheFloorGrid) {
    device.DrawDebugGrid();
    // The world matrix is pushed and replaced, 12 cube edges are drawn as two points each, then
    // the floor grid as one list of 512 points, and the matrix is popped last.
    Calls expected = {"PushWorldMatrix()", "SetWorldMatrix()"};
    for (int i = 0; i < 12; ++i) expected.push_back("DrawLines3D(2)");
    expected.push_back("DrawLines3D(512)");
    expected.push_back("PopWorldMatrix()");
    EXPECT_EQ(device.calls, expected);
}

TEST_F(RendererCommonTest, ProjectionKindFollowsTheLastProjectionSet) {
    // Kind 0 before any projection is set, 1 for 2-D and 2 for 3-D. ReapplyProjection and a
    // directly set matrix both leave kind 0.
    EXPECT_EQ(device.GetProjectionKind(), 0);
    device.Use2DProjection();
    device.Use2DProjection();
    EXPECT_EQ(device.GetProjectionKind(), 1);
    device.Use3DProjection();
    EXPECT_EQ(device.GetProjectionKind(), 2);
    device.ReapplyProjection();
    EXPECT_EQ(device.GetProjectionKind(), 0);
    const Matrix4 other;
    device.Use2DProjection();
    device.SetProjectionMatrix(&other);
    EXPECT_EQ(device.GetProjectionKind(), 0);
    // Five of these six projection calls record SetProjectionMatrix().
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "SetProjectionMatrix()"), 5);
}

// A row vector (x, y, 0, 1) times the matrix, divided by w.
Vector2 Project(const Matrix4& m, float x, float y) {
    const float px = x * m.m[0][0] + y * m.m[1][0] + m.m[3][0];
    const float py = x * m.m[0][1] + y * m.m[1][1] + m.m[3][1];
    const float pw = x * m.m[0][3] + y * m.m[1][3] + m.m[3][3];
    return Vector2(px / pw, py / pw);
}

TEST_F(RendererCommonTest, OrthoMapsScreenPointsWithYDownAndRefusesEmptySizes) {
    device.SetOrthoSize(800, 600);
    const Matrix4& ortho = device.Projection2D();
    struct Case {
        float x, y, ex, ey;
    };
    const Case cases[] = {
        {0, 0, -1, 1}, {800, 600, 1, -1}, {400, 150, 0, 0.5f}, {200, 600, -0.5f, -1}};
    for (const Case& c : cases) {
        const Vector2 p = Project(ortho, c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.ex) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.ey) << c.x << "," << c.y;
    }
    EXPECT_FLOAT_EQ(ortho.m[2][2], -1.0f);

    const Matrix4 before = ortho;
    for (float width : {0.0f, -5.0f, kNaN}) {
        Matrix4 out = ScaleMatrix4(3, 3, 3);
        // A refused width makes the builder return false and leave its output matrix as it was
        // (the 3 stays).
        EXPECT_FALSE(RendererCommon::BuildOrthoMatrix(width, 600, 0, 1, out)) << width;
        EXPECT_EQ(out.m[0][0], 3.0f);
        device.SetOrthoSize(width, 600);
        // SetOrthoSize with a refused width keeps the previous 2-D projection byte for byte.
        EXPECT_EQ(0, std::memcmp(&before, &device.Projection2D(), sizeof before)) << width;
    }
    Matrix4 out;
    // A zero height is refused just as a zero width is.
    EXPECT_FALSE(RendererCommon::BuildOrthoMatrix(800, 0, 0, 1, out));
}

TEST_F(RendererCommonTest, PerspectiveAndLookAt) {
    Matrix4 out = ScaleMatrix4(3, 3, 3);
    // Each of these three calls is refused and leaves the output untouched, which the check of
    // out.m[0][0] after them confirms.
    EXPECT_FALSE(RendererCommon::BuildPerspectiveMatrix(0.001f, 1.0f, 0, 1, out));
    EXPECT_FALSE(RendererCommon::BuildPerspectiveMatrix(1.0f, 1.0f, 1, 1, out));
    EXPECT_FALSE(RendererCommon::BuildPerspectiveMatrix(1.0f, 0.0f, 0, 1, out));
    EXPECT_EQ(out.m[0][0], 3.0f);
    // A height of 0 gives no aspect ratio, so the 3-D projection stays the identity it started as.
    device.SetPerspectiveSize(45.0f, 800, 0);  // no aspect ratio: the projection is kept
    EXPECT_EQ(0, std::memcmp(&device.Projection3D(), &IdentityMatrix4, sizeof(Matrix4)));
    device.SetPerspectiveSize(45.0f, 800, 600);
    EXPECT_NE(0, std::memcmp(&device.Projection3D(), &IdentityMatrix4, sizeof(Matrix4)));

    const float half = 3.14159265f / 4.0f;  // 90 degrees of view
    // A 90-degree view with aspect 2, near 1 and far 3: m[1][1] = 1 / tan(45 degrees) = 1, m[0][0]
    // = 1 / 2 = 0.5, m[2][2] = far / (far - near) = 3 / 2 = 1.5, m[3][2] = -near * far / (far -
    // near) = -1.5, with m[2][3] = 1 and m[3][3] = 0.
    ASSERT_TRUE(RendererCommon::BuildPerspectiveMatrix(2 * half, 2.0f, 1, 3, out));
    EXPECT_NEAR(out.m[1][1], 1.0f, 1e-6f);
    EXPECT_NEAR(out.m[0][0], 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(out.m[2][2], 1.5f);
    EXPECT_EQ(out.m[2][3], 1.0f);
    EXPECT_FLOAT_EQ(out.m[3][2], -1.5f);
    EXPECT_EQ(out.m[3][3], 0.0f);

    ASSERT_TRUE(RendererCommon::BuildLookAtMatrix(Vector3(1, 2, -10), Vector3(1, 2, 0),
                                                  Vector3(0, 1, 0), out));
    // Looking down +z from (1, 2, -10): axes unchanged, the eye moved to the origin.
    const float expected[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1, -2, 10, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(out.m[r][c], expected[r][c]) << r << c;
}

TEST_F(RendererCommonTest, ColourAndMatrixHelpers) {
    // Red and blue swap places, while alpha and green keep theirs.
    EXPECT_EQ(RendererCommon::SwapRedBlue(0x11223344u), 0x11443322u);
    float f[4];
    // The bytes go from highest to lowest, each divided by 255: 0x33 = 51 / 255 = 0.2 and 0x66 =
    // 102 / 255 = 0.4.
    RendererCommon::ColorToFloats(0xFF336600u, f);
    EXPECT_FLOAT_EQ(f[0], 1.0f);
    EXPECT_FLOAT_EQ(f[1], 0.2f);
    EXPECT_FLOAT_EQ(f[2], 0.4f);
    EXPECT_FLOAT_EQ(f[3], 0.0f);

    EXPECT_TRUE(RendererCommon::IsTranslationOnly(TranslationMatrix3(5, -7)));
    Matrix3 sheared = TranslationMatrix3(5, 0);
    // A non-zero off-diagonal entry makes the matrix more than a translation.
    sheared.m[1][0] = 0.5f;
    EXPECT_FALSE(RendererCommon::IsTranslationOnly(sheared));
    Matrix3 projective;
    // A changed m[2][2] also counts as more than a translation.
    projective.m[2][2] = 2.0f;
    EXPECT_FALSE(RendererCommon::IsTranslationOnly(projective));
}

TEST_F(RendererCommonTest, ClippedSubmissionsDrawOnlyWhatLiesInside) {
    device.SetClipRect(FloatRect(0, 0, 100, 100));
    // The fill spans 50 to 150 on both axes and is cut to the clip's 50 to 100.
    device.FillRect(50, 50, 100, 100, 0xFFFFFFFFu);  // one quarter inside
    ASSERT_EQ(device.batches.size(), 1u);
    for (const QuadVertex& v : device.batches[0]) {
        EXPECT_GE(v.x, 50.0f);
        EXPECT_LE(v.x, 100.0f);
        EXPECT_GE(v.y, 50.0f);
        EXPECT_LE(v.y, 100.0f);
    }
    device.batches.clear();
    device.FillRect(200, 200, 10, 10, 0xFFFFFFFFu);  // wholly outside: nothing drawn
    EXPECT_TRUE(device.batches.empty());
}

TEST_F(RendererCommonTest, DegenerateTransformsDoNotTrap) {
    device.SetClipRect(FloatRect(0, 0, 100, 100));
    Matrix3 nan;
    nan.m[0][0] = kNaN;
    nan.m[2][0] = kNaN;
    Matrix3 zero;
    zero.m[0][0] = zero.m[1][1] = zero.m[2][2] = 0.0f;
    Matrix3 huge = TranslationMatrix3(1e30f, -1e30f);
    Matrix3 infinite = TranslationMatrix3(INFINITY, 0.0f);
    // NaN, all-zero, huge and infinite matrices go through the fill, image and outline paths with
    // clipping on. The test passes if none of them traps.
    for (const Matrix3* m : {&nan, &zero, &huge, &infinite}) {
        device.FillRectWithMatrix(m, 10, 10, 0xFF00FF00u);
        device.DrawImageWithMatrix(&image, m, 0xFF00FF00u);
        device.OutlineRectWithMatrix(m, 10, 10, 0xFF00FF00u);
    }
    device.FillRect(10, 10, 0, 0, 0xFFFFFFFFu);
    // A NaN clip rectangle, followed by a draw under it, must not trap either.
    device.SetClipRect(FloatRect(kNaN, kNaN, kNaN, kNaN));
    device.FillRect(10, 10, 5, 5, 0xFFFFFFFFu);
    SUCCEED();
}

// The lock counts nesting: two locks need two unlocks to bring lockDepth back to 0.
TEST_F(RendererCommonTest, DeviceLockIsReentrant) {
    device.LockDevice();
    device.LockDevice();
    EXPECT_EQ(device.lockDepth, 2);
    device.UnlockDevice();
    device.UnlockDevice();
    EXPECT_EQ(device.lockDepth, 0);
}

}  // namespace
}  // namespace Engine
