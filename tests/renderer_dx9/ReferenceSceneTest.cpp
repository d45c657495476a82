// The reference scene: fills, blending, images 1:1, modulated and
// magnified, additive blending, lines, clipping and the alpha test, drawn
// through the renderer and compared pixel by pixel with a picture painted
// here by the blending rules of Direct3D 9.
#include <functional>

#include "RendererFixture.h"

namespace D3D9RendererTest {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr uint32_t kClear = 0xFF203040u;

int Channel(uint32_t argb, int shift) {
    return int((argb >> shift) & 0xFF);
}

// a * b / 255 rounded, per channel: texture times diffuse colour.
uint32_t Modulate(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= uint32_t((Channel(a, shift) * Channel(b, shift) + 127) / 255) << shift;
    return out;
}

// source x source alpha + destination x destinationFactor, the sum rounded
// and capped, per channel.
uint32_t Blend(uint32_t source, uint32_t destination, bool additive) {
    const int alpha = Channel(source, 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = additive ? 255 : 255 - alpha;
        const int sum = Channel(source, shift) * alpha + Channel(destination, shift) * d;
        out |= uint32_t(std::min(255, (sum + 127) / 255)) << shift;
    }
    return out | 0xFF000000u;  // an X8R8G8B8 back buffer
}

class Canvas {
public:
    Canvas() : pixels_(size_t(kWidth) * kHeight, kClear) {}

    // Puts `color(x, y)` over the rectangle [x0, x1) x [y0, y1).
    void Paint(int x0, int y0, int x1, int y1, const std::function<uint32_t(int, int)>& color,
               bool additive = false) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) At(x, y) = Blend(color(x, y), At(x, y), additive);
    }
    uint32_t& At(int x, int y) { return pixels_[size_t(y) * kWidth + x]; }

private:
    std::vector<uint32_t> pixels_;
};

class ReferenceSceneTest : public RendererFixture {};

TEST_F(ReferenceSceneTest, MatchesThePaintedPicture) {
    D3D9Renderer& r = MakeRenderer(kWidth, kHeight);
    const std::vector<uint32_t> gradient = Gradient(8, 8);
    D3D9Image& sprite = ImageOf(8, 8, gradient);
    const std::vector<uint32_t> checks = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    D3D9Image& small = ImageOf(2, 2, checks);
    const std::vector<uint32_t> ramp = {0x40FFFFFFu, 0x80FFFFFFu, 0x81FFFFFFu, 0xFFFFFFFFu};
    D3D9Image& fade = ImageOf(4, 1, ramp);
    Canvas expected;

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

    // Magnified twice with point sampling: each texel covers 2 x 2 pixels.
    Engine::ImageDrawOptions twice;
    twice.flags = Engine::ImageDrawOptions::kWidth | Engine::ImageDrawOptions::kHeight;
    twice.width = 4.0f;
    twice.height = 4.0f;
    r.DrawImageAtWithOptions(&small, 40.0f, 16.0f, &twice);
    expected.Paint(40, 16, 44, 20,
                   [&](int x, int y) { return checks[(y - 16) / 2 * 2 + (x - 40) / 2]; });

    r.SetBlendFactors(Engine::kBlendSrcAlpha, Engine::kBlendOne);
    r.FillRect(0.0f, 30.0f, 16.0f, 8.0f, 0xFF404040u);
    expected.Paint(
        0, 30, 16, 38, [](int, int) { return 0xFF404040u; }, true);
    r.SetBlendFactors(Engine::kBlendSrcAlpha, Engine::kBlendInvSrcAlpha);

    r.DrawLine(2.0f, 44.0f, 30.0f, 44.0f, 0xFFFFFF00u);  // the last pixel is drawn
    expected.Paint(2, 44, 31, 45, [](int, int) { return 0xFFFFFF00u; });

    r.SetClipRect(Engine::FloatRect(50.0f, 30.0f, 6.0f, 6.0f));
    r.FillRect(40.0f, 24.0f, 24.0f, 24.0f, 0xFFFFFFFFu);
    r.ResetClipRect();
    expected.Paint(50, 30, 56, 36, [](int, int) { return 0xFFFFFFFFu; });

    // Translucent texels, plain and modulated, over the red and green fills.
    std::vector<uint32_t> glass(8 * 4);
    for (int i = 0; i < 32; ++i)
        glass[size_t(i)] = (uint32_t(i * 8 + 3) << 24) | (0x3060C0u + uint32_t(i));
    D3D9Image& pane = ImageOf(8, 4, glass);
    r.DrawImageAt(&pane, 8.0f, 4.0f, 0xFFFFFFFFu);
    expected.Paint(8, 4, 16, 8, [&](int x, int y) { return glass[size_t((y - 4) * 8 + x - 8)]; });
    r.DrawImageAt(&pane, 18.0f, 9.0f, 0xC0FF8040u);
    expected.Paint(18, 9, 26, 13, [&](int x, int y) {
        return Modulate(glass[size_t((y - 9) * 8 + x - 18)], 0xC0FF8040u);
    });

    r.SetAlphaTestEnabled(true);
    r.SetAlphaTestFunc(Engine::kCompareGreater);
    r.SetAlphaTestRef(0x80);
    r.DrawImageAt(&fade, 20.0f, 40.0f, 0xFFFFFFFFu);
    r.SetAlphaTestEnabled(false);
    expected.Paint(22, 40, 24, 41, [&](int x, int) { return ramp[size_t(x - 20)]; });

    ASSERT_TRUE(r.EndFrame());

    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (Pixel(x, y) != expected.At(x, y) && ++wrong <= 10)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << Pixel(x, y)
                              << " expected " << expected.At(x, y);
    EXPECT_EQ(wrong, 0);
}

// Every source alpha and colour over many targets: a 256 x 256 picture whose
// alpha runs along x, blended 1:1 over another, plain and modulated.
TEST_F(ReferenceSceneTest, BlendingMatchesTheRuleForEveryAlpha) {
    D3D9Renderer& r = MakeRenderer(256, 256);
    std::vector<uint32_t> under(256 * 256), over(256 * 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) {
            under[y * 256 + x] = 0xFF000000u | y << 16 | x << 8 | (x ^ y);
            over[y * 256 + x] = x << 24 | (255 - y) << 16 | y << 8 | ((x * 7) & 0xFF);
        }
    D3D9Image& base = ImageOf(256, 256, under);
    D3D9Image& top = ImageOf(256, 256, over);
    for (uint32_t color : {0xFFFFFFFFu, 0xC08040FFu}) {
        SCOPED_TRACE(color);
        ASSERT_TRUE(r.BeginFrame());
        r.DrawImageAt(&base, 0.0f, 0.0f, 0xFFFFFFFFu);
        r.DrawImageAt(&top, 0.0f, 0.0f, color);
        ASSERT_TRUE(r.EndFrame());
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const size_t i = size_t(y) * 256 + size_t(x);
                wrong += Pixel(x, y) != Blend(Modulate(over[i], color), under[i], false);
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace D3D9RendererTest
