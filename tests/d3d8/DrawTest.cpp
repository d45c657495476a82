/*
 * Draw-path tests of the version-8 layer, read back from the software back buffer. The central
 * test draws one scene through version 8 and again straight through a bare version-9 device with
 * matching state, then requires identical pixels. Version 8 takes filtering and addressing as
 * texture stage states and the vertex format through SetVertexShader, where version 9 uses sampler
 * states and SetFVF. Other tests cover clears, the mapping of stage states to sampler states, and
 * refusal of blend codes and states outside version 8. The rest check vertex formats and strides,
 * viewport and material forwarding, and a lost device.
 */
#include <set>

#include "Device8Fixture.h"

namespace D3D8Test {
namespace {

using DrawTest = Device8Fixture;

TEST_F(DrawTest, ClearFillsTargetAndRectangles) {
    MakeDevice(8, 6, D3DFMT_A8R8G8B8);
    // An A8R8G8B8 back buffer keeps the 0x80 alpha, so the colour reads back whole.
    ClearTo(0x80102030);
    EXPECT_EQ(CountOther(0x80102030), 0);
    // D3DRECT ends are exclusive: x 2..4 and y 1..2 give 3 x 2 = 6 pixels, and (5, 2) keeps the
    // old colour.
    D3DRECT rect = {2, 1, 5, 3};
    ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    EXPECT_EQ(CountOther(0x80102030), 6);
    EXPECT_EQ(Pixel(2, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(4, 2), 0xFF00FF00u);
    EXPECT_EQ(Pixel(5, 2), 0x80102030u);
    // With no rectangles the clear refills every pixel, depth included.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0),
              D3D_OK);
    EXPECT_EQ(CountOther(0xFF000000), 0);
}

// One step of a scene drawn twice: through version 8 and straight through
// version 9, with the same numbers.
struct Step {
    // Quad position and size in pixels.
    float x, y, w, h;
    uint32_t color;
    float u1, v1;  // texture corners run from (0, 0) to (u1, v1)
    // Filter goes to both minification and magnification, address to both U and V.
    DWORD filter;
    DWORD address;
    DWORD colorOp;
    bool blend;
};

// Four 16 by 16 quadrants of the 32 by 32 target, then a half-transparent red quad over the middle
// at 8..24. Texture corners of 2 under WRAP repeat the checker twice; under CLAMP the part past 1
// keeps the edge texels.
const Step kScene[] = {
    {0, 0, 16, 16, 0xFFFFFFFF, 1, 1, D3DTEXF_POINT, D3DTADDRESS_CLAMP, D3DTOP_SELECTARG2, false},
    {16, 0, 16, 16, 0xFFFFFFFF, 1, 1, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, D3DTOP_SELECTARG2, false},
    {0, 16, 16, 16, 0xFF80FF40, 2, 2, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, D3DTOP_MODULATE, false},
    {16, 16, 16, 16, 0xFFFFFFFF, 2, 2, D3DTEXF_POINT, D3DTADDRESS_CLAMP, D3DTOP_SELECTARG2, false},
    {8, 8, 16, 16, 0x80FF0000, 1, 1, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, D3DTOP_MODULATE, true},
};

// A 2 by 2 texture: red and green on the top row, blue and white below.
const std::vector<uint32_t> kChecker = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

// Relies on the 2-D state that MakeDevice's Prepare2D already set.
void DrawSceneThroughEight(IDirect3DDevice8* device, IDirect3DTexture8* texture) {
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202020, 1.0f, 0);
    device->BeginScene();
    for (const Step& s : kScene) {
        // Version 8 takes filter and addressing as stage states, which the layer must turn into
        // sampler states.
        device->SetTextureStageState(0, D3DTSS_MINFILTER, s.filter);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, s.filter);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, s.address);
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, s.address);
        device->SetTextureStageState(0, D3DTSS_COLOROP, s.colorOp);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, s.blend);
        QuadVertex v[6];
        BuildQuad(v, s.x, s.y, s.w, s.h, s.color, 0, 0, s.u1, s.v1);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex));
    }
    device->EndScene();
    device->SetTexture(0, nullptr);
}

// The bare version-9 device gets Prepare2D's state here in the same order, so both scenes start
// alike.
void DrawSceneThroughNine(IDirect3DDevice9* device, IDirect3DTexture9* texture, UINT w, UINT h) {
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    D3DMATRIX projection = Ortho(float(w), float(h));
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    // SetFVF stands where version 8 uses SetVertexShader.
    device->SetFVF(kQuadFvf);
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202020, 1.0f, 0);
    device->BeginScene();
    for (const Step& s : kScene) {
        // The sampler-state form of the stage states set in DrawSceneThroughEight.
        device->SetSamplerState(0, D3DSAMP_MINFILTER, s.filter);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, s.filter);
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, s.address);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, s.address);
        device->SetTextureStageState(0, D3DTSS_COLOROP, s.colorOp);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, s.blend);
        QuadVertex v[6];
        BuildQuad(v, s.x, s.y, s.w, s.h, s.color, 0, 0, s.u1, s.v1);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex));
    }
    device->EndScene();
    device->SetTexture(0, nullptr);
}

TEST_F(DrawTest, SceneAgreesPixelForPixelWithVersionNine) {
    const UINT w = 32, h = 32;
    MakeDevice(w, h);
    IDirect3DTexture8* texture = MakeTexture(2, 2, kChecker);
    DrawSceneThroughEight(device_, texture);

    IDirect3D9* d3d9 = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d9, nullptr);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = w;
    pp.BackBufferHeight = h;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_FLIP;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice9* device9 = nullptr;
    ASSERT_EQ(d3d9->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &pp, &device9),
              D3D_OK);
    IDirect3DTexture9* texture9 = nullptr;
    ASSERT_EQ(
        device9->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture9, nullptr),
        D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture9->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Two texels of four bytes per row, stepping by the pitch as MakeTexture does.
    for (UINT y = 0; y < 2; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &kChecker[y * 2], 8);
    texture9->UnlockRect(0);
    DrawSceneThroughNine(device9, texture9, w, h);

    // Both back buffers are read and compared pixel by pixel, and the distinct version-8 colours
    // are collected.
    SoftD3D::PixelView eight = SoftD3D8::BackBuffer(device_);
    SoftD3D::PixelView nine = SoftD3D::BackBuffer(device9);
    std::set<uint32_t> colours;
    int differing = 0;
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x) {
            differing += eight.At(x, y) != nine.At(x, y);
            colours.insert(eight.At(x, y));
        }
    EXPECT_EQ(differing, 0);
    // Filters, addressing and blending all left their mark.
    EXPECT_GT(colours.size(), 20u);
    EXPECT_EQ(eight.At(0, 0), 0xFFFF0000u);    // point filter: texel (0, 0)
    EXPECT_EQ(eight.At(15, 0), 0xFF00FF00u);   // point filter: texel (1, 0)
    EXPECT_EQ(eight.At(31, 31), 0xFFFFFFFFu);  // clamped to the last texel

    texture9->Release();
    device9->Release();
    d3d9->Release();
    // The version-8 texture is released here; the device goes in TearDown.
    texture->Release();
}

TEST_F(DrawTest, StageStatesLandWhereVersionNineKeepsThem) {
    MakeDevice(4, 4);
    IDirect3DDevice9* inner = SoftD3D8::Inner(device_);
    struct Mapped {
        D3DTEXTURESTAGESTATETYPE type;
        D3DSAMPLERSTATETYPE sampler;
    } mapped[] = {
        {D3DTSS_ADDRESSU, D3DSAMP_ADDRESSU},       {D3DTSS_ADDRESSV, D3DSAMP_ADDRESSV},
        {D3DTSS_ADDRESSW, D3DSAMP_ADDRESSW},       {D3DTSS_BORDERCOLOR, D3DSAMP_BORDERCOLOR},
        {D3DTSS_MAGFILTER, D3DSAMP_MAGFILTER},     {D3DTSS_MINFILTER, D3DSAMP_MINFILTER},
        {D3DTSS_MIPFILTER, D3DSAMP_MIPFILTER},     {D3DTSS_MIPMAPLODBIAS, D3DSAMP_MIPMAPLODBIAS},
        {D3DTSS_MAXMIPLEVEL, D3DSAMP_MAXMIPLEVEL}, {D3DTSS_MAXANISOTROPY, D3DSAMP_MAXANISOTROPY},
    };
    // Each mapped type gets its own value, 101 to 110, so a write landing in the wrong slot shows.
    DWORD value = 100;
    for (const Mapped& m : mapped) {
        ++value;
        ASSERT_EQ(device_->SetTextureStageState(5, m.type, value), D3D_OK) << m.type;
        // The write reaches the inner sampler state of stage 5 and reads back through the
        // version-8 getter.
        EXPECT_EQ(SoftD3D::GetSamplerState(inner, 5, m.sampler), value) << m.type;
        EXPECT_EQ(SoftD3D8::GetTextureStageState(device_, 5, m.type), value) << m.type;
        // The version-9 stage state of the same number is left alone.
        EXPECT_NE(SoftD3D::GetTextureStageState(inner, 5, m.type), value) << m.type;
    }
    // These types keep their numbers in version 9 and pass through as stage states, here on stage
    // 7 with values 111 to 116.
    for (D3DTEXTURESTAGESTATETYPE same :
         {D3DTSS_COLOROP, D3DTSS_ALPHAARG2, D3DTSS_TEXCOORDINDEX, D3DTSS_TEXTURETRANSFORMFLAGS,
          D3DTSS_COLORARG0, D3DTSS_RESULTARG}) {
        ++value;
        ASSERT_EQ(device_->SetTextureStageState(7, same, value), D3D_OK) << same;
        EXPECT_EQ(SoftD3D::GetTextureStageState(inner, 7, same), value) << same;
    }
    // Types version 8 does not have, and stages past the eighth.
    for (DWORD bad : {0u, 12u, 29u, DWORD(D3DTSS_CONSTANT), 0xFFFFFFFFu})
        EXPECT_EQ(device_->SetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(bad), 1),
                  D3DERR_INVALIDCALL)
            << bad;
    // Stage 8 is refused, and the inner sampler 8 keeps its initial point filter.
    EXPECT_EQ(device_->SetTextureStageState(8, D3DTSS_MINFILTER, D3DTEXF_LINEAR),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(SoftD3D::GetSamplerState(inner, 8, D3DSAMP_MINFILTER), DWORD(D3DTEXF_POINT));
}

TEST_F(DrawTest, UnknownBlendCodesAreRefusedWithTheStateUnchanged) {
    MakeDevice(4, 4);
    // A known pair is set first, so the refusals below can be seen to change nothing.
    ASSERT_EQ(device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    // The renderer sends all bits set for its blend-constant codes.
    for (DWORD bad :
         {0u, 12u, 13u, DWORD(D3DBLEND_BLENDFACTOR), DWORD(D3DBLEND_INVBLENDFACTOR), 0xFFFFFFFFu}) {
        EXPECT_EQ(device_->SetRenderState(D3DRS_SRCBLEND, bad), D3DERR_INVALIDCALL) << bad;
        EXPECT_EQ(device_->SetRenderState(D3DRS_DESTBLEND, bad), D3DERR_INVALIDCALL) << bad;
    }
    EXPECT_EQ(SoftD3D8::GetRenderState(device_, D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(SoftD3D8::GetRenderState(device_, D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
    // No blend factor either, nor any state past the version-8 list.
    EXPECT_EQ(device_->SetRenderState(D3DRS_BLENDFACTOR, 0x80808080), D3DERR_INVALIDCALL);
    // The blend-factor state reads back 0xFFFFFFFF, untouched by the refused write.
    EXPECT_EQ(SoftD3D8::GetRenderState(device_, D3DRS_BLENDFACTOR), 0xFFFFFFFFu);
    EXPECT_EQ(device_->SetRenderState(D3DRENDERSTATETYPE(174), 1), D3DERR_INVALIDCALL);
    // Every code from ZERO through SRCALPHASAT is accepted as a destination blend.
    for (DWORD good = D3DBLEND_ZERO; good <= D3DBLEND_SRCALPHASAT; ++good)
        EXPECT_EQ(device_->SetRenderState(D3DRS_DESTBLEND, good), D3D_OK) << good;
    // Pixels: the refused code leaves source-alpha blending in force.
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Refused, so the SRCALPHA source blend set above stays in force.
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_BLENDFACTOR);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // SELECTARG1 picks CURRENT, which at stage 0 is the vertex diffuse colour; no texture takes
    // part.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    ClearTo(0xFF000000);
    DrawQuad(0, 0, 4, 4, 0x80FFFFFF);
    // White at alpha 0x80 over black: 0xFF x 0x80/0xFF comes to 0x80 in each colour channel.
    EXPECT_EQ(Pixel(1, 1), 0xFF808080u);
}

TEST_F(DrawTest, VertexShaderTakesVertexFormatsOnly) {
    MakeDevice(8, 4);
    ClearTo(0xFF000000);
    // The value is no vertex format and is refused, so the quad format from Prepare2D stays.
    EXPECT_EQ(device_->SetVertexShader(0x10001), D3DERR_INVALIDCALL);
    EXPECT_EQ(SoftD3D8::GetVertexShader(device_), kQuadFvf);
    // A line list in the renderer's line format (stride 20).
    struct LineVertex {
        float x, y, z;
        uint32_t color;
        uint32_t unused;
    } line[2] = {{0, 1, 0, 0xFFFF00FF, 0}, {6, 1, 0, 0xFFFF00FF, 0}};
    ASSERT_EQ(device_->SetVertexShader(kLineFvf), D3D_OK);
    EXPECT_EQ(SoftD3D8::GetVertexShader(device_), kLineFvf);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->BeginScene();
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, 20), D3D_OK);
    // A stride below the format is refused.
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, 12), D3DERR_INVALIDCALL);
    device_->EndScene();
    // The line covers x 0..6 on row 1, seven pixels counting the last one.
    EXPECT_EQ(CountOther(0xFF000000), 7);  // the last pixel is drawn by default
    EXPECT_EQ(Pixel(0, 1), 0xFFFF00FFu);
    EXPECT_EQ(Pixel(6, 1), 0xFFFF00FFu);
}

TEST_F(DrawTest, MaterialViewportAndTransformReachTheDevice) {
    MakeDevice(8, 8);
    ClearTo(0xFF000000);
    // X, Y, width and height, then the depth range.
    D3DVIEWPORT8 vp = {2, 2, 4, 4, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    D3DVIEWPORT9 inner = SoftD3D::GetViewport(SoftD3D8::Inner(device_));
    EXPECT_EQ(inner.X, 2u);
    EXPECT_EQ(inner.Width, 4u);
    D3DVIEWPORT8 outside = {6, 6, 4, 4, 0.0f, 1.0f};
    // 6 + 4 passes the 8-pixel target, so this viewport is refused and the first one stays.
    EXPECT_EQ(device_->SetViewport(&outside), D3DERR_INVALIDCALL);
    ClearTo(0xFF0000FF);
    EXPECT_EQ(CountOther(0xFF000000), 16);  // the clear keeps to the viewport

    // Lighting on without lights: the material's emissive colour shows.
    D3DMATERIAL8 material{};
    material.Diffuse = {1, 1, 1, 1};
    // With lighting on and no lights, only the emissive term colours the vertices, so the red
    // vertex colour is ignored; alpha comes from the material's diffuse alpha of 1.
    material.Emissive = {0, 1, 0, 0};
    ASSERT_EQ(device_->SetMaterial(&material), D3D_OK);
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    device_->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    device_->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    // The quad spans the whole target, but the viewport squeezes it into 2..6 on both axes.
    DrawQuad(0, 0, 8, 8, 0xFFFF0000);
    EXPECT_EQ(Pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(Pixel(1, 1), 0xFF000000u);  // outside the viewport

    EXPECT_EQ(device_->SetViewport(nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetMaterial(nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTransform(D3DTS_WORLD, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(DrawTest, LostDeviceDrawsNothing) {
    MakeDevice(4, 4);
    ClearTo(0xFF000000);
    // Forces the device into the lost state through the hook.
    SoftD3D8::SetCooperativeLevel(device_, D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    // Scenes still begin and end and draws report success while lost, yet nothing reaches the back
    // buffer.
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    QuadVertex v[6];
    BuildQuad(v, 0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex)), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(CountOther(0xFF000000), 0);
    D3DPRESENT_PARAMETERS8 pp = params_;
    // Reset is refused while the device is lost rather than waiting for a reset.
    EXPECT_EQ(device_->Reset(&pp), D3DERR_DEVICELOST);
    // Moving to not-reset is what lets Reset succeed.
    SoftD3D8::SetCooperativeLevel(device_, D3DERR_DEVICENOTRESET);
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Only the Present after the reset is counted.
    EXPECT_EQ(SoftD3D8::PresentCount(device_), 1);
}

}  // namespace
}  // namespace D3D8Test
