// ".dds" files: DXT5 blocks copied straight into a texture of the size the
// caller knows, and read back as ARGB pixels.
#include <cstdio>
#include <fstream>
#include <string>

#include "RendererFixture.h"

namespace D3D9RendererTest {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// A DXT5 block of one colour: opaque, colour 0 red and colour 1 blue, every
// pixel taking colour 0 or colour 1.
void PutBlock(std::vector<uint8_t>& out, bool blue) {
    // Bytes 0 to 7 are the DXT5 alpha half and 8 to 15 the colour half. Only the last four index
    // bytes depend on `blue`, so both kinds of block share their endpoint colours and differ only
    // in which one their pixels pick.
    const uint8_t block[16] = {255,
                               0,
                               0,
                               0,
                               0,
                               0,
                               0,
                               0,
                               0x00,
                               0xF8,
                               0x1F,
                               0x00,
                               uint8_t(blue ? 0x55 : 0),
                               uint8_t(blue ? 0x55 : 0),
                               uint8_t(blue ? 0x55 : 0),
                               uint8_t(blue ? 0x55 : 0)};
    out.insert(out.end(), block, block + 16);
}

class DdsTest : public RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        MakeRenderer();
    }
    void TearDown() override {
        // files_ holds paths without the extension, so ".dds" is added back before removing.
        for (const std::string& path : files_) std::remove((path + ".dds").c_str());
        RendererFixture::TearDown();
    }

    // A 128-byte header and the blocks of a w x h texture where the block at
    // block column bx, block row by is blue when bx + by is odd, then `extra`
    // bytes (negative: that many block bytes missing).
    std::string DdsFile(const char* name, int width, int height, int extra) {
        std::vector<uint8_t> bytes(128, 0);
        bytes[0] = 'D';
        bytes[1] = 'D';
        bytes[2] = 'S';
        bytes[3] = ' ';
        // Integer division by 4 drops any partial block. For 64 x 64 that gives 16 x 16 blocks,
        // 4096 bytes after the 128-byte header.
        for (int by = 0; by < height / 4; ++by)
            for (int bx = 0; bx < width / 4; ++bx) PutBlock(bytes, (bx + by) % 2 == 1);
        // A negative `extra` trims the tail of the blocks: -16 removes exactly the last block and
        // -1 its last index byte. The resize on the next line then adds nothing.
        if (extra < 0) bytes.resize(bytes.size() - size_t(-extra));
        bytes.resize(bytes.size() + size_t(std::max(extra, 0)), 0xAB);
        // The path is returned without an extension, and the loader looks for the ".dds" beside
        // it.
        const std::string path = ::testing::TempDir() + "renderer_dx9_" + name;
        std::ofstream(path + ".dds", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        files_.push_back(path);
        return path;
    }

    std::shared_ptr<D3D9Texture> NewTexture() {
        return std::dynamic_pointer_cast<D3D9Texture>(renderer_->CreateTexture());
    }

    std::vector<std::string> files_;
};

TEST_F(DdsTest, PayloadsOfEveryLength) {
    struct Case {
        const char* name;
        int extra;
        bool loads;
    };
    // The mipmapped case appends 1392 bytes, the DXT5 sizes of the 32, 16, 8, 4, 2 and 1 pixel
    // levels. Levels under 4 pixels still take a whole 16-byte block.
    const Case cases[] = {
        {"exact", 0, true},
        {"mipmapped", 1024 + 256 + 64 + 16 + 16 + 16, true},  // further levels are ignored
        {"one byte short", -1, false},
        {"one block short", -16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = DdsFile(c.name, 64, 64, c.extra);
        std::shared_ptr<D3D9Texture> texture = NewTexture();
        EXPECT_EQ(texture->LoadCompressedFile(path, 64, 64), c.loads);
        EXPECT_EQ(texture->IsUploaded(), c.loads);
        if (!c.loads) continue;
        EXPECT_EQ(texture->GetPixelFormat(), 13);
        EXPECT_EQ(texture->GetByteSize(), 4096);
        EXPECT_EQ(texture->GetWidth(), 64);
        std::vector<uint32_t> pixels(64 * 64);
        ASSERT_TRUE(texture->ReadRegion(0, 0, 64, 64, pixels.data()));
        // pixels[4] lies in block (1,0), odd, so blue. pixels[4*64+4] lies in block (1,1), even,
        // so red. pixels[63*64+59] lies in block (14,15), sum 29, so blue.
        EXPECT_EQ(pixels[0], kRed);
        EXPECT_EQ(pixels[4], kBlue);
        EXPECT_EQ(pixels[4 * 64 + 4], kRed);
        EXPECT_EQ(pixels[63 * 64 + 59], kBlue);
    }
}

TEST_F(DdsTest, ReadsInsideBlocksDecodeWholeBlocks) {
    const std::string path = DdsFile("inside", 16, 8, 0);
    std::shared_ptr<D3D9Texture> texture = NewTexture();
    ASSERT_TRUE(texture->LoadCompressedFile(path, 16, 8));
    uint32_t pixels[6] = {};
    // The region is x 2 to 4 and y 3 to 4. Results 0, 2, 3 and 5 come from blocks (0,0), (1,0),
    // (0,1) and (1,1), so they read red, blue, blue, red.
    ASSERT_TRUE(
        texture->ReadRegion(2, 3, 3, 2, pixels));  // across blocks (0,0), (1,0), (0,1), (1,1)
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[2], kBlue);
    EXPECT_EQ(pixels[3], kBlue);
    EXPECT_EQ(pixels[5], kRed);
    // x 14 to 16 runs one column past the 16-pixel width, so the read is refused rather than
    // clipped.
    EXPECT_FALSE(texture->ReadRegion(14, 0, 3, 1, pixels));
}

TEST_F(DdsTest, FailedLoadKeepsThePreviousTexture) {
    std::shared_ptr<D3D9Texture> texture = NewTexture();
    ASSERT_TRUE(texture->LoadCompressedFile(DdsFile("good", 8, 8, 0), 8, 8));
    IDirect3DTexture9* before = texture->GetDeviceTexture();
    // 16 x 16 needs 256 block bytes and only 156 remain, so the load fails and the 8 x 8 texture
    // stays.
    EXPECT_FALSE(texture->LoadCompressedFile(DdsFile("cut", 16, 16, -100), 16, 16));
    EXPECT_EQ(texture->GetDeviceTexture(), before);
    EXPECT_EQ(texture->GetWidth(), 8);
    // This time the file is whole, and the failure comes from locking the new surface.
    SoftD3D::FailCall(SoftD3D::Call::SurfaceLockRect, D3DERR_INVALIDCALL);
    EXPECT_FALSE(texture->LoadCompressedFile(DdsFile("unlockable", 8, 8, 0), 8, 8));
    EXPECT_EQ(texture->GetDeviceTexture(), before);
}

TEST_F(DdsTest, BadFilesAndSizesAreRefused) {
    std::shared_ptr<D3D9Texture> texture = NewTexture();
    EXPECT_FALSE(texture->LoadCompressedFile(::testing::TempDir() + "renderer_dx9_none", 8, 8));
    const std::string header = ::testing::TempDir() + "renderer_dx9_header";
    // This file holds only the four magic bytes, shorter than the 128-byte header.
    std::ofstream(header + ".dds", std::ios::binary).write("DDS ", 4);
    files_.push_back(header);
    EXPECT_FALSE(texture->LoadCompressedFile(header, 4, 4));
    const std::string file = DdsFile("sizes", 8, 8, 0);
    // The file holds a valid 8 x 8 payload, but 6 is not a multiple of 4, and a zero width is
    // refused too.
    EXPECT_FALSE(texture->LoadCompressedFile(file, 6, 6));  // not whole blocks
    EXPECT_FALSE(texture->LoadCompressedFile(file, 0, 8));
    EXPECT_FALSE(texture->IsUploaded());
}

TEST_F(DdsTest, CompressedTexturesAreNotWrittenAsPixels) {
    std::shared_ptr<D3D9Texture> texture = NewTexture();
    ASSERT_TRUE(texture->LoadFile(DdsFile("atlas", 16, 16, 0), 16, 16, 0));
    EXPECT_EQ(texture->GetPixelFormat(), 13);
    const std::vector<uint32_t> block = Solid(4, 4, 0xFF00FF00u);
    // Pixel writes into compressed data are refused, and block (0,0) still reads red afterwards.
    EXPECT_FALSE(texture->WriteRegion(block.data(), 4, 4, 0, 0, false));
    uint32_t pixel = 0;
    ASSERT_TRUE(texture->ReadRegion(0, 0, 1, 1, &pixel));
    EXPECT_EQ(pixel, kRed);
}

}  // namespace
}  // namespace D3D9RendererTest
