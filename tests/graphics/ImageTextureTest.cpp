/*
 * Unit tests for ImageTexture's base behaviour. They check the order of loaders LoadFile tries and
 * the stamp it leaves, the defaults of a fresh texture, and the size checks run against the
 * current renderer. ScriptedTexture logs each loader call and lets a test choose each loader's
 * result. SizedRenderer reports a chosen maximum size and non-power-of-two support, and
 * CurrentRendererScope installs it for one block.
 */
#include "graphics/ImageTexture.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace Engine {
namespace {

// Records which loader ran and what the texture's stamp was at the time.
class ScriptedTexture : public ImageTexture {
public:
    bool compressedLoads = false;
    bool decodedLoads = false;
    std::vector<std::string> calls;

    bool IsUploaded() const override { return false; }
    bool Upload() override { return false; }
    bool CreateBlank(int w, int h) override {
        calls.push_back(Testing::Call("CreateBlank", w, h));
        return true;
    }
    // The log includes mStamp at the moment of the call. This shows that LoadFile has already
    // replaced the stamp with the source stamp (7, not 99) before any loader runs.
    bool LoadCompressedFile(const std::string& path, int a, int b) override {
        calls.push_back("LoadCompressedFile(" + path + "," + std::to_string(a) + "," +
                        std::to_string(b) + ") stamp=" + std::to_string(mStamp));
        return compressedLoads;
    }
    bool LoadDecodedFile(const std::string& path, int a, int b) override {
        calls.push_back("LoadDecodedFile(" + path + "," + std::to_string(a) + "," +
                        std::to_string(b) + ")");
        return decodedLoads;
    }
    // Exposes the protected load flag so tests can check what LoadFile stored in it.
    uint8_t LoadFlag() const { return mLoadFlag; }
};

// A successful compressed load stops the search. A failed one falls through to the decoded loader
// with the same arguments. When both fail, LoadFile returns false and resets the stamp to 0.
TEST(ImageTextureTest, LoadFileTriesCompressedThenDecoded) {
    const struct {
        bool compressed, decoded, result;
        std::vector<std::string> calls;
        uint32_t stamp;
    } cases[] = {
        {true, true, true, {"LoadCompressedFile(img,3,4) stamp=7"}, 7},
        {false, true, true, {"LoadCompressedFile(img,3,4) stamp=7", "LoadDecodedFile(img,3,4)"}, 7},
        {false,
         false,
         false,
         {"LoadCompressedFile(img,3,4) stamp=7", "LoadDecodedFile(img,3,4)"},
         0},
    };
    for (const auto& c : cases) {
        ScriptedTexture texture;
        texture.SetStamp(99);
        texture.SetSourceStamp(7);
        texture.compressedLoads = c.compressed;
        texture.decodedLoads = c.decoded;
        EXPECT_EQ(texture.LoadFile("img", 3, 4, 1), c.result);
        EXPECT_EQ(texture.calls, c.calls);
        EXPECT_EQ(texture.GetStamp(), c.stamp);
        // LoadFile stores its last argument as the load flag whether or not the load succeeds.
        EXPECT_EQ(texture.LoadFlag(), 1);
    }
}

TEST(ImageTextureTest, BaseDefaults) {
    ScriptedTexture texture;
    EXPECT_EQ(texture.GetWidth(), 1);
    EXPECT_EQ(texture.GetHeight(), 1);
    EXPECT_EQ(texture.GetPixelFormat(), 0);
    EXPECT_FALSE(texture.SaveBmp("x.bmp"));
    // The stamp of a new texture is 0, and BumpStamp returns the value after the increment.
    EXPECT_EQ(texture.BumpStamp(), 1u);
    EXPECT_EQ(texture.BumpStamp(), 2u);
    // Create goes through the subclass's CreateBlank with the same size.
    EXPECT_TRUE(texture.Create(16, 8));
    EXPECT_EQ(texture.calls, std::vector<std::string>{"CreateBlank(16,8)"});
}

// Lets each block of a test choose the maximum texture size and the non-power-of-two support that
// ImageTexture reads from the current renderer.
class SizedRenderer : public Testing::SpyRenderer {
public:
    SizedRenderer(int maxSize, bool anySize) : mMaxSize(maxSize), mAnySize(anySize) {}
    int GetMaxTextureSize() const override { return mMaxSize; }
    bool SupportsNonPowerOfTwo() const override { return mAnySize; }

private:
    int mMaxSize;
    bool mAnySize;
};

// With a maximum of 1024, 2048 on either side fails even when any size is allowed. Without
// anySize, 100 fails as not a power of two, while 0 x 0 and 1 x 1024 fit. Negative sides never
// fit.
TEST(ImageTextureTest, CheckSizeFollowsTheRenderer) {
    const struct {
        int w, h;
        bool anySize;
        bool fits;
    } cases[] = {
        {256, 128, false, true}, {100, 128, false, false}, {100, 128, true, true},
        {0, 0, false, true},     {1, 1024, false, true},   {2048, 1, false, false},
        {1, 2048, true, false},  {-4, 4, true, false},     {4, -4, false, false},
    };
    {
        Testing::CurrentRendererScope scope(std::make_shared<SizedRenderer>(1024, false));
        for (const auto& c : cases)
            EXPECT_EQ(ImageTexture::CheckSizeFor(c.w, c.h, c.anySize), c.fits)
                << c.w << "x" << c.h << " any " << c.anySize;
        // CheckSize takes anySize from the renderer, which here reports no non-power-of-two
        // support.
        EXPECT_FALSE(ImageTexture::CheckSize(100, 128));
        EXPECT_TRUE(ImageTexture::CheckSize(128, 128));
    }
    {
        Testing::CurrentRendererScope scope(std::make_shared<SizedRenderer>(1024, true));
        EXPECT_TRUE(ImageTexture::CheckSize(100, 128));
        // Non-power-of-two support does not lift the limit: 1025 is over 1024.
        EXPECT_FALSE(ImageTexture::CheckSize(1025, 128));
    }
    // Without a renderer there is no size limit and no non-power-of-two support.
    EXPECT_TRUE(ImageTexture::CheckSizeFor(1 << 20, 4, false));
    // With no renderer the size check still requires powers of two.
    EXPECT_FALSE(ImageTexture::CheckSize(100, 128));
}

}  // namespace
}  // namespace Engine
