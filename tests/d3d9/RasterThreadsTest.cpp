// The device rasterises a scene's draws in bands of rows on several threads;
// the bytes must not depend on how many.
#include <cmath>

#include "DeviceFixture.h"
#include "platform/d3d9/RasterThreads.h"

namespace D3D9Test {
namespace {

// Draws one fixed, game-like frame and returns its pixels, so frames drawn with different
// rasterizer thread counts can be compared. Textures made through Texture are kept in textures_
// and released in TearDown.
class RasterThreadsTest : public DeviceFixture {
protected:
    void TearDown() override {
        // Thread count 0 is restored so a setting made in one test does not carry into the next.
        SoftD3D::SetRasterizerThreads(0);
        // Releases every texture this fixture made, before the base fixture tears the device down.
        for (IDirect3DTexture9* texture : textures_) texture->Release();
        DeviceFixture::TearDown();
    }

    // One linear congruential step: multiply by 1664525, add 1013904223 and wrap at 2^32, then
    // drop the low 8 bits and return the upper 24. The same seed always yields the same sequence,
    // and so the same frame.
    static uint32_t Next(uint32_t& seed) {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }

    // Fills a w x h texture from seed and keeps it in textures_. With soft set, alpha falls with
    // squared distance from the centre: for w = h = 32, texel (16,16) gets 255, and texel (0,16)
    // has dx = -32, so 255 - 1024 x 255 / 1024 = 0. Otherwise alpha is noise, and RGB is noise in
    // both cases.
    IDirect3DTexture9* Texture(UINT w, UINT h, uint32_t seed, bool soft) {
        std::vector<uint32_t> texels(size_t(w) * h);
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x) {
                // Soft-edged discs, or noise in every channel.
                const int dx = int(2 * x) - int(w), dy = int(2 * y) - int(h);
                const uint32_t alpha =
                    soft ? uint32_t(std::max(0, 255 - (dx * dx + dy * dy) * 255 / int(w * w)))
                         : Next(seed) & 0xFF;
                texels[size_t(y) * w + x] = alpha << 24 | (Next(seed) & 0xFFFFFF);
            }
        textures_.push_back(MakeTexture(w, h, texels));
        return textures_.back();
    }

    // A frame like a game's: an opaque background, blended sprites with a
    // texture change each, glyph runs modulated by a colour, then what the
    // rectangle path leaves to the triangles: scaled, rotated and bilinear
    // quads, untextured triangles, lines and cleared rectangles.
    std::vector<uint32_t> DrawFrame(UINT w, UINT h) {
        // The frame starts with a clear and resets each state it changes, so every call starts
        // from the same state whatever the previous call left.
        ClearTo(0xFF000000);
        device_->BeginScene();
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        QuadVertex quad[6];
        // Each triangle-list draw must succeed; a failure is reported but the frame goes on.
        auto draw = [&](const QuadVertex* v, UINT triangles) {
            EXPECT_EQ(
                device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, triangles, v, sizeof(QuadVertex)),
                D3D_OK);
        };
        device_->SetTexture(0, background_);
        BuildQuad(quad, 0, 0, float(w), float(h), 0xFFFFFFFF);
        draw(quad, 2);

        // Fixed seed: sprite positions, glyph cells and lines are the same on every call, so
        // frames compare byte for byte.
        uint32_t seed = 11;
        for (int i = 0; i < 300; ++i) {
            device_->SetTexture(0, sprites_[size_t(i) % sprites_.size()]);
            // x runs from -16 to w-1 and y from -16 to h-1, so some 32 x 32 sprites hang over the
            // edges and must be clipped.
            BuildQuad(quad, float(int(Next(seed) % (w + 16)) - 16),
                      float(int(Next(seed) % (h + 16)) - 16), 32, 32, 0xFFFFFFFF);
            draw(quad, 2);
        }

        device_->SetTexture(0, glyphs_);
        // Six vertices per glyph and thirty glyphs per row, sent as one call of 180 / 3 = 60
        // triangles.
        std::vector<QuadVertex> line(6 * 30);
        for (int row = 0; row < 20; ++row) {
            for (int g = 0; g < 30; ++g) {
                // Picks one of 64 cells in an 8 x 8 grid: cell 19 is column 3, row 2, with u from
                // 0.375 to 0.5 and v from 0.25 to 0.375.
                const uint32_t cell = Next(seed) % 64;
                BuildQuad(&line[size_t(g) * 6], float(4 + g * 8), float(3 + row * 13), 8, 12,
                          0xFFFFFF00u, float(cell % 8) / 8, float(cell / 8) / 8,
                          float(cell % 8 + 1) / 8, float(cell / 8 + 1) / 8);
            }
            draw(line.data(), UINT(line.size() / 3));
        }

        // Scaled with bilinear filtering, and rotated.
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device_->SetTexture(0, sprites_[0]);
        // Fractional position and size with vertex alpha 0xC0 exercise bilinear sampling and
        // blending at non-integer edges.
        BuildQuad(quad, 20.3f, 40.7f, 77.5f, 51.25f, 0xC0FFFFFF);
        draw(quad, 2);
        for (int i = 0; i < 12; ++i) {
            // Twelve quads, each turned half a radian further, centred along one row at 60% of the
            // height.
            const float angle = float(i) * 0.5f, cx = float(30 + i * 17), cy = float(h) * 0.6f;
            for (int k = 0; k < 4; ++k) {
                // Corners 90 degrees apart on a circle of radius 20, with k selecting UV (0,0),
                // (1,0), (1,1), (0,1).
                const float a = angle + float(k) * 1.5707963f;
                quad[k] = {cx + 20 * std::cos(a),   cy + 20 * std::sin(a), 0, 0xFFFFFFFF,
                           float(k == 1 || k == 2), float(k >= 2),         0};
            }
            // Splits the four corners into two triangles: after the copies and the swap the list
            // reads c0, c1, c2 and c2, c0, c3.
            quad[4] = quad[0];
            quad[5] = quad[2];
            std::swap(quad[3], quad[5]);
            draw(quad, 2);
        }

        // Untextured, with colours to interpolate, and lines.
        device_->SetTexture(0, nullptr);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        // One half-transparent triangle whose three vertex colours must be interpolated across it.
        QuadVertex triangle[3] = {{5, 5, 0, 0x80FF0000, 0, 0, 0},
                                  {float(w) - 7, float(h) / 2, 0, 0x8000FF00, 0, 0, 0},
                                  {20, float(h) - 3, 0, 0x800000FF, 0, 0, 0}};
        draw(triangle, 1);
        // The frame continues in a second scene that holds the lines and the rectangle clears.
        device_->EndScene();
        std::vector<LineVertex> lines;
        // Forty random endpoints make twenty lines, each with a random opaque colour.
        for (int i = 0; i < 40; ++i)
            lines.push_back({float(Next(seed) % w), float(Next(seed) % h), 0,
                             0xFF000000u | (Next(seed) & 0xFFFFFF), 0});
        device_->BeginScene();
        // Lines use their own vertex format; the quad format is set back afterwards for the next
        // frame.
        device_->SetFVF(kLineFvf);
        device_->DrawPrimitiveUP(D3DPT_LINELIST, UINT(lines.size() / 2), lines.data(),
                                 sizeof(LineVertex));
        device_->SetFVF(kQuadFvf);
        // One rectangle well inside and one flush with the bottom-right corner.
        const D3DRECT cleared[2] = {{10, 10, 30, 25},
                                    {LONG(w) - 40, LONG(h) - 30, LONG(w), LONG(h)}};
        device_->Clear(2, cleared, D3DCLEAR_TARGET, 0xFF204080, 1.0f, 0);
        device_->EndScene();

        // Copies the back buffer row by row into one vector, so two frames compare with a single
        // ==.
        SoftD3D::PixelView view = SoftD3D::BackBuffer(device_);
        std::vector<uint32_t> bytes;
        for (UINT y = 0; y < view.height; ++y)
            for (UINT x = 0; x < view.width; ++x) bytes.push_back(view.At(x, y));
        return bytes;
    }

    // A full-frame background with noise alpha, eight soft-disc sprites from seeds 2 to 9, and a
    // 64 x 96 glyph sheet; this has to run after MakeDevice and before DrawFrame.
    void MakeTextures(UINT w, UINT h) {
        background_ = Texture(w, h, 1, false);
        for (uint32_t kind = 0; kind < 8; ++kind)
            sprites_.push_back(Texture(32, 32, 2 + kind, true));
        glyphs_ = Texture(64, 96, 99, false);
    }

    // Holds the one reference to each texture made through Texture; background_, sprites_ and
    // glyphs_ only point into it.
    std::vector<IDirect3DTexture9*> textures_;
    IDirect3DTexture9* background_ = nullptr;
    std::vector<IDirect3DTexture9*> sprites_;
    IDirect3DTexture9* glyphs_ = nullptr;
};

TEST_F(RasterThreadsTest, FrameBytesDoNotDependOnTheThreadCount) {
    // An odd height, so that bands split it unevenly.
    constexpr UINT kWidth = 256, kHeight = 197;
    MakeDevice(kWidth, kHeight);
    MakeTextures(kWidth, kHeight);
    // The single-threaded frame is the reference every other count is compared against.
    SoftD3D::SetRasterizerThreads(1);
    const std::vector<uint32_t> oneThread = DrawFrame(kWidth, kHeight);
    // 197 is prime, so no count above 1 splits the rows evenly.
    for (int threads : {2, 3, 4, 8, 13}) {
        SoftD3D::SetRasterizerThreads(threads);
        EXPECT_EQ(DrawFrame(kWidth, kHeight), oneThread) << threads << " threads";
    }
}

TEST_F(RasterThreadsTest, LockingATextureFinishesTheDrawsThatUseIt) {
    MakeDevice(16, 64);
    SoftD3D::SetRasterizerThreads(4);
    IDirect3DTexture9* texture = MakeTexture(1, 1, {0xFF00FF00});
    textures_.push_back(texture);
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device_->BeginScene();
    QuadVertex quad[6];
    BuildQuad(quad, 0, 0, 16, 64, 0xFFFFFFFF);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(QuadVertex)), D3D_OK);
    // Changed within the scene: the draw before took the old texel.
    D3DLOCKED_RECT locked;
    // The lock has to let the earlier draw finish with the green texel before the texel is
    // overwritten with red.
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    *static_cast<uint32_t*>(locked.pBits) = 0xFFFF0000;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    // The second quad covers only rows 32 to 63, so row 10 keeps the first draw's green and row 50
    // shows the red.
    BuildQuad(quad, 0, 32, 16, 32, 0xFFFFFFFF);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(QuadVertex)), D3D_OK);
    device_->EndScene();
    EXPECT_EQ(Pixel(8, 10), 0xFF00FF00u);
    EXPECT_EQ(Pixel(8, 50), 0xFFFF0000u);
}

TEST_F(RasterThreadsTest, ATextureReleasedWithinTheSceneStillDraws) {
    MakeDevice(8, 8);
    SoftD3D::SetRasterizerThreads(2);
    IDirect3DTexture9* texture = MakeTexture(1, 1, {0xFF3366CC});
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device_->BeginScene();
    QuadVertex quad[6];
    BuildQuad(quad, 0, 0, 8, 8, 0xFFFFFFFF);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(QuadVertex)), D3D_OK);
    // After unbinding and the application's Release, only the draw queued earlier in the scene
    // still uses the texture; the pixel after EndScene shows it still sampled it.
    device_->SetTexture(0, nullptr);
    texture->Release();  // the application's last reference
    device_->EndScene();
    EXPECT_EQ(Pixel(4, 4), 0xFF3366CCu);
}

}  // namespace
}  // namespace D3D9Test
