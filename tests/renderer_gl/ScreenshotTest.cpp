// Screenshots of the back render target on Mesa: its pixels, written as the
// application writes a screenshot (rows flipped for BMP), and the texture's
// own BMP dump, both show the picture upright.
#include "Fixtures.h"
#include "TestFiles.h"
#include "graphics/BmpWriter.h"

namespace GlTest {
namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 24;  // in a 32 x 32 texture
constexpr uint32_t kTop = 0xFFFF0000u;
constexpr uint32_t kBottom = 0xFF0000FFu;
constexpr uint32_t kClear = 0xFF00FF00u;

// A 24-bit BMP as rows of 0xRRGGBB, top row first.
struct Bmp {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rows;

    explicit Bmp(const std::vector<uint8_t>& file) {
        if (file.size() < 54) return;
        const auto le32 = [&](size_t at) {
            return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
                   uint32_t(file[at + 3]) << 24;
        };
        const size_t offset = le32(10);
        width = int(le32(18));
        height = int(le32(22));  // positive: the first stored row is the bottom one
        const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
        if (file[28] != 24 || file.size() < offset + stride * size_t(height)) return;
        rows.resize(size_t(width) * height);
        for (int stored = 0; stored < height; ++stored)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &file[offset + size_t(stored) * stride + size_t(x) * 3];
                rows[size_t(height - 1 - stored) * width + x] =
                    uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            }
    }
    uint32_t At(int x, int y) const { return rows.at(size_t(y) * width + x); }
};

class ScreenshotTest : public WindowTest {
protected:
    // The back render target with its top half red and bottom half blue.
    Engine::GlImage& DrawTarget() {
        Engine::SetGameSize(kWidth, kHeight);
        EXPECT_TRUE(CreateDevice());
        Engine::GlImage& target = NewImage();
        EXPECT_TRUE(target.Create(kWidth, kHeight));
        EXPECT_TRUE(renderer_->SetRenderTarget(&target));
        renderer_->SetClearColor(kClear);
        EXPECT_TRUE(renderer_->BeginFrame());
        renderer_->FillRect(0.0f, 0.0f, kWidth, kHeight / 2, kTop);
        renderer_->FillRect(0.0f, kHeight / 2, kWidth, kHeight / 2, kBottom);
        EXPECT_TRUE(renderer_->EndFrame());
        EXPECT_TRUE(renderer_->SetRenderTarget(nullptr));
        return target;
    }

    TempFolder folder_;
};

TEST_F(ScreenshotTest, TheScreenshotIsUpright) {
    Engine::GlImage& target = DrawTarget();
    int width = 0, height = 0;
    ASSERT_TRUE(target.GetTexturedSize(width, height));
    std::vector<uint32_t> pixels(size_t(width) * height);
    ASSERT_TRUE(target.GetPixels(pixels.data(), pixels.size() * 4));
    const std::string path = folder_.File("screenshot.bmp");
    Engine::WriteBmpFile(pixels.data(), width, height, width * 4, path, true);

    const Bmp bmp(ReadFile(path));
    ASSERT_EQ(bmp.width, kWidth);
    ASSERT_EQ(bmp.height, kHeight);
    ASSERT_FALSE(bmp.rows.empty());
    for (int x : {0, kWidth / 2, kWidth - 1}) {
        EXPECT_EQ(bmp.At(x, 0), kTop & 0xFFFFFFu) << x;
        EXPECT_EQ(bmp.At(x, kHeight / 2 - 1), kTop & 0xFFFFFFu) << x;
        EXPECT_EQ(bmp.At(x, kHeight / 2), kBottom & 0xFFFFFFu) << x;
        EXPECT_EQ(bmp.At(x, kHeight - 1), kBottom & 0xFFFFFFu) << x;
    }
}

TEST_F(ScreenshotTest, TheTexturesDumpIsUprightWithItsUnusedRowsOnTop) {
    Engine::GlImage& target = DrawTarget();
    const std::string path = folder_.File("texture.bmp");
    ASSERT_TRUE(target.GetGlTexture()->SaveBmp(path));

    const Bmp bmp(ReadFile(path));
    ASSERT_EQ(bmp.width, 32);
    ASSERT_EQ(bmp.height, 32);
    ASSERT_FALSE(bmp.rows.empty());
    const int unused = 32 - kHeight;
    EXPECT_EQ(bmp.At(5, unused - 1), kClear & 0xFFFFFFu);
    EXPECT_EQ(bmp.At(5, unused), kTop & 0xFFFFFFu);
    EXPECT_EQ(bmp.At(5, 31), kBottom & 0xFFFFFFu);
}

}  // namespace
}  // namespace GlTest
