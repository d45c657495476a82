/*
 * Tests how textures and surfaces hand their memory out through LockRect and which creation
 * requests are refused. It covers the pitch for packed and DXT5 formats, a second lock or
 * unmatched unlock, read-only locks whose writes are dropped, and sub-rectangles that point into
 * the surface. It also covers whole-block rules for DXT5 and surfaces that cannot be locked. The
 * local At helper reads one 32-bit texel from a locked rectangle, and the last case writes one
 * DXT5 block and checks the drawn pixels.
 */
#include "DeviceFixture.h"

namespace D3D9Test {
namespace {

using LockTest = DeviceFixture;

// Steps y rows of Pitch bytes from pBits, then indexes x as 32-bit texels. It suits only four-byte
// formats, and after a sub-rectangle lock x and y count from that rectangle's corner.
uint32_t At(const D3DLOCKED_RECT& locked, UINT x, UINT y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                             y * locked.Pitch)[x];
}

TEST_F(LockTest, PitchIsPackedRowsOrBlockRows) {
    MakeDevice(4, 4);
    struct Case {
        UINT w, h;
        D3DFORMAT format;
        // Bytes per row of texels, or per row of 4 x 4 blocks at 16 bytes a block for DXT5. For
        // example, 13 texels x 4 bytes = 52, and a 12-wide DXT5 level has 3 blocks x 16 = 48.
        INT pitch;
    } cases[] = {{13, 5, D3DFMT_A8R8G8B8, 52},
                 {1, 1, D3DFMT_X8R8G8B8, 4},
                 {16, 8, D3DFMT_DXT5, 64},
                 {4, 4, D3DFMT_DXT5, 16},
                 {12, 20, D3DFMT_DXT5, 48}};
    for (const Case& c : cases) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(
            device_->CreateTexture(c.w, c.h, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        EXPECT_EQ(locked.Pitch, c.pitch) << c.w << "x" << c.h;
        texture->UnlockRect(0);
        texture->Release();
    }
}

TEST_F(LockTest, SecondLockAndStrayUnlockAreRefused) {
    MakeDevice(4, 4);
    IDirect3DTexture9* texture = MakeTexture(2, 2, {1, 2, 3, 4});
    IDirect3DSurface9* level = nullptr;
    // The level surface and the texture's level 0 share one lock state, as the refusals below
    // show.
    texture->GetSurfaceLevel(0, &level);
    D3DLOCKED_RECT first, second;
    ASSERT_EQ(texture->LockRect(0, &first, nullptr, 0), D3D_OK);
    EXPECT_EQ(texture->LockRect(0, &second, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(level->LockRect(&second, nullptr, 0), D3DERR_INVALIDCALL);  // same level
    EXPECT_EQ(At(first, 1, 1), 4u);  // the first lock still holds
    // Unlocking through the level releases the lock taken through the texture, so the texture's
    // own UnlockRect then finds nothing locked.
    EXPECT_EQ(level->UnlockRect(), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
    // Level 1 is out of range in this one-level texture.
    EXPECT_EQ(texture->LockRect(1, &second, nullptr, 0), D3DERR_INVALIDCALL);
    // A null output pointer is refused even though level 0 is free.
    EXPECT_EQ(texture->LockRect(0, nullptr, nullptr, 0), D3DERR_INVALIDCALL);
    // The lock state is fully cleared: the level locks again.
    ASSERT_EQ(level->LockRect(&second, nullptr, 0), D3D_OK);
    EXPECT_EQ(level->UnlockRect(), D3D_OK);
    level->Release();
    texture->Release();
}

TEST_F(LockTest, ReadOnlyLockKeepsTheContent) {
    MakeDevice(4, 4);
    // Two texels in one row, so At(locked, 1, 0) is the second.
    IDirect3DTexture9* texture = MakeTexture(2, 1, {0xAAAAAAAA, 0xBBBBBBBB});
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(At(locked, 1, 0), 0xBBBBBBBBu);
    static_cast<uint32_t*>(locked.pBits)[0] = 0x12345678;  // lost on unlock
    texture->UnlockRect(0);
    // A writeable lock still finds the first texel's original value.
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(At(locked, 0, 0), 0xAAAAAAAAu);
    texture->UnlockRect(0);
    texture->Release();
}

TEST_F(LockTest, RectanglesPointIntoTheSurface) {
    MakeDevice(4, 4);
    // A 6 x 4 texture of zeros, so every texel not written below reads back 0.
    std::vector<uint32_t> zero(6 * 4, 0);
    IDirect3DTexture9* texture = MakeTexture(6, 4, zero);
    // Left, top, right, bottom with right and bottom exclusive: columns 2 to 3, rows 1 to 2.
    RECT rect = {2, 1, 4, 3};
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, &rect, 0), D3D_OK);
    // The pitch is still a full row, 6 texels x 4 bytes = 24, although only two texels per row are
    // locked.
    EXPECT_EQ(locked.Pitch, 24);
    // pBits points at texel (2,1), so local (x,y) writes texture (x+2, y+1) with 0xC0DE0000 + y*16
    // + x; local (1,1) puts 0xC0DE0011 at (3,2).
    for (UINT y = 0; y < 2; ++y)
        for (UINT x = 0; x < 2; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
                0xC0DE0000u + y * 16 + x;
    texture->UnlockRect(0);
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(At(locked, 2, 1), 0xC0DE0000u);
    EXPECT_EQ(At(locked, 3, 2), 0xC0DE0011u);
    // The texels just left and right of the rectangle keep their zero.
    EXPECT_EQ(At(locked, 1, 1), 0u);
    EXPECT_EQ(At(locked, 4, 2), 0u);
    texture->UnlockRect(0);

    // Refused in order: right past 6, bottom past 4, negative left, zero width, left past right,
    // top past bottom, and wholly outside the texture.
    const RECT bad[] = {{0, 0, 7, 4}, {0, 0, 6, 5}, {-1, 0, 2, 2}, {3, 0, 3, 2},
                        {4, 0, 2, 2}, {0, 3, 2, 1}, {6, 4, 7, 5}};
    for (const RECT& r : bad) {
        EXPECT_EQ(texture->LockRect(0, &locked, &r, 0), D3DERR_INVALIDCALL)
            << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);  // nothing was locked
    }
    // DISCARD belongs to dynamic textures only.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3DERR_INVALIDCALL);
    texture->Release();
}

TEST_F(LockTest, Dxt5LocksWholeBlocks) {
    MakeDevice(4, 4);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(16, 8, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    D3DLOCKED_RECT whole, part;
    ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), D3D_OK);
    // The address of the level's start is kept only to compare with the block lock below.
    uint8_t* base = static_cast<uint8_t*>(whole.pBits);
    texture->UnlockRect(0);
    // Texels 8 to 11 by 4 to 7: block column 2 in block row 1.
    RECT block = {8, 4, 12, 8};
    ASSERT_EQ(texture->LockRect(0, &part, &block, 0), D3D_OK);
    // A block row is 4 blocks x 16 = 64 bytes, so block (2,1) starts 64 + 2 x 16 = 96 bytes in.
    EXPECT_EQ(static_cast<uint8_t*>(part.pBits), base + 64 + 2 * 16);
    // The pitch is still the stride of a full block row.
    EXPECT_EQ(part.Pitch, 64);
    texture->UnlockRect(0);
    // Each rectangle has one edge off the 4-texel grid: left 2, top 1, right 6, bottom 3.
    const RECT bad[] = {{2, 0, 4, 4}, {0, 1, 4, 4}, {0, 0, 6, 4}, {0, 0, 4, 3}};
    for (const RECT& r : bad)
        EXPECT_EQ(texture->LockRect(0, &part, &r, 0), D3DERR_INVALIDCALL) << r.left << r.top;
    texture->Release();
}

TEST_F(LockTest, VideoMemorySurfacesCannotBeLocked) {
    MakeDevice(4, 4);
    D3DLOCKED_RECT locked;
    IDirect3DTexture9* target = nullptr;
    device_->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                           &target, nullptr);
    // Even a read-only lock is refused for a render-target texture.
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3DERR_INVALIDCALL);
    target->Release();
    IDirect3DSurface9* surface = nullptr;
    device_->GetRenderTarget(0, &surface);
    // The back buffer of a device created without the lockable flag is refused.
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    surface->Release();
    device_->GetDepthStencilSurface(&surface);
    // The depth-stencil surface is refused as well.
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    surface->Release();
    // Offscreen plain surfaces lock in either pool.
    device_->CreateOffscreenPlainSurface(4, 4, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &surface, nullptr);
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(surface->UnlockRect(), D3D_OK);
    surface->Release();
}

TEST_F(LockTest, LockableBackBufferOnRequest) {
    // The device is built here instead of through MakeDevice so the lockable flag can be set
    // before CreateDevice.
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    params_ = Parameters(4, 4, D3DFMT_X8R8G8B8);
    params_.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &params_, &device_),
              D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00123456, 1.0f, 0);
    IDirect3DSurface9* back = nullptr;
    device_->GetRenderTarget(0, &back);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(At(locked, 3, 3), 0xFF123456u);  // X8R8G8B8 stores alpha 0xFF
    back->UnlockRect();
    back->Release();
}

TEST_F(LockTest, BadTextureRequestsAreRefused) {
    MakeDevice(4, 4);
    // The default caps give the width limit for the last case, and the address of caps also serves
    // as a non-null starting value for the output pointer.
    D3DCAPS9 caps = SoftD3D::DefaultCaps();
    struct Case {
        const char* name;
        UINT w, h, levels;
        DWORD usage;
        D3DFORMAT format;
        D3DPOOL pool;
    } cases[] = {
        {"zero width", 0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"zero height", 4, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"DXT5 off the block grid", 6, 4, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED},
        {"DXT5 2 x 2", 2, 2, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED},
        {"DXT5 render target", 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_DXT5, D3DPOOL_DEFAULT},
        {"managed render target", 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"depth format", 4, 4, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED},
        {"mipmap chain", 4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"dynamic", 4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT},
        {"scratch pool", 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH},
        {"wider than the caps", caps.MaxTextureWidth + 1, 4, 1, 0, D3DFMT_A8R8G8B8,
         D3DPOOL_MANAGED},
    };
    for (const Case& c : cases) {
        // Seeded with a non-null value so the check below shows that a refused call writes null to
        // the output.
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(&caps);
        EXPECT_EQ(device_->CreateTexture(c.w, c.h, c.levels, c.usage, c.format, c.pool, &texture,
                                         nullptr),
                  D3DERR_INVALIDCALL)
            << c.name;
        EXPECT_EQ(texture, nullptr) << c.name;
    }
    IDirect3DTexture9* texture = nullptr;
    HANDLE shared = nullptr;
    // Otherwise valid parameters fail only because a shared-handle pointer is passed.
    EXPECT_EQ(
        device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, &shared),
        D3DERR_INVALIDCALL);
    // A null output pointer is refused.
    EXPECT_EQ(
        device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr, nullptr),
        D3DERR_INVALIDCALL);
}

TEST_F(LockTest, PowerOfTwoCapsRefuseOtherSizes) {
    D3DCAPS9 caps = SoftD3D::DefaultCaps();
    caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
    // SetCaps comes before MakeDevice so the new device is created with the POW2 bit.
    SoftD3D::SetCaps(caps);
    MakeDevice(4, 4);
    IDirect3DTexture9* texture = nullptr;
    // Neither 100 nor 60 is a power of two; both 128 and 64 are.
    EXPECT_EQ(
        device_->CreateTexture(100, 60, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3DERR_INVALIDCALL);
    ASSERT_EQ(
        device_->CreateTexture(128, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3D_OK);
    texture->Release();
}

TEST_F(LockTest, Dxt5TexelsDecodeWhenDrawn) {
    // An A8R8G8B8 back buffer keeps the texel alpha that the expected first row depends on.
    MakeDevice(4, 4, D3DFMT_A8R8G8B8);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    // Alpha 255 / 0 with indices 0, 1, 2, 7 in the first row; colours red and
    // blue with indices 0, 1, 2, 3 in the first row; index 0 elsewhere.
    const uint8_t block[16] = {0xFF, 0x00, 0x88, 0x0E, 0,    0, 0, 0,
                               0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
    IDirect3DSurface9* level = nullptr;
    texture->GetSurfaceLevel(0, &level);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(level->LockRect(&locked, nullptr, 0), D3D_OK);
    // A 4 x 4 DXT5 level is a single 16-byte block, so this fills the whole level.
    std::memcpy(locked.pBits, block, sizeof block);
    level->UnlockRect();
    level->Release();
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    // Blending is off by default, so each pixel takes the decoded texel's colour and alpha
    // unchanged.
    ClearTo(0);
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    const uint32_t firstRow[4] = {0xFFFF0000, 0x000000FF, 0xDAAA0055, 0x245500AA};
    for (UINT x = 0; x < 4; ++x) EXPECT_EQ(Pixel(x, 0), firstRow[x]) << x;
    // The remaining rows use index 0 throughout, so they match the first row's first texel.
    for (UINT y = 1; y < 4; ++y)
        for (UINT x = 0; x < 4; ++x) EXPECT_EQ(Pixel(x, y), 0xFFFF0000u) << x << "," << y;
    device_->SetTexture(0, nullptr);
    texture->Release();
}

}  // namespace
}  // namespace D3D9Test
