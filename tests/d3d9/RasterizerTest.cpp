/*
 * Checks the pixels the software rasterizer writes for small draws made through the fixture's
 * helpers. It covers exact one-to-one blits under both filters and address modes, magnification
 * filtering, the top-left fill rule, culling by winding, and lines with and without the last
 * pixel. It also covers viewport clipping of draws and clears, world transforms with depth
 * clipping, fill modes, pretransformed vertices and lighting with no lights. Most tests clear to
 * kClear first, then compare or count the pixels that changed.
 */
#include "DeviceFixture.h"

namespace D3D9Test {
namespace {

using RasterizerTest = DeviceFixture;

// Background colour: a pixel still equal to it was not drawn, which is what CountOther relies on
// below.
constexpr uint32_t kClear = 0xFF102030;

TEST_F(RasterizerTest, OneToOneBlitIsExactUnderPointAndLinear) {
    MakeDevice(24, 16);
    struct Size {
        UINT w, h;
    } sizes[] = {{7, 5}, {16, 8}, {1, 1}};
    for (Size size : sizes) {
        std::vector<uint32_t> texels(size.w * size.h);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = 0xFF000000u | uint32_t(i * 0x0A1B2C + 0x123456);
        IDirect3DTexture9* texture = MakeTexture(size.w, size.h, texels);
        device_->SetTexture(0, texture);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        for (DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
            for (DWORD address : {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP}) {
                device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
                device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
                device_->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
                device_->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
                ClearTo(kClear);
                // The quad is exactly the texture's size at (3,2), so each pixel centre meets a
                // texel centre and neither filter nor address mode may change a value.
                ASSERT_EQ(DrawQuad(3, 2, float(size.w), float(size.h), 0xFFFFFFFF), D3D_OK);
                for (UINT y = 0; y < 16; ++y)
                    for (UINT x = 0; x < 24; ++x) {
                        bool inside = x >= 3 && x < 3 + size.w && y >= 2 && y < 2 + size.h;
                        uint32_t expected = inside ? texels[(y - 2) * size.w + (x - 3)] : kClear;
                        ASSERT_EQ(Pixel(x, y), expected)
                            << size.w << "x" << size.h << " filter " << filter << " address "
                            << address << " at " << x << "," << y;
                    }
            }
        }
        device_->SetTexture(0, nullptr);
        texture->Release();
    }
}

TEST_F(RasterizerTest, MagnifiedTexelsFollowTheFilter) {
    MakeDevice(4, 1);
    // Black then white, stretched over four pixels.
    IDirect3DTexture9* texture = MakeTexture(2, 1, {0xFF000000, 0xFFFFFFFF});
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    struct Case {
        DWORD filter;
        uint32_t expected[4];
    } cases[] = {
        {D3DTEXF_POINT, {0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}},
        {D3DTEXF_LINEAR, {0xFF000000, 0xFF404040, 0xFFBFBFBF, 0xFFFFFFFF}},
    };
    // Pixel centres map to texel positions -0.25, 0.25, 0.75 and 1.25. Clamped LINEAR gives pixel
    // 1 a quarter of white (0x40) and pixel 2 three quarters (0xBF), while POINT takes the nearer
    // texel.
    for (const Case& c : cases) {
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, c.filter);
        ClearTo(kClear);
        DrawQuad(0, 0, 4, 1, 0xFFFFFFFF);
        for (UINT x = 0; x < 4; ++x) EXPECT_EQ(Pixel(x, 0), c.expected[x]) << c.filter << x;
    }
    // Wrapping blends the last texel with the first at the edges.
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    // The filter is still LINEAR from the last case, so position -0.25 now mixes a quarter of the
    // white last texel in, and 1.25 a quarter of the black first texel.
    ClearTo(kClear);
    DrawQuad(0, 0, 4, 1, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(0, 0), 0xFF404040u);
    EXPECT_EQ(Pixel(3, 0), 0xFFBFBFBFu);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RasterizerTest, TopLeftRuleCoversSharedEdgesOnce) {
    MakeDevice(12, 12);
    // Additive ONE + ONE blending: a pixel covered twice would read 0x20 per channel, so an exact
    // 0x101010 proves single coverage.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ClearTo(0xFF000000);
    // Corners on pixel centres: the quad's top and left edges are in, its
    // bottom and right edges out, and the diagonal belongs to one triangle.
    ASSERT_EQ(DrawQuad(1, 1, 4, 4, 0xFF101010, 0, 0, 1, 1, 0.0f), D3D_OK);
    // A fan of four triangles around a centre on a pixel centre.
    QuadVertex fan[12];
    // Four triangles share the centre (8,8) and the spokes to the ring corners, and together fill
    // the square from 6 to 10.
    const float cx = 8, cy = 8;
    const float ring[5][2] = {{6, 6}, {10, 6}, {10, 10}, {6, 10}, {6, 6}};
    for (int i = 0; i < 4; ++i) {
        fan[i * 3 + 0] = {cx, cy, 0, 0xFF101010, 0, 0, 0};
        fan[i * 3 + 1] = {ring[i][0], ring[i][1], 0, 0xFF101010, 0, 0, 0};
        fan[i * 3 + 2] = {ring[i + 1][0], ring[i + 1][1], 0, 0xFF101010, 0, 0, 0};
    }
    device_->BeginScene();
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4, fan, sizeof(QuadVertex)), D3D_OK);
    device_->EndScene();
    // The quad must cover 1 to 4 and the fan 6 to 9 on both axes, nothing else and nothing twice.
    for (UINT y = 0; y < 12; ++y)
        for (UINT x = 0; x < 12; ++x) {
            bool quad = x >= 1 && x < 5 && y >= 1 && y < 5;
            bool square = x >= 6 && x < 10 && y >= 6 && y < 10;
            EXPECT_EQ(Pixel(x, y), quad || square ? 0xFF101010u : 0xFF000000u) << x << "," << y;
        }
}

TEST_F(RasterizerTest, CullingFollowsWinding) {
    MakeDevice(4, 4);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Clockwise on screen (y down), then the same triangle reversed.
    QuadVertex clockwise[3] = {{-1, -1, 0, 0xFFFFFFFF, 0, 0, 0},
                               {9, -1, 0, 0xFFFFFFFF, 0, 0, 0},
                               {-1, 9, 0, 0xFFFFFFFF, 0, 0, 0}};
    // The same vertices with the last two swapped, which reverses the winding.
    QuadVertex counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
    struct Case {
        DWORD cull;
        bool drawsClockwise, drawsCounter;
    } cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
    // D3DCULL_CW drops clockwise triangles and D3DCULL_CCW counter-clockwise ones; the triangle
    // reaches far past the 4 x 4 target, so pixel (0,0) is covered whenever it draws.
    for (const Case& c : cases) {
        device_->SetRenderState(D3DRS_CULLMODE, c.cull);
        for (int which = 0; which < 2; ++which) {
            ClearTo(kClear);
            device_->BeginScene();
            device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, which == 0 ? clockwise : counter,
                                     sizeof(QuadVertex));
            device_->EndScene();
            bool drawn = Pixel(0, 0) == 0xFFFFFFFF;
            EXPECT_EQ(drawn, which == 0 ? c.drawsClockwise : c.drawsCounter) << c.cull << which;
        }
    }
}

TEST_F(RasterizerTest, OnePixelLinesFollowTheLastPixelState) {
    MakeDevice(8, 8);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    const uint32_t w = 0xFFFFFFFF;
    struct Case {
        float x0, y0, x1, y1;
        // The pixels a line draws with LASTPIXEL off, then the end pixel that LASTPIXEL adds; a
        // zero-length line draws only with it.
        std::vector<std::pair<UINT, UINT>> withoutLast, last;
    } cases[] = {
        {1, 1, 5, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {{5, 1}}},
        {5, 2, 1, 2, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}, {{1, 2}}},
        {6, 1, 6, 4, {{6, 1}, {6, 2}, {6, 3}}, {{6, 4}}},
        {1, 3, 4, 6, {{1, 3}, {2, 4}, {3, 5}}, {{4, 6}}},
        {2.4f, 7, 2.4f, 7, {}, {{2, 7}}},
    };
    for (DWORD lastPixel : {FALSE, TRUE}) {
        device_->SetRenderState(D3DRS_LASTPIXEL, lastPixel);
        for (const Case& c : cases) {
            ClearTo(kClear);
            ASSERT_EQ(DrawLines({{c.x0, c.y0, 0, w, 0}, {c.x1, c.y1, 0, w, 0}}), D3D_OK);
            std::vector<std::pair<UINT, UINT>> expected = c.withoutLast;
            if (lastPixel) expected.insert(expected.end(), c.last.begin(), c.last.end());
            for (auto [x, y] : expected)
                EXPECT_EQ(Pixel(x, y), w) << c.x0 << "," << c.y0 << " last " << lastPixel;
            // Counting every changed pixel ensures nothing outside the expected list was drawn.
            EXPECT_EQ(CountOther(kClear), int(expected.size()))
                << c.x0 << "," << c.y0 << " last " << lastPixel;
        }
    }
}

TEST_F(RasterizerTest, LineColourIsInterpolated) {
    MakeDevice(8, 1, D3DFMT_A8R8G8B8);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetRenderState(D3DRS_LASTPIXEL, FALSE);
    ClearTo(0);
    // The colour runs from 0 to 0xFFFF00FF over 4 pixels, so pixel x gets x/4 of alpha, red and
    // blue: pixel 1 gets 0x40 and pixel 3 0xBF.
    DrawLines({{0, 0, 0, 0x00000000, 0}, {4, 0, 0, 0xFFFF00FF, 0}});
    EXPECT_EQ(Pixel(0, 0), 0x00000000u);
    EXPECT_EQ(Pixel(1, 0), 0x40400040u);
    EXPECT_EQ(Pixel(2, 0), 0x80800080u);
    EXPECT_EQ(Pixel(3, 0), 0xBFBF00BFu);
    // LASTPIXEL is off, so the end pixel keeps the clear value 0.
    EXPECT_EQ(Pixel(4, 0), 0x00000000u);
}

TEST_F(RasterizerTest, ViewportLimitsDrawingAndClearing) {
    MakeDevice(16, 16);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ClearTo(kClear);
    // X 4, Y 2, width 6, height 5: pixels 4 to 9 across and 2 to 6 down.
    D3DVIEWPORT9 vp = {4, 2, 6, 5, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    // The projection is built for a 6 x 5 area to match the viewport.
    D3DMATRIX projection = Ortho(6, 5);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    // Far larger than the viewport: clipped to it, nothing outside changes.
    ASSERT_EQ(DrawQuad(-500, -500, 3000, 2000, 0xFFFFFFFF), D3D_OK);
    for (UINT y = 0; y < 16; ++y)
        for (UINT x = 0; x < 16; ++x) {
            bool inside = x >= 4 && x < 10 && y >= 2 && y < 7;
            ASSERT_EQ(Pixel(x, y), inside ? 0xFFFFFFFFu : kClear) << x << "," << y;
        }
    // Clear rectangles are cut to the viewport as well.
    ClearTo(kClear);
    // The rectangle spans x 0 to 5, and cutting it to the viewport leaves x 4 to 5 and y 2 to 6.
    D3DRECT rect = {0, 0, 6, 16};
    ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    for (UINT y = 0; y < 16; ++y)
        for (UINT x = 0; x < 16; ++x) {
            bool inside = x >= 4 && x < 6 && y >= 2 && y < 7;
            ASSERT_EQ(Pixel(x, y), inside ? 0xFF00FF00u : kClear) << x << "," << y;
        }
    // 10 + 7 = 17 passes the 16-pixel width, so the viewport is refused.
    D3DVIEWPORT9 outside = {10, 0, 7, 4, 0.0f, 1.0f};
    EXPECT_EQ(device_->SetViewport(&outside), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetViewport(nullptr), D3DERR_INVALIDCALL);
}

TEST_F(RasterizerTest, TransformsPlaceAndDepthClips) {
    MakeDevice(8, 8);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    D3DMATRIX world = Ortho(1, 1);  // any matrix, overwritten below
    std::memset(&world, 0, sizeof world);
    world._11 = world._22 = world._33 = world._44 = 1;
    // The translation sits in the fourth row, moving the 2 x 2 quad by (3,2) onto pixels 3 to 4 by
    // 2 to 3, four pixels in all.
    world._41 = 3;
    world._42 = 2;
    device_->SetTransform(D3DTS_WORLD, &world);
    ClearTo(kClear);
    DrawQuad(0, 0, 2, 2, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(3, 2), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(4, 3), 0xFFFFFFFFu);
    EXPECT_EQ(CountOther(kClear), 4);

    // The 2-D projection maps z to -z: only 0 >= z >= -1 lies between the
    // near and far planes.
    struct Case {
        float z;
        bool drawn;
    } cases[] = {{0.0f, true}, {-0.5f, true}, {0.5f, false}, {-1.5f, false}};
    for (const Case& c : cases) {
        QuadVertex v[6];
        BuildQuad(v, 0, 0, 2, 2, 0xFFFFFFFF);
        // The world transform still moves the quad by (3,2), so pixel (3,2) tells whether it drew.
        for (QuadVertex& q : v) q.z = c.z;
        ClearTo(kClear);
        device_->BeginScene();
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex));
        device_->EndScene();
        EXPECT_EQ(Pixel(3, 2) == 0xFFFFFFFFu, c.drawn) << c.z;
    }
}

TEST_F(RasterizerTest, FillModesDrawEdgesOrCorners) {
    MakeDevice(8, 8);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // A right triangle with legs of 5 from corner (1,1).
    QuadVertex tri[3] = {{1, 1, 0, 0xFFFFFFFF, 0, 0, 0},
                         {6, 1, 0, 0xFFFFFFFF, 0, 0, 0},
                         {1, 6, 0, 0xFFFFFFFF, 0, 0, 0}};
    struct Case {
        DWORD mode;
        int pixels;
    } cases[] = {{D3DFILL_POINT, 3}, {D3DFILL_WIREFRAME, 15}, {D3DFILL_SOLID, 15}};
    // Point mode marks only the three corners, while wireframe and solid both come to 15 pixels,
    // so the inside check below tells those two apart.
    for (const Case& c : cases) {
        device_->SetRenderState(D3DRS_FILLMODE, c.mode);
        ClearTo(kClear);
        device_->BeginScene();
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(QuadVertex));
        device_->EndScene();
        EXPECT_EQ(CountOther(kClear), c.pixels) << c.mode;
    }
    // Wireframe leaves the inside empty, solid fills it.
    device_->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    ClearTo(kClear);
    device_->BeginScene();
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(QuadVertex));
    device_->EndScene();
    EXPECT_EQ(Pixel(2, 2), kClear);
    EXPECT_EQ(Pixel(1, 1), 0xFFFFFFFFu);
}

TEST_F(RasterizerTest, PretransformedVerticesSkipTheMatrices) {
    MakeDevice(8, 8);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Position, reciprocal w and colour, in the order D3DFVF_XYZRHW | D3DFVF_DIFFUSE lays them
    // out.
    struct RhwVertex {
        float x, y, z, rhw;
        uint32_t color;
    } v[3] = {{1.5f, 1.5f, 0, 1, 0xFF00FF00},
              {5.5f, 1.5f, 0, 1, 0xFF00FF00},
              {1.5f, 5.5f, 0, 1, 0xFF00FF00}};
    // XYZRHW positions are already in screen space, so the world and projection matrices are
    // bypassed.
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ClearTo(kClear);
    device_->BeginScene();
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(RhwVertex)), D3D_OK);
    device_->EndScene();
    EXPECT_EQ(Pixel(2, 2), 0xFF00FF00u);
    EXPECT_EQ(Pixel(1, 1), kClear);
    // Centres with x >= 2, y >= 2 and x + y < 7: the slanted edge is a right edge.
    EXPECT_EQ(CountOther(kClear), 6);
}

TEST_F(RasterizerTest, LightingWithoutLightsLeavesEmissiveAndAmbient) {
    MakeDevice(4, 4, D3DFMT_A8R8G8B8);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 1, 1};
    material.Ambient = {1, 1, 1, 1};
    // Emissive is blue only.
    material.Emissive = {0, 0, 1, 0};
    device_->SetMaterial(&material);
    // Global ambient 0x80 times the material's ambient of 1 gives 0x80 in red and green, and the
    // emissive blue adds 1 to blue, which saturates at 0xFF.
    device_->SetRenderState(D3DRS_AMBIENT, 0xFF808080);
    ClearTo(0);
    DrawQuad(0, 0, 4, 4, 0x40FFFFFF);
    // rgb = emissive + ambient x global ambient; alpha from the vertex.
    EXPECT_EQ(Pixel(1, 1), 0x408080FFu);
    // A null material is refused.
    EXPECT_EQ(device_->SetMaterial(nullptr), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace D3D9Test
