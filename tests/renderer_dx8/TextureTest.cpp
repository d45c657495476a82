// Direct3D 8 textures: ".dds" loads and the pixel-format code a refill keeps,
// atlas writes that leave the rest of the texture alone, uploads and
// SetPixels failures.
#include <cstdio>
#include <fstream>
#include <string>

#include "RendererFixture.h"

namespace D3D8RendererTest {
namespace {

// A DXT5 block: opaque, colour 0 red and colour 1 blue, every pixel taking
// colour 0 (red) or colour 1 (blue).
void PutBlock(std::vector<uint8_t>& out, bool blue) {
    const uint8_t index = blue ? 0x55 : 0x00;
    const uint8_t block[16] = {255,  0,    0,    0,    0,     0,     0,     0,
                               0x00, 0xF8, 0x1F, 0x00, index, index, index, index};
    out.insert(out.end(), block, block + 16);
}

class TextureTest : public RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        MakeRenderer();
    }
    void TearDown() override {
        for (const std::string& path : files_) std::remove((path + ".dds").c_str());
        RendererFixture::TearDown();
    }

    // A 128-byte header and the blocks of a w x h texture, the block at
    // (bx, by) blue when bx + by is odd; `cut` block bytes missing.
    std::string DdsFile(const char* name, int width, int height, int cut = 0) {
        std::vector<uint8_t> bytes(128, 0);
        bytes[0] = 'D';
        bytes[1] = 'D';
        bytes[2] = 'S';
        bytes[3] = ' ';
        for (int by = 0; by < height / 4; ++by)
            for (int bx = 0; bx < width / 4; ++bx) PutBlock(bytes, (bx + by) % 2 == 1);
        bytes.resize(bytes.size() - size_t(cut));
        const std::string path = ::testing::TempDir() + "renderer_dx8_" + name;
        std::ofstream(path + ".dds", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        files_.push_back(path);
        return path;
    }

    std::shared_ptr<D3D8Texture> NewTexture() {
        return std::dynamic_pointer_cast<D3D8Texture>(renderer_->CreateTexture());
    }

    std::vector<std::string> files_;
};

TEST_F(TextureTest, DdsLoadsBlockForBlockAndReadsBackAsPixels) {
    std::shared_ptr<D3D8Texture> texture = NewTexture();
    ASSERT_TRUE(texture->LoadCompressedFile(DdsFile("plain", 16, 8), 16, 8));
    EXPECT_EQ(texture->GetPixelFormat(), 13);
    EXPECT_EQ(texture->GetByteSize(), 16 * 8);
    EXPECT_EQ(CallCount(Call::CreateTexture, 16, 8, D3DFMT_DXT5), 1);
    uint32_t pixels[6] = {};
    // Across four blocks: whole blocks are locked and decoded.
    ASSERT_TRUE(texture->ReadRegion(2, 3, 3, 2, pixels));
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[2], kBlue);
    EXPECT_EQ(pixels[3], kBlue);
    EXPECT_EQ(pixels[5], kRed);
    EXPECT_FALSE(texture->WriteRegion(Solid(4, 4, kWhite).data(), 4, 4, 0, 0, false));
}

// Version 8 keeps the pixel-format code through a refill; the pixels are
// still read as the 32-bit ARGB they are.
TEST_F(TextureTest, RefillAfterADdsLoadKeepsItsFormat) {
    std::shared_ptr<D3D8Texture> texture = NewTexture();
    ASSERT_TRUE(texture->LoadCompressedFile(DdsFile("refill", 8, 8), 8, 8));
    ASSERT_TRUE(texture->CreateBlank(8, 8));
    const std::vector<uint32_t> gradient = Gradient(8, 8);
    ASSERT_TRUE(texture->WriteRegion(gradient.data(), 8, 8, 0, 0, false));
    ASSERT_TRUE(texture->Upload());
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(texture->GetPixelFormat(), 13);
    EXPECT_EQ(CallCount(Call::CreateTexture, 8, 8, D3DFMT_A8R8G8B8), 1);
    std::vector<uint32_t> pixels(64);
    ASSERT_TRUE(texture->ReadRegion(0, 0, 8, 8, pixels.data()));
    EXPECT_EQ(pixels, gradient);
    uint32_t one = 0;
    ASSERT_TRUE(texture->ReadRegion(5, 3, 1, 1, &one));
    EXPECT_EQ(one, gradient[3 * 8 + 5]);
    // Writes into the uploaded texture still go through.
    ASSERT_TRUE(texture->WriteRegion(&kRed, 1, 1, 5, 3, false));
    ASSERT_TRUE(texture->ReadRegion(5, 3, 1, 1, &one));
    EXPECT_EQ(one, kRed);
}

TEST_F(TextureTest, IncompleteDdsKeepsThePreviousTextureAndFormat) {
    std::shared_ptr<D3D8Texture> texture = NewTexture();
    ASSERT_TRUE(texture->CreateBlank(4, 4));
    ASSERT_TRUE(texture->Upload());
    IDirect3DTexture8* before = texture->GetDeviceTexture();
    EXPECT_FALSE(texture->LoadCompressedFile(DdsFile("cut", 16, 16, 100), 16, 16));
    EXPECT_FALSE(texture->LoadCompressedFile(::testing::TempDir() + "renderer_dx8_none", 8, 8));
    SoftD3D8::FailCall(Call::SurfaceLockRect, D3DERR_INVALIDCALL);
    EXPECT_FALSE(texture->LoadCompressedFile(DdsFile("unlockable", 8, 8), 8, 8));
    EXPECT_EQ(texture->GetPixelFormat(), 0);
    EXPECT_EQ(texture->GetDeviceTexture(), before);
    EXPECT_EQ(texture->GetWidth(), 4);
}

TEST_F(TextureTest, AtlasWritesLockOnlyTheirRectangleWithoutDiscarding) {
    D3D8Image& sheet = ImageOf(32, 32, Gradient(32, 32));
    const std::shared_ptr<Engine::ImageTexture> shared = sheet.GetTexture();
    ASSERT_TRUE(shared->IsUploaded());
    D3D8Image& cell = NewImage();
    ASSERT_TRUE(cell.SetTexture(shared));
    cell.SetAtlasPlacement(8, 4, false, 4, 2);
    const std::string path = ::testing::TempDir() + "renderer_dx8_missing_cell";
    // A missing file's checkerboard does not fit the cell: nothing is written.
    EXPECT_FALSE(cell.LoadFromFile(path, ""));
    SoftD3D8::ClearCallLog();
    const std::vector<uint32_t> block = Solid(4, 2, kRed);
    ASSERT_TRUE(TextureOf(sheet)->WriteRegion(block.data(), 4, 2, 8, 4, false));
    const std::vector<SoftD3D8::CallRecord> locks = Calls(Call::TextureLockRect);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].arg1 & D3DLOCK_DISCARD, 0u);

    std::vector<uint32_t> now(32 * 32);
    ASSERT_TRUE(sheet.ReadPixels(0, 0, 32, 32, now.data()));
    const std::vector<uint32_t> gradient = Gradient(32, 32);
    int changed = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= 8 && x < 12 && y >= 4 && y < 6;
            const size_t i = size_t(y) * 32 + size_t(x);
            changed += inside ? now[i] != kRed : now[i] != gradient[i];
        }
    EXPECT_EQ(changed, 0);
}

TEST_F(TextureTest, FailuresOfSetPixelsAndUploadAreReported) {
    D3D8Image& image = NewImage();
    const std::vector<uint32_t> wide = Solid(5000, 1, kRed);
    EXPECT_FALSE(image.SetPixels(5000, 1, wide.data()));  // wider than the device allows
    EXPECT_FALSE(image.OwnsTexture());
    EXPECT_FALSE(image.SetPixels(4, 4, nullptr));

    D3D8Image& waiting = ImageOf(8, 8, Solid(8, 8, kRed));
    SoftD3D8::FailCall(Call::CreateTexture, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(waiting.GetTexture()->IsUploaded());
    EXPECT_TRUE(waiting.GetTexture()->IsUploaded());  // the pixels waited for the next try
    uint32_t pixel = 0;
    ASSERT_TRUE(waiting.ReadPixels(7, 7, 1, 1, &pixel));
    EXPECT_EQ(pixel, kRed);
}

}  // namespace
}  // namespace D3D8RendererTest
