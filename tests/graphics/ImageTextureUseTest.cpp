// The frame-statistics rule the device images share.
#include <gtest/gtest.h>

#include <memory>

#include "SpyRenderers.h"
#include "graphics/Image.h"

namespace Engine {
namespace {

// A device texture as the rule sees it: a byte size and a last-used frame.
class FrameTexture : public ImageTexture {
public:
    explicit FrameTexture(int byteSize) { mByteSize = byteSize; }
    bool IsUploaded() const override { return true; }
    bool Upload() override { return true; }
    bool CreateBlank(int, int) override { return true; }
    bool LoadCompressedFile(const std::string&, int, int) override { return false; }
    bool LoadDecodedFile(const std::string&, int, int) override { return false; }
    int GetLastUsedFrame() const { return mLastUsedFrame; }
    void SetLastUsedFrame(int frame) { mLastUsedFrame = frame; }

private:
    int mLastUsedFrame = 0;
};

class CountingImage : public Testing::TestImage {
public:
    static bool Count(const std::shared_ptr<FrameTexture>& texture, int frame, int& a, int& b) {
        return AccountTextureUse(texture, frame, a, b);
    }
};

TEST(ImageTextureUseTest, CountsEachTextureOncePerFrameAndSharedOnesInB) {
    int a = 0, b = 0;
    EXPECT_FALSE(CountingImage::Count(nullptr, 1, a, b));

    const auto own = std::make_shared<FrameTexture>(400);
    const auto atlas = std::make_shared<FrameTexture>(1000);
    const std::shared_ptr<FrameTexture> secondOwner = atlas;

    // Frame 0 is every texture's start value: nothing is counted in it.
    EXPECT_FALSE(CountingImage::Count(own, 0, a, b));
    EXPECT_TRUE(CountingImage::Count(own, 1, a, b));
    EXPECT_FALSE(CountingImage::Count(own, 1, a, b));
    EXPECT_TRUE(CountingImage::Count(atlas, 1, a, b));
    EXPECT_FALSE(CountingImage::Count(secondOwner, 1, a, b));
    EXPECT_EQ(a, 1400);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(atlas->GetLastUsedFrame(), 1);

    // The next frame counts them again.
    EXPECT_TRUE(CountingImage::Count(own, 2, a, b));
    EXPECT_TRUE(CountingImage::Count(secondOwner, 2, a, b));
    EXPECT_EQ(a, 2800);
    EXPECT_EQ(b, 2);
}

}  // namespace
}  // namespace Engine
