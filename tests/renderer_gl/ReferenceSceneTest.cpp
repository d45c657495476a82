// The reference scene on Mesa: fills, an opaque, a modulated, a rotated and
// an alpha-blended image, additive blending, clipping, a line and text, drawn
// into the back render target, read back with GetPixels and compared pixel by
// pixel with a picture painted here by OpenGL's blending rules.
#include <cmath>
#include <functional>

#include "Fixtures.h"
#include "foundation/Matrix3.h"

namespace GlTest {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;  // in a 64 x 64 texture: the picture is not the whole texture
constexpr uint32_t kClear = 0xFF203040u;
constexpr int kTolerance = 2;  // rounding of the rasteriser's 8-bit arithmetic

int Channel(uint32_t argb, int shift) {
    return int((argb >> shift) & 0xFF);
}

// Per channel a * b / 255: a texel times the vertex colour.
uint32_t Modulate(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= uint32_t((Channel(a, shift) * Channel(b, shift) + 127) / 255) << shift;
    return out;
}

// Colour channels of source x source alpha + destination x (1 - source
// alpha), or + destination for additive blending, capped.
uint32_t Blend(uint32_t source, uint32_t destination, bool additive) {
    const int alpha = Channel(source, 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = additive ? 255 : 255 - alpha;
        const int sum = Channel(source, shift) * alpha + Channel(destination, shift) * d;
        out |= uint32_t(std::min(255, (sum + 127) / 255)) << shift;
    }
    return out;
}

// The expected picture; alpha is not compared (the target's alpha holds
// blended coverage, which nothing reads).
class Canvas {
public:
    Canvas() : pixels_(size_t(kWidth) * kHeight, kClear & 0xFFFFFFu), known_(pixels_.size(), 1) {}

    // Puts `color(x, y)` over [x0, x1) x [y0, y1).
    void Paint(int x0, int y0, int x1, int y1, const std::function<uint32_t(int, int)>& color,
               bool additive = false) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) At(x, y) = Blend(color(x, y), At(x, y), additive);
    }
    // Pixels whose coverage the rasterisation rules leave open.
    void Unknown(int x, int y) { known_[size_t(y) * kWidth + x] = 0; }
    bool Known(int x, int y) const { return known_[size_t(y) * kWidth + x] != 0; }
    uint32_t& At(int x, int y) { return pixels_[size_t(y) * kWidth + x]; }

private:
    std::vector<uint32_t> pixels_;
    std::vector<uint8_t> known_;
};

bool Close(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > kTolerance) return false;
    return true;
}

// Pixels (x, y) -> 0xFF000000 | x << 21 | y << 13 | 0x55: every texel tells
// where it came from.
std::vector<uint32_t> Gradient(int side) {
    std::vector<uint32_t> pixels(size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            pixels[size_t(y) * side + x] =
                0xFF000000u | uint32_t(x * 32) << 16 | uint32_t(y * 32) << 8 | 0x55u;
    return pixels;
}

class ReferenceSceneTest : public WindowTest {};

TEST_F(ReferenceSceneTest, TheBackRenderTargetHoldsThePaintedPicture) {
    Engine::SetGameSize(kWidth, kHeight);
    ASSERT_TRUE(CreateDevice());
    Engine::GlRenderer& r = *renderer_;
    ASSERT_TRUE(r.SupportsRenderTargets());

    const std::vector<uint32_t> gradient = Gradient(8);
    Engine::GlImage& sprite = NewImage();
    ASSERT_TRUE(sprite.SetPixels(8, 8, gradient.data()));
    Engine::GlImage& ghost = NewImage();
    const std::vector<uint32_t> half(8 * 8, 0x80FF00FFu);
    ASSERT_TRUE(ghost.SetPixels(8, 8, half.data()));
    // Two 8 x 8 glyphs side by side: coverage in the alpha of white pixels.
    std::vector<uint32_t> glyphs(16 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            glyphs[size_t(y) * 16 + x] =
                (x < 8 ? (x + y) % 3 == 0 : y == x - 8) ? 0xFFFFFFFFu : 0x00FFFFFFu;
    Engine::GlImage& font = NewImage();
    ASSERT_TRUE(font.SetPixels(16, 8, glyphs.data()));
    Engine::GlImage& target = NewImage();
    ASSERT_TRUE(target.Create(kWidth, kHeight));
    Canvas expected;

    ASSERT_TRUE(r.SetRenderTarget(&target));
    r.SetClearColor(kClear);
    ASSERT_TRUE(r.BeginFrame());

    r.FillRect(2.0f, 2.0f, 20.0f, 10.0f, 0xFFFF0000u);
    expected.Paint(2, 2, 22, 12, [](int, int) { return 0xFFFF0000u; });

    r.FillRect(12.0f, 6.0f, 20.0f, 10.0f, 0x8000FF00u);
    expected.Paint(12, 6, 32, 16, [](int, int) { return 0x8000FF00u; });

    r.DrawImageAt(&sprite, 40.0f, 4.0f, 0xFFFFFFFFu);
    expected.Paint(40, 4, 48, 12, [&](int x, int y) { return gradient[(y - 4) * 8 + (x - 40)]; });

    r.DrawImageAt(&sprite, 52.0f, 4.0f, 0xFF808080u);
    expected.Paint(52, 4, 60, 12, [&](int x, int y) {
        return Modulate(gradient[(y - 4) * 8 + (x - 52)], 0xFF808080u);
    });

    r.DrawImageAt(&ghost, 2.0f, 20.0f, 0xFFFFFFFFu);
    expected.Paint(2, 20, 10, 28, [](int, int) { return 0x80FF00FFu; });

    // A quarter turn about (30, 24): local (x, y) goes to (-y, x).
    const Engine::Matrix3 turn =
        Engine::RotationMatrix3(3.14159265f / 2) * Engine::TranslationMatrix3(30.0f, 24.0f);
    r.DrawImageWithMatrix(&sprite, &turn, 0xFFFFFFFFu);
    expected.Paint(26, 20, 34, 28, [&](int x, int y) {
        const float lx = x + 0.5f - 30.0f, ly = y + 0.5f - 24.0f;
        const int column = int(std::floor(ly + 4.0f)), row = int(std::floor(-lx + 4.0f));
        return gradient[size_t(row) * 8 + size_t(column)];
    });

    r.SetBlendFactors(Engine::kBlendSrcAlpha, Engine::kBlendOne);
    r.FillRect(0.0f, 30.0f, 16.0f, 8.0f, 0xFF404040u);
    expected.Paint(
        0, 30, 16, 38, [](int, int) { return 0xFF404040u; }, true);
    r.SetBlendFactors(Engine::kBlendSrcAlpha, Engine::kBlendInvSrcAlpha);

    r.SetClipRect(Engine::FloatRect(50.0f, 30.0f, 6.0f, 6.0f));
    r.FillRect(40.0f, 24.0f, 24.0f, 24.0f, 0xFFFFFFFFu);
    r.ResetClipRect();
    expected.Paint(50, 30, 56, 36, [](int, int) { return 0xFFFFFFFFu; });

    // Along pixel centres; the end pixels are left to the line rules.
    r.DrawLine(2.5f, 44.5f, 30.5f, 44.5f, 0xFFFFFF00u);
    expected.Paint(3, 44, 30, 45, [](int, int) { return 0xFFFFFF00u; });
    expected.Unknown(2, 44);
    expected.Unknown(30, 44);

    Engine::ImageQuad text[3];
    const float columns[3] = {0.0f, 0.5f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        text[i].x = 20.0f + 8.0f * float(i);
        text[i].y = 34.0f;
        text[i].width = 8.0f;
        text[i].height = 8.0f;
        text[i].source = Engine::FloatRect(columns[i], 0.0f, 0.5f, 1.0f);
        text[i].color = 0xFFFFFF00u;
    }
    r.DrawImageQuads(&font, text, 3);
    expected.Paint(20, 34, 44, 42, [&](int x, int y) {
        const int glyph = (x - 20) / 8;
        const int column = int(columns[glyph] * 16) + (x - 20) % 8;
        return Modulate(glyphs[size_t(y - 34) * 16 + column], 0xFFFFFF00u);
    });

    ASSERT_TRUE(r.EndFrame());
    ASSERT_TRUE(r.SetRenderTarget(nullptr));

    int width = 0, height = 0;
    ASSERT_TRUE(target.GetTexturedSize(width, height));
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    std::vector<uint32_t> picture(size_t(kWidth) * kHeight);
    ASSERT_TRUE(target.GetPixels(picture.data(), picture.size() * 4));
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t actual = picture[size_t(y) * kWidth + x];
            if (expected.Known(x, y) && !Close(actual, expected.At(x, y)) && ++wrong <= 10)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << actual
                              << " expected " << expected.At(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace GlTest
