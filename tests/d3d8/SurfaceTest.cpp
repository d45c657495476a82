/*
 * Checks the version-8 device's surfaces. It reads a render texture back through an image surface
 * with CopyRects. It covers the inputs that CopyRects, CreateImageSurface,
 * CreateDepthStencilSurface and CreateTexture refuse, the descriptions GetDesc returns, and the
 * lock rules for textures and their levels. Most tests run a table of cases through one call and
 * tag each failure with the case's name. Pixels are read with At, which walks a locked rectangle
 * by its pitch.
 */
#include "Device8Fixture.h"

namespace D3D8Test {
namespace {

using SurfaceTest = Device8Fixture;

// Rows are Pitch bytes apart, and Pitch can exceed the width times 4. So the row is found by a
// byte offset first, then indexed by x as 32-bit pixels.
uint32_t At(const D3DLOCKED_RECT& locked, UINT x, UINT y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                             y * locked.Pitch)[x];
}

TEST_F(SurfaceTest, RenderTargetReadsBackThroughAnImageSurface) {
    MakeDevice(16, 16);
    IDirect3DTexture8* target = MakeRenderTexture(8, 4);
    IDirect3DSurface8* surface = Level(target);
    ASSERT_EQ(device_->SetRenderTarget(surface, nullptr), D3D_OK);
    D3DMATRIX projection = Ortho(8, 4);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    ClearTo(0x11223344);
    // The quad covers x 2 to 4 and y 1 to 2, the same bounds the loop below tests.
    ASSERT_EQ(DrawQuad(2, 1, 3, 2, 0x80FF0000), D3D_OK);

    // The renderer's read-back: an image surface of the texture's size
    // receives a whole-surface copy.
    IDirect3DSurface8* image = nullptr;
    ASSERT_EQ(device_->CreateImageSurface(8, 4, D3DFMT_A8R8G8B8, &image), D3D_OK);
    // Null rectangles and points with a count of 0 copy the whole surface, and the sizes match at
    // 8x4.
    ASSERT_EQ(device_->CopyRects(surface, nullptr, 0, image, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(image->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < 4; ++y)
        for (UINT x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(At(locked, x, y), inside ? 0x80FF0000u : 0x11223344u) << x << "," << y;
        }
    ASSERT_EQ(image->UnlockRect(), D3D_OK);
    // A part of it, as the renderer locks a region of the copy.
    RECT part = {2, 1, 4, 2};
    // Locking {2,1,4,2} makes pBits point at (2,1), so At(0,0) reads that pixel, which is inside
    // the quad.
    ASSERT_EQ(image->LockRect(&locked, &part, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(At(locked, 0, 0), 0x80FF0000u);
    image->UnlockRect();
    image->Release();
    surface->Release();
    target->Release();
}

TEST_F(SurfaceTest, BadCopiesAreRefusedAndCopyNothing) {
    MakeDevice(8, 8, D3DFMT_A8R8G8B8);
    ClearTo(0xFF00FF00);
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(&back), D3D_OK);
    IDirect3DSurface8* image = nullptr;
    IDirect3DSurface8* small = nullptr;
    IDirect3DSurface8* imageX8 = nullptr;
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(device_->CreateImageSurface(8, 8, D3DFMT_A8R8G8B8, &image), D3D_OK);
    ASSERT_EQ(device_->CreateImageSurface(4, 8, D3DFMT_A8R8G8B8, &small), D3D_OK);
    ASSERT_EQ(device_->CreateImageSurface(8, 8, D3DFMT_X8R8G8B8, &imageX8), D3D_OK);
    ASSERT_EQ(device_->CreateDepthStencilSurface(8, 8, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth),
              D3D_OK);
    IDirect3DTexture8* target = MakeRenderTexture(8, 8);
    IDirect3DSurface8* targetLevel = Level(target);
    RECT rect = {0, 0, 4, 4};
    POINT point = {0, 0};
    struct Case {
        const char* name;
        IDirect3DSurface8* source;
        const RECT* rects;
        UINT count;
        IDirect3DSurface8* dest;
        const POINT* points;
    } cases[] = {
        {"no source", nullptr, nullptr, 0, image, nullptr},
        {"no destination", back, nullptr, 0, nullptr, nullptr},
        {"rectangles", back, &rect, 1, image, nullptr},
        {"a count without rectangles", back, nullptr, 1, image, nullptr},
        {"points", back, nullptr, 0, image, &point},
        {"image to image", image, nullptr, 0, imageX8, nullptr},
        {"depth source", depth, nullptr, 0, image, nullptr},
        {"smaller destination", back, nullptr, 0, small, nullptr},
        {"other format", back, nullptr, 0, imageX8, nullptr},
        {"video-memory destination", back, nullptr, 0, targetLevel, nullptr},
    };
    // Every case is refused with D3DERR_INVALIDCALL.
    for (const Case& c : cases)
        EXPECT_EQ(device_->CopyRects(c.source, c.rects, c.count, c.dest, c.points),
                  D3DERR_INVALIDCALL)
            << c.name;
    // No case wrote to image, so its first pixel still reads 0 as created.
    EXPECT_EQ(SoftD3D8::SurfacePixels(image).At(0, 0), 0u);  // nothing arrived
    // The good copy goes from the back buffer into a same-size, same-format image, with no
    // rectangles or points.
    ASSERT_EQ(device_->CopyRects(back, nullptr, 0, image, nullptr), D3D_OK);
    EXPECT_EQ(SoftD3D8::SurfacePixels(image).At(7, 7), 0xFF00FF00u);

    // A lost device copies nothing.
    SoftD3D8::SetCooperativeLevel(device_, D3DERR_DEVICELOST);
    EXPECT_EQ(device_->CopyRects(back, nullptr, 0, image, nullptr), D3DERR_DEVICELOST);
    SoftD3D8::SetCooperativeLevel(device_, D3D_OK);

    for (IUnknown* object :
         std::initializer_list<IUnknown*>{targetLevel, target, depth, imageX8, small, image, back})
        object->Release();
}

TEST_F(SurfaceTest, BadSurfaceRequestsAreRefused) {
    MakeDevice(8, 8);
    struct Case {
        const char* name;
        UINT w, h;
        D3DFORMAT format;
    } cases[] = {
        {"zero width", 0, 4, D3DFMT_A8R8G8B8},    {"zero height", 4, 0, D3DFMT_A8R8G8B8},
        {"depth format", 4, 4, D3DFMT_D16},       {"compressed format", 4, 4, D3DFMT_DXT5},
        {"unknown format", 4, 4, D3DFMT_UNKNOWN}, {"huge", 100000, 4, D3DFMT_A8R8G8B8},
    };
    for (const Case& c : cases) {
        // Each out pointer starts non-null, as the cast device pointer, so the test can see a
        // failing call set it to null.
        IDirect3DSurface8* surface = reinterpret_cast<IDirect3DSurface8*>(device_);
        EXPECT_EQ(device_->CreateImageSurface(c.w, c.h, c.format, &surface), D3DERR_INVALIDCALL)
            << c.name;
        EXPECT_EQ(surface, nullptr) << c.name;
    }
    EXPECT_EQ(device_->CreateImageSurface(4, 4, D3DFMT_A8R8G8B8, nullptr), D3DERR_INVALIDCALL);
    IDirect3DSurface8* depth = reinterpret_cast<IDirect3DSurface8*>(device_);
    EXPECT_EQ(
        device_->CreateDepthStencilSurface(4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, &depth),
        D3DERR_INVALIDCALL);
    EXPECT_EQ(depth, nullptr);
    // Multisampled depth is refused, and so is a null out pointer below.
    EXPECT_EQ(device_->CreateDepthStencilSurface(4, 4, D3DFMT_D16, D3DMULTISAMPLE_TYPE(2), &depth),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateDepthStencilSurface(4, 4, D3DFMT_D16, D3DMULTISAMPLE_NONE, nullptr),
              D3DERR_INVALIDCALL);

    IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(device_);
    // A managed texture asked for two levels is refused and its out pointer nulled.
    EXPECT_EQ(device_->CreateTexture(4, 4, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
    // Render-target usage in the managed pool is refused.
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr),
              D3DERR_INVALIDCALL);
    // The inner CreateTexture is made to fail. Its error comes back unchanged and the out pointer
    // is nulled.
    SoftD3D::FailCall(SoftD3D::Call::CreateTexture, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(SurfaceTest, DescriptionsCarryTheVersionEightSize) {
    MakeDevice(8, 8);
    IDirect3DSurface8* image = nullptr;
    ASSERT_EQ(device_->CreateImageSurface(6, 5, D3DFMT_A8R8G8B8, &image), D3D_OK);
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(device_->CreateDepthStencilSurface(6, 5, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth),
              D3D_OK);
    IDirect3DTexture8* dxt = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 4, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &dxt), D3D_OK);
    IDirect3DSurface8* dxtLevel = Level(dxt);
    IDirect3DTexture8* target = MakeRenderTexture(16, 8);
    IDirect3DSurface8* targetLevel = Level(target);
    // Size is the level's bytes: 6*5*4 = 120 for the image, 6*5*2 = 60 for D16, two 4x4 blocks of
    // 16 bytes = 32 for an 8x4 DXT5 level, and 16*8*4 = 512 for the target.
    struct Case {
        const char* name;
        IDirect3DSurface8* surface;
        D3DFORMAT format;
        DWORD usage;
        D3DPOOL pool;
        UINT w, h, size;
    } cases[] = {
        {"image", image, D3DFMT_A8R8G8B8, 0, D3DPOOL_SYSTEMMEM, 6, 5, 120},
        {"depth", depth, D3DFMT_D16, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, 6, 5, 60},
        {"compressed level", dxtLevel, D3DFMT_DXT5, 0, D3DPOOL_MANAGED, 8, 4, 32},
        {"target level", targetLevel, D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 16,
         8, 512},
    };
    for (const Case& c : cases) {
        D3DSURFACE_DESC8 desc{};
        ASSERT_EQ(c.surface->GetDesc(&desc), D3D_OK) << c.name;
        EXPECT_EQ(desc.Format, c.format) << c.name;
        EXPECT_EQ(desc.Type, D3DRTYPE_SURFACE) << c.name;
        EXPECT_EQ(desc.Usage, c.usage) << c.name;
        EXPECT_EQ(desc.Pool, c.pool) << c.name;
        EXPECT_EQ(desc.MultiSampleType, D3DMULTISAMPLE_NONE) << c.name;
        EXPECT_EQ(desc.Width, c.w) << c.name;
        EXPECT_EQ(desc.Height, c.h) << c.name;
        EXPECT_EQ(desc.Size, c.size) << c.name;
    }
    // A null description pointer is refused.
    EXPECT_EQ(image->GetDesc(nullptr), D3DERR_INVALIDCALL);
    for (IUnknown* object :
         std::initializer_list<IUnknown*>{targetLevel, target, dxtLevel, dxt, depth, image})
        object->Release();
}

TEST_F(SurfaceTest, TextureLocksFollowVersionNineRules) {
    MakeDevice(8, 8);
    IDirect3DTexture8* texture = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFF112233));
    D3DLOCKED_RECT locked;
    // Managed textures take no DISCARD: atlas writes must lock without it.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3DERR_INVALIDCALL);
    // Only level 0 exists, so locking level 1 is refused.
    EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    RECT region = {1, 1, 3, 2};
    // Locking {1,1,3,2} points pBits at (1,1), so index 1 below writes pixel (2,1).
    ASSERT_EQ(texture->LockRect(0, &locked, &region, 0), D3D_OK);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
    reinterpret_cast<uint32_t*>(locked.pBits)[1] = 0xFFABCDEF;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    // A second unlock, with nothing locked, is refused.
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
    // The write shows through the level surface.
    IDirect3DSurface8* level = Level(texture);
    ASSERT_EQ(level->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(At(locked, 2, 1), 0xFFABCDEFu);
    // (1,1) keeps the fill, so only the one pixel changed.
    EXPECT_EQ(At(locked, 1, 1), 0xFF112233u);
    level->UnlockRect();
    // Render-target textures live in video memory and cannot be locked.
    IDirect3DTexture8* target = MakeRenderTexture(4, 4);
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    IDirect3DSurface8* out = reinterpret_cast<IDirect3DSurface8*>(device_);
    // GetSurfaceLevel refuses level 1 and clears out. It also refuses a null out pointer.
    EXPECT_EQ(texture->GetSurfaceLevel(1, &out), D3DERR_INVALIDCALL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(texture->GetSurfaceLevel(0, nullptr), D3DERR_INVALIDCALL);
    target->Release();
    level->Release();
    texture->Release();
}

}  // namespace
}  // namespace D3D8Test
