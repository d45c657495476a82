// Images from files and from pixels: the missing-file checkerboard, power-of-
// two textures, atlas rectangles written into a shared texture, uploads and
// the frame statistics.
#include <cstdio>
#include <fstream>
#include <string>

#include "RendererFixture.h"

namespace D3D9RendererTest {
namespace {

using SoftD3D::Call;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// An uncompressed 32-bit top-left TGA of `pixels` at `path` + ".tga".
void WriteTga(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
    // Width and height go into the header as low byte then high byte. The pixels follow as the
    // in-memory bytes of each uint32, in the vector's order.
    std::ofstream file(path + ".tga", std::ios::binary);
    const uint8_t header[18] = {0,
                                0,
                                2,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                uint8_t(width),
                                uint8_t(width >> 8),
                                uint8_t(height),
                                uint8_t(height >> 8),
                                32,
                                0x28};
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    file.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size() * 4));
}

class ImageLoadTest : public RendererFixture {
protected:
    void TearDown() override {
        // files_ holds paths without the extension, so ".tga" is added back before removing.
        for (const std::string& path : files_) std::remove((path + ".tga").c_str());
        RendererFixture::TearDown();
    }

    std::string TgaFile(const char* name, int width, int height,
                        const std::vector<uint32_t>& pixels) {
        const std::string path = ::testing::TempDir() + "renderer_dx9_" + name;
        WriteTga(path, width, height, pixels);
        files_.push_back(path);
        return path;
    }

    // If the read fails, this returns a zero-filled buffer, and the EXPECT records the failure
    // without stopping the test.
    static std::vector<uint32_t> Read(Engine::Image& image, int x, int y, int width, int height) {
        std::vector<uint32_t> out(size_t(width) * size_t(height));
        EXPECT_TRUE(image.ReadPixels(x, y, width, height, out.data()));
        return out;
    }

    // Adds D3DPTEXTURECAPS_POW2 to the SoftD3D caps. The test that uses it calls it before
    // MakeRenderer, so the renderer is built with these caps.
    static void UsePowerOfTwoTextures() {
        D3DCAPS9 caps = SoftD3D::DefaultCaps();
        caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
        SoftD3D::SetCaps(caps);
    }

    std::vector<std::string> files_;
};

TEST_F(ImageLoadTest, MissingFileGivesTheCheckerboard) {
    MakeRenderer();
    D3D9Image& image = NewImage();
    // LoadFromFile reports false for a missing file, yet leaves a 32 x 32 checkerboard uploaded in
    // its place.
    EXPECT_FALSE(image.LoadFromFile(::testing::TempDir() + "renderer_dx9_missing", ""));
    EXPECT_EQ(image.GetPixelWidth(), 32);
    EXPECT_EQ(image.GetPixelHeight(), 32);
    EXPECT_TRUE(image.IsTextureCurrent());
    const std::vector<uint32_t> pixels = Read(image, 0, 0, 32, 32);
    // The squares are one pixel each: (0,0) and (1,1) are red, (1,0) and (0,1) blue. The colour
    // follows the parity of x + y, so (31,31), sum 62, is red.
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[1], kBlue);
    EXPECT_EQ(pixels[32], kBlue);
    EXPECT_EQ(pixels[33], kRed);
    EXPECT_EQ(pixels[31 * 32 + 31], kRed);
}

TEST_F(ImageLoadTest, FileLoadsAtItsOwnSize) {
    MakeRenderer();
    const std::vector<uint32_t> gradient = Gradient(20, 10);
    const std::string path = TgaFile("plain", 20, 10, gradient);
    D3D9Image& image = NewImage();
    ASSERT_TRUE(image.LoadFromFile(path, ""));
    EXPECT_EQ(image.GetPixelWidth(), 20);
    EXPECT_EQ(image.GetPixelHeight(), 10);
    EXPECT_EQ(image.GetTexture()->GetWidth(), 20);
    EXPECT_TRUE(image.GetTexture()->IsUploaded());
    EXPECT_EQ(image.GetTexture()->GetByteSize(), 20 * 10 * 4);
    EXPECT_EQ(Read(image, 0, 0, 20, 10), gradient);
    // The texture is exactly the image's size, so the far texture corner is (1,1).
    EXPECT_FLOAT_EQ(image.GetTexCoords().p2.x, 1.0f);
    EXPECT_FLOAT_EQ(image.GetTexCoords().p2.y, 1.0f);

    // Loading another file replaces the texture, size and pixels.
    const std::string other = TgaFile("other", 3, 2, Solid(3, 2, kBlue));
    ASSERT_TRUE(image.LoadFromFile(other, ""));
    EXPECT_EQ(image.GetPixelWidth(), 3);
    EXPECT_EQ(image.GetTexture()->GetHeight(), 2);
    EXPECT_EQ(Read(image, 0, 0, 3, 2), Solid(3, 2, kBlue));
}

TEST_F(ImageLoadTest, FileLoadsThoughItsTextureCannotBeFilledInPlace) {
    MakeRenderer();
    const std::vector<uint32_t> gradient = Gradient(6, 5);
    const std::string path = TgaFile("retried", 6, 5, gradient);
    // The first texture made or locked for the file fails; the pixels then
    // wait in memory and go up with the next texture.
    for (Call call : {Call::CreateTexture, Call::TextureLockRect}) {
        D3D9Image& image = NewImage();
        // Each pass fails a different step with out-of-video-memory. The load still succeeds and
        // the gradient still reads back.
        SoftD3D::FailCall(call, D3DERR_OUTOFVIDEOMEMORY);
        ASSERT_TRUE(image.LoadFromFile(path, "")) << int(call);
        EXPECT_EQ(image.GetPixelWidth(), 6);
        EXPECT_EQ(Read(image, 0, 0, 6, 5), gradient) << int(call);
    }
}

TEST_F(ImageLoadTest, WithoutNonPowerOfTwoSupportTexturesGrow) {
    UsePowerOfTwoTextures();
    MakeRenderer();
    D3D9Image& set = NewImage();
    // 100 x 60 grows to the next powers of two, 128 x 64, while the image keeps reporting its own
    // size.
    ASSERT_TRUE(set.SetPixels(100, 60, Solid(100, 60, kRed).data()));
    EXPECT_EQ(set.GetPixelWidth(), 100);
    EXPECT_EQ(set.GetPixelHeight(), 60);
    EXPECT_EQ(set.GetTexture()->GetWidth(), 128);
    EXPECT_EQ(set.GetTexture()->GetHeight(), 64);
    EXPECT_EQ(Read(set, 99, 59, 1, 1)[0], kRed);
    EXPECT_EQ(Read(set, 100, 0, 1, 1)[0], 0u);  // the padding stays zero

    const std::string path = TgaFile("odd", 100, 50, Gradient(100, 50));
    D3D9Image& loaded = NewImage();
    ASSERT_TRUE(loaded.LoadFromFile(path, ""));
    EXPECT_EQ(loaded.GetPixelWidth(), 100);
    EXPECT_EQ(loaded.GetTexture()->GetWidth(), 128);
    EXPECT_EQ(loaded.GetTexture()->GetHeight(), 64);
    // The texture coordinates cover only the image part: 100/128 = 0.78125 across and 50/64 =
    // 0.78125 down.
    EXPECT_FLOAT_EQ(loaded.GetTexCoords().p2.x, 100.0f / 128.0f);
    EXPECT_FLOAT_EQ(loaded.GetTexCoords().p2.y, 50.0f / 64.0f);
    EXPECT_EQ(Read(loaded, 0, 0, 100, 50), Gradient(100, 50));
    // The padding is columns 100 to 127 over all 64 rows, then rows 50 to 63 under the image's 100
    // columns.
    EXPECT_EQ(Read(loaded, 100, 0, 28, 64), Solid(28, 64, 0u));  // the padding stays zero
    EXPECT_EQ(Read(loaded, 0, 50, 100, 14), Solid(100, 14, 0u));
}

TEST_F(ImageLoadTest, SetPixelsFailsWhenTheTextureCannotBeMade) {
    MakeRenderer();
    D3D9Image& image = NewImage();
    const std::vector<uint32_t> wide = Solid(5000, 1, kRed);
    // No texture is made, and the image is left owning none.
    EXPECT_FALSE(image.SetPixels(5000, 1, wide.data()));  // wider than 4096
    EXPECT_FALSE(image.OwnsTexture());
    // A null buffer and a zero width are refused. 4 x 1 from the same buffer uses only its first
    // four pixels and succeeds.
    EXPECT_FALSE(image.SetPixels(4, 4, nullptr));
    EXPECT_FALSE(image.SetPixels(0, 4, wide.data()));
    EXPECT_TRUE(image.SetPixels(4, 1, wide.data()));
}

TEST_F(ImageLoadTest, FailedUploadKeepsThePixelsForTheNextTry) {
    MakeRenderer();
    D3D9Image& image = ImageOf(8, 8, Solid(8, 8, kRed));
    // The next CreateTexture fails, so the upload that GetTexture starts below leaves nothing
    // uploaded.
    SoftD3D::FailCall(Call::CreateTexture, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(image.GetTexture()->IsUploaded());
    EXPECT_EQ(Read(image, 0, 0, 1, 1)[0], kRed);  // from the waiting pixels
    // The failure does not repeat: by now a later attempt has uploaded the waiting pixels.
    EXPECT_TRUE(image.GetTexture()->IsUploaded());
    EXPECT_EQ(Read(image, 7, 7, 1, 1)[0], kRed);
}

TEST_F(ImageLoadTest, AlphaFileGivesTheAlpha) {
    MakeRenderer();
    const std::string color = TgaFile("colour", 4, 4, Solid(4, 4, kRed));
    const std::string alpha = TgaFile("alpha", 4, 4, Solid(4, 4, 0xFF404040u));
    D3D9Image& image = NewImage();
    ASSERT_TRUE(image.LoadFromFile(color, alpha));
    // The alpha file's grey 0x40 becomes the pixel's alpha, and the red comes from the colour
    // file, giving 0x40FF0000.
    EXPECT_EQ(Read(image, 3, 3, 1, 1)[0], 0x40FF0000u);
}

TEST_F(ImageLoadTest, TextureFallsBackToTheDecodedFile) {
    D3D9Renderer& r = MakeRenderer();
    const std::vector<uint32_t> gradient = Gradient(4, 2);
    const std::string path = TgaFile("decoded", 4, 2, gradient);
    std::shared_ptr<D3D9Texture> texture =
        std::dynamic_pointer_cast<D3D9Texture>(r.CreateTexture());
    // No ".dds" sits beside the path, so LoadFile decodes the TGA: pixel format 0 and 4 x 2 x 4 =
    // 32 bytes.
    ASSERT_TRUE(texture->LoadFile(path, 4, 2, 0));  // no ".dds" beside it
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(texture->GetPixelFormat(), 0);
    EXPECT_EQ(texture->GetByteSize(), 4 * 2 * 4);
    std::vector<uint32_t> pixels(8);
    ASSERT_TRUE(texture->ReadRegion(0, 0, 4, 2, pixels.data()));
    EXPECT_EQ(pixels, gradient);

    texture->SetSourceStamp(3);
    // A width of 5000 fails the size test, and the stamp set just before reads 0 afterwards.
    EXPECT_FALSE(texture->LoadFile(path, 5000, 2, 0));  // fails the size test
    EXPECT_EQ(texture->GetStamp(), 0u);
    // Releasing the device texture leaves it not uploaded, with a width of 1.
    texture->ReleaseDeviceTexture();
    EXPECT_FALSE(texture->IsUploaded());
    EXPECT_EQ(texture->GetWidth(), 1);
}

// An atlas: one uploaded 64 x 64 texture holding a gradient, and an image
// placed in it.
class AtlasTest : public ImageLoadTest {
protected:
    // Every AtlasTest starts with a 64 x 64 gradient image whose texture is already uploaded, and
    // the Placed images share that texture.
    void SetUp() override {
        ImageLoadTest::SetUp();
        MakeRenderer();
        sheet_ = &ImageOf(64, 64, Gradient(64, 64));
        atlasTexture_ = sheet_->GetTexture();
        ASSERT_TRUE(atlasTexture_->IsUploaded());
    }

    // The image takes the atlas texture and its rectangle at (x,y). Width and height are the
    // image's own size before any rotation.
    D3D9Image& Placed(int x, int y, bool rotated, int width, int height) {
        D3D9Image& image = NewImage();
        EXPECT_TRUE(image.SetTexture(atlasTexture_));
        image.SetAtlasPlacement(x, y, rotated, width, height);
        return image;
    }

    // Texture pixels that differ from the gradient, outside the rectangle.
    int ChangedOutside(int x0, int y0, int x1, int y1) {
        const std::vector<uint32_t> now = Read(*sheet_, 0, 0, 64, 64);
        const std::vector<uint32_t> gradient = Gradient(64, 64);
        int changed = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Bounds are half-open, x0 <= x < x1, so (0,0,0,0) is an empty rectangle, and the
                // count then covers every changed pixel.
                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                if (!inside && now[size_t(y) * 64 + x] != gradient[size_t(y) * 64 + x]) ++changed;
            }
        return changed;
    }

    D3D9Image* sheet_ = nullptr;
    std::shared_ptr<Engine::ImageTexture> atlasTexture_;
};

TEST_F(AtlasTest, WritesLeaveTheRestOfTheAtlas) {
    const std::string path = TgaFile("cell", 8, 4, Solid(8, 4, kRed));
    D3D9Image& cell = Placed(16, 20, false, 8, 4);
    // The 8 x 4 cell lands in x 16 to 23 and y 20 to 23, and its left texture coordinate is 16/64
    // = 0.25.
    ASSERT_TRUE(cell.LoadFromFile(path, ""));
    EXPECT_EQ(Read(*sheet_, 16, 20, 8, 4), Solid(8, 4, kRed));
    EXPECT_EQ(ChangedOutside(16, 20, 24, 24), 0);
    EXPECT_EQ(cell.GetTexture(), atlasTexture_);
    EXPECT_FLOAT_EQ(cell.GetTexCoords().p0.x, 16.0f / 64.0f);
    EXPECT_FALSE(cell.IsWrapped());
}

TEST_F(AtlasTest, RotatedImagesTakeTheirTurnedRectangle) {
    std::vector<uint32_t> pixels = Solid(8, 4, kRed);
    pixels[0] = kBlue;  // the image's top-left pixel
    const std::string path = TgaFile("turned", 8, 4, pixels);
    D3D9Image& cell = Placed(40, 8, true, 8, 4);
    ASSERT_TRUE(cell.LoadFromFile(path, ""));
    // A quarter turn clockwise: 4 wide, 8 tall, the top-left pixel at the top right.
    const std::vector<uint32_t> turned = Read(*sheet_, 40, 8, 4, 8);
    EXPECT_EQ(turned[3], kBlue);
    EXPECT_EQ(turned[0], kRed);
    EXPECT_EQ(ChangedOutside(40, 8, 44, 16), 0);
}

TEST_F(AtlasTest, PicturesOfAnotherSizeDoNotSpillOntoNeighbours) {
    D3D9Image& cell = Placed(4, 4, false, 8, 8);
    // The 32 x 32 checkerboard of a missing file does not fit an 8 x 8 cell.
    EXPECT_FALSE(cell.LoadFromFile(::testing::TempDir() + "renderer_dx9_missing", ""));
    const std::string path = TgaFile("big", 10, 8, Solid(10, 8, kRed));
    // A 10 x 8 file is also refused for the 8 x 8 cell, and neither attempt changes any pixel of
    // the sheet.
    EXPECT_FALSE(cell.LoadFromFile(path, ""));
    EXPECT_EQ(ChangedOutside(0, 0, 0, 0), 0);
}

TEST_F(AtlasTest, FailedLockReportsTheWrite) {
    const std::string path = TgaFile("locked", 4, 4, Solid(4, 4, kRed));
    D3D9Image& cell = Placed(0, 0, false, 4, 4);
    SoftD3D::FailCall(Call::TextureLockRect, D3DERR_INVALIDCALL);
    // The lock failure makes the load report false, and the sheet stays as it was.
    EXPECT_FALSE(cell.LoadFromFile(path, ""));
    EXPECT_EQ(ChangedOutside(0, 0, 0, 0), 0);
}

TEST_F(AtlasTest, SharedTextureIsCountedOncePerFrame) {
    D3D9Renderer& r = *renderer_;
    D3D9Image& first = Placed(0, 0, false, 8, 8);
    D3D9Image& second = Placed(8, 0, false, 8, 8);
    ASSERT_TRUE(r.BeginFrame());  // frame 0 counts nothing: its stamp is the start value
    ASSERT_TRUE(r.EndFrame());
    // The stats are cleared after frame 0, so only the next frame is measured.
    r.ResetFrameStats();
    ASSERT_TRUE(r.BeginFrame());
    r.DrawImageAt(&first, 0.0f, 0.0f, 0xFFFFFFFFu);
    r.DrawImageAt(&second, 8.0f, 0.0f, 0xFFFFFFFFu);
    r.DrawImageAt(sheet_, 0.0f, 0.0f, 0xFFFFFFFFu);
    ASSERT_TRUE(r.EndFrame());
    // All three draws use one texture, so stat A is its 64 x 64 x 4 = 16384 bytes counted once,
    // and stat B is 1.
    EXPECT_EQ(r.GetFrameStatA(), 64 * 64 * 4);
    EXPECT_EQ(r.GetFrameStatB(), 1);
}

}  // namespace
}  // namespace D3D9RendererTest
