// One reference scene drawn through Graphics by the Direct3D 9 renderer (the
// software device) and by the OpenGL renderer (Mesa, offscreen) into a back
// render target each: both pictures are checked at chosen pixels against
// values worked out here, and against each other pixel by pixel.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "foundation/Transform2D.h"
#include "graphics/Graphics.h"
#include "renderer_dx9/RendererFixture.h"
#include "renderer_gl/GlEnvironment.h"

namespace RendererCompareTest {
namespace {

using Engine::Matrix3;
using Engine::Transform2D;
using Engine::Vector2;

constexpr int kWidth = 256;
constexpr int kHeight = 192;
constexpr uint32_t kClear = 0xFF203040u;
// Per channel: the two rasterisers round their 8-bit arithmetic differently.
constexpr int kTolerance = 2;

using Picture = std::vector<uint32_t>;

int Channel(uint32_t argb, int shift) {
    return int((argb >> shift) & 0xFF);
}

// The largest per-channel difference; alpha included (both renderers blend
// the target's alpha with the colour factors).
int Difference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(Channel(a, shift) - Channel(b, shift)));
    return most;
}

uint32_t Modulate(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= uint32_t((Channel(a, shift) * Channel(b, shift) + 127) / 255) << shift;
    return out;
}

// source x source alpha + destination x (1 - source alpha), or + destination
// when additive, per channel, capped; alpha blends the same way.
uint32_t Blend(uint32_t source, uint32_t destination, bool additive = false) {
    const int alpha = Channel(source, 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = additive ? 255 : 255 - alpha;
        const int sum = Channel(source, shift) * alpha + Channel(destination, shift) * d;
        out |= uint32_t(std::min(255, (sum + 127) / 255)) << shift;
    }
    return out;
}

// Bilinear sample with clamping at texel-space (u, v) of a w x h picture.
uint32_t Bilinear(const Picture& texels, int w, int h, float u, float v) {
    const float fu = u - 0.5f, fv = v - 0.5f;
    const int x0 = int(std::floor(fu)), y0 = int(std::floor(fv));
    const float ax = fu - float(x0), ay = fv - float(y0);
    auto at = [&](int x, int y, int shift) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return float(Channel(texels[size_t(y) * w + x], shift));
    };
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float top = at(x0, y0, shift) * (1 - ax) + at(x0 + 1, y0, shift) * ax;
        const float bottom = at(x0, y0 + 1, shift) * (1 - ax) + at(x0 + 1, y0 + 1, shift) * ax;
        out |= uint32_t(std::lround(top * (1 - ay) + bottom * ay)) << shift;
    }
    return out;
}

// The scene's images and placements, shared by the drawing and the checks.
struct Scene {
    Picture gradient = Picture(32 * 32);  // opaque, every texel tells where it is
    Picture glass = Picture(32 * 16);     // alpha runs along x
    Picture spin = Picture(16 * 16);      // drawn turned 30 degrees, linear
    Picture tiles = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu,  // magnified 8 times
                     0xFF000000u, 0xFF808080u, 0xFFFF00FFu, 0xFF00FFFFu,  // with linear
                     0xFF102030u, 0xFFF0E0D0u, 0xFF40C040u, 0xFFC04040u,  // filtering
                     0xFF4040C0u, 0xFFFFFF00u, 0xFF7F7F7Fu, 0xFF010203u};
    Picture glyphs = Picture(16 * 8);  // two 8 x 8 glyphs, coverage in alpha
    Transform2D turn;
    Matrix3 turned;  // the rotated image's placed matrix

    Scene() {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                gradient[size_t(y) * 32 + x] =
                    0xFF000000u | uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x55u;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                glass[size_t(y) * 32 + x] =
                    uint32_t(x * 8 + 3) << 24 | 0x3060C0u | uint32_t(y * 4) << 8;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                spin[size_t(y) * 16 + x] =
                    0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | 0x80u;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                glyphs[size_t(y) * 16 + x] =
                    (x < 8 ? (x + y) % 3 == 0 : y == x - 8) ? 0xFFFFFFFFu : 0x00FFFFFFu;
        turn.MakeRotationDegrees(30.0f);
        turn.ToMatrix3(turned);
        turned = turned * Engine::TranslationMatrix3(100.0f, 140.0f);
    }

    // Texel-space coordinates under the centre of pixel (x, y) for the
    // rotated image (the matrix is a rotation and a translation).
    Vector2 SpinTexel(int x, int y) const {
        const float dx = float(x) + 0.5f - turned.m[2][0];
        const float dy = float(y) + 0.5f - turned.m[2][1];
        return Vector2(dx * turned.m[0][0] + dy * turned.m[0][1] + 8.0f,
                       dx * turned.m[1][0] + dy * turned.m[1][1] + 8.0f);
    }
};

std::shared_ptr<Engine::Image> MakeImage(Engine::Renderer& r, int w, int h, const Picture& p) {
    std::shared_ptr<Engine::Image> image = r.CreateImage();
    EXPECT_TRUE(image->SetPixels(w, h, p.data()));
    return image;
}

// Draws the scene with the current renderer `r` into a new back render
// target and reads it back; empty when the target could not be used.
Picture DrawScene(Engine::Renderer& r, const Scene& s) {
    Engine::SetGameSize(kWidth, kHeight);
    const auto gradient = MakeImage(r, 32, 32, s.gradient);
    const auto glass = MakeImage(r, 32, 16, s.glass);
    const auto spin = MakeImage(r, 16, 16, s.spin);
    const auto tiles = MakeImage(r, 4, 4, s.tiles);
    const auto font = MakeImage(r, 16, 8, s.glyphs);
    const std::shared_ptr<Engine::Image> target = r.CreateImage();
    if (!target->Create(kWidth, kHeight) || !r.SetRenderTarget(target.get())) return {};
    r.SetClearColor(kClear);
    if (!r.BeginFrame()) return {};

    Engine::Graphics g;
    g.SetLinearFiltering(false);
    g.SetWrapMode(Engine::kWrapClamp);
    g.SetBlendMode(0);
    g.SetDrawColor(Engine::Color(0xFFFF0000u));
    g.FillRectangle(8.0f, 8.0f, 80.0f, 40.0f);
    g.SetDrawColor(Engine::Color(0x8000FF00u));
    g.FillRectangle(48.0f, 24.0f, 80.0f, 40.0f);

    g.SetDrawColor(Engine::Color(0xFFFFFFFFu));
    g.DrawImageAt(gradient.get(), 140.0f, 8.0f);
    g.DrawImageAt(glass.get(), 16.0f, 30.0f);

    g.SetBlendMode(1);
    g.SetDrawColor(Engine::Color(0xFF404040u));
    g.FillRectangle(0.0f, 120.0f, 64.0f, 32.0f);
    g.SetBlendMode(0);

    g.SetLinearFiltering(true);
    g.SetDrawColor(Engine::Color(0xFFFFFFFFu));
    g.DrawImageWithMatrix(spin.get(), s.turn, 100.0f, 140.0f);
    Transform2D eightTimes;
    eightTimes.MakeScale(8.0f, 8.0f);
    g.DrawImageWithMatrix(tiles.get(), eightTimes, 166.0f, 76.0f);
    g.SetLinearFiltering(false);

    g.SetClipRectangle(200.0f, 100.0f, 20.0f, 20.0f);
    g.FillRectangle(180.0f, 80.0f, 60.0f, 60.0f);
    g.SetClipRectangle(0.0f, 0.0f, float(kWidth), float(kHeight));

    g.SetDrawColor(Engine::Color(0xFFFFFF00u));
    g.DrawSegment(10, 170, 120, 170);

    Engine::ImageQuad text[3];
    const float columns[3] = {0.0f, 0.5f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        text[i].x = 130.0f + 8.0f * float(i);
        text[i].y = 150.0f;
        text[i].width = text[i].height = 8.0f;
        text[i].source = Engine::FloatRect(columns[i], 0.0f, 0.5f, 1.0f);
        text[i].color = 0xFFFFFF00u;
    }
    g.DrawImageQuads(font.get(), text, 3);

    if (!r.EndFrame() || !r.SetRenderTarget(nullptr)) return {};
    Picture picture(size_t(kWidth) * kHeight);
    if (!target->GetPixels(picture.data(), picture.size() * 4)) return {};
    return picture;
}

// The one pixel the two rules decide differently: Direct3D 9 draws a line's
// last pixel (D3DRS_LASTPIXEL is on by default), OpenGL's diamond-exit rule
// leaves it out. Filled triangles follow the same top-left rule in both.
bool IsLineEnd(int x, int y) {
    return x == 120 && y == 170;
}

struct Expected {
    int x, y;
    uint32_t argb;
    const char* what;
};

std::vector<Expected> ExpectedPixels(const Scene& s) {
    const uint32_t red = 0xFFFF0000u, green = 0x8000FF00u;
    std::vector<Expected> out = {
        {4, 4, kClear, "clear"},
        {20, 20, red, "solid fill"},
        {87, 23, red, "solid fill's last column"},
        {10, 47, red, "solid fill's last row"},
        {88, 20, kClear, "right of the solid fill"},
        {60, 30, Blend(green, red), "half-transparent fill over the solid fill"},
        {100, 50, Blend(green, kClear), "half-transparent fill over the clear colour"},
        {127, 63, Blend(green, kClear), "half-transparent fill's last pixel"},
        {150, 20, s.gradient[12 * 32 + 10], "opaque image"},
        {171, 39, s.gradient[31 * 32 + 31], "opaque image's last pixel"},
        {20, 33, Blend(s.glass[3 * 32 + 4], red), "translucent image over red"},
        {47, 45, Blend(s.glass[15 * 32 + 31], red), "translucent image over red, last pixel"},
        {10, 130, Blend(0xFF404040u, kClear, true), "additive fill"},
        {205, 105, 0xFFFFFFFFu, "inside the clip rectangle"},
        {199, 105, kClear, "left of the clip rectangle"},
        {210, 120, kClear, "below the clip rectangle"},
        {60, 170, 0xFFFFFF00u, "line"},
        {60, 169, kClear, "above the line"},
        {60, 171, kClear, "below the line"},
    };
    for (const auto& [x, y] : {std::pair{100, 140}, {104, 137}, {95, 144}}) {
        const Vector2 t = s.SpinTexel(x, y);
        out.push_back({x, y, Bilinear(s.spin, 16, 16, t.x, t.y), "rotated image"});
    }
    for (const auto& [x, y] : {std::pair{150, 60}, {154, 64}, {158, 70}, {175, 85}, {181, 91}})
        out.push_back({x, y,
                       Bilinear(s.tiles, 4, 4, (float(x) + 0.5f - 150.0f) / 8.0f,
                                (float(y) + 0.5f - 60.0f) / 8.0f),
                       "magnified image (clamped to its edge texels)"});
    for (const auto& [x, y] : {std::pair{130, 150}, {131, 150}, {140, 152}, {146, 157}}) {
        const int glyph = (x - 130) / 8;
        const int column = (glyph == 1 ? 8 : 0) + (x - 130) % 8;
        out.push_back(
            {x, y, Blend(Modulate(s.glyphs[size_t(y - 150) * 16 + column], 0xFFFFFF00u), kClear),
             "glyph"});
    }
    return out;
}

class RendererComparisonTest : public D3D9RendererTest::RendererFixture {
protected:
    Picture DrawWithDirect3D9() {
        MakeRenderer(kWidth, kHeight);
        return DrawScene(*renderer_, scene_);
    }

    // Made, drawn and torn down here, before the fixture's Direct3D 9
    // renderer, so only one renderer is ever current.
    Picture DrawWithOpenGl() {
        auto renderer = std::make_shared<Engine::GlWinRenderer>();
        Engine::SetCurrentRenderer(renderer);
        Engine::OsWinData window(GlTest::GlWindow());
        Picture picture;
        if (renderer->CreateDevice(&window, kWidth, kHeight))
            picture = DrawScene(*renderer, scene_);
        else
            ADD_FAILURE() << "no OpenGL device";
        renderer->DestroyDevice();
        Engine::SetCurrentRenderer(nullptr);
        return picture;
    }

    void ExpectTheWorkedOutPixels(const Picture& picture) {
        ASSERT_EQ(picture.size(), size_t(kWidth) * kHeight);
        for (const Expected& e : ExpectedPixels(scene_)) {
            const uint32_t actual = picture[size_t(e.y) * kWidth + e.x];
            EXPECT_LE(Difference(actual, e.argb), kTolerance)
                << e.what << " at (" << e.x << ", " << e.y << "): " << std::hex << actual
                << " expected " << e.argb;
        }
    }

    Scene scene_;
};

TEST_F(RendererComparisonTest, Direct3D9PictureHasTheWorkedOutPixels) {
    ExpectTheWorkedOutPixels(DrawWithDirect3D9());
}

TEST_F(RendererComparisonTest, OpenGlPictureHasTheWorkedOutPixels) {
    if (!GlTest::GlUnavailableReason().empty()) GTEST_SKIP() << GlTest::GlUnavailableReason();
    ExpectTheWorkedOutPixels(DrawWithOpenGl());
}

TEST_F(RendererComparisonTest, BothRenderersDrawTheSamePicture) {
    if (!GlTest::GlUnavailableReason().empty()) GTEST_SKIP() << GlTest::GlUnavailableReason();
    const Picture gl = DrawWithOpenGl();
    const Picture d3d = DrawWithDirect3D9();
    ASSERT_EQ(gl.size(), size_t(kWidth) * kHeight);
    ASSERT_EQ(d3d.size(), gl.size());
    int apart = 0, edge = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t a = d3d[size_t(y) * kWidth + x], b = gl[size_t(y) * kWidth + x];
            if (Difference(a, b) <= kTolerance) continue;
            if (IsLineEnd(x, y)) {
                ++edge;
            } else if (++apart <= 12) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): Direct3D 9 " << std::hex << a
                              << ", OpenGL " << b;
            }
        }
    EXPECT_EQ(apart, 0);
    EXPECT_LE(edge, 1);
}

}  // namespace
}  // namespace RendererCompareTest
