#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "DeviceFixture.h"
#include "platform/d3d9/ZeroedPixels.h"

namespace D3D9Test {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

bool AllZero(const uint8_t* bytes, size_t count) {
    return std::all_of(bytes, bytes + count, [](uint8_t b) { return b == 0; });
}

// Every size class: calloc below a huge page; whole huge pages; a short tail
// left in small pages; a long tail rounded up to a huge page. A block freed
// dirty never comes back dirty, and every byte up to the size is usable.
TEST(ZeroedPixelsTest, EverySizeIsZeroedWritableAndReusable) {
    for (size_t bytes : {size_t{1}, size_t{4096}, 2 * kMiB - 1, 2 * kMiB, 2 * kMiB + 4096, 3 * kMiB,
                         5 * kMiB - 1, size_t{1024} * 768 * 4}) {
        for (int round = 0; round < 2; ++round) {
            auto* block = static_cast<uint8_t*>(SoftD3D::AllocateZeroedPixels(bytes));
            ASSERT_NE(block, nullptr) << bytes;
            EXPECT_TRUE(AllZero(block, bytes)) << bytes << " bytes, round " << round;
            std::memset(block, 0xA5, bytes);
            EXPECT_EQ(block[bytes - 1], 0xA5);
            SoftD3D::FreeZeroedPixels(block, bytes);
        }
    }
    SoftD3D::FreeZeroedPixels(nullptr, 3 * kMiB);
}

using ZeroedSurfaceTest = DeviceFixture;

// A screen-sized texture comes from the large blocks: each new one starts
// zeroed though the one before was filled.
TEST_F(ZeroedSurfaceTest, ScreenSizedSurfacesStartZeroed) {
    MakeDevice(1024, 768);
    for (int round = 0; round < 2; ++round) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device_->CreateTexture(1024, 768, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                         &texture, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        ASSERT_EQ(locked.Pitch, 1024 * 4);
        auto* bytes = static_cast<uint8_t*>(locked.pBits);
        EXPECT_TRUE(AllZero(bytes, size_t(locked.Pitch) * 768)) << "round " << round;
        std::memset(bytes, 0x5A, size_t(locked.Pitch) * 768);
        texture->UnlockRect(0);
        texture->Release();
    }
}

}  // namespace
}  // namespace D3D9Test
