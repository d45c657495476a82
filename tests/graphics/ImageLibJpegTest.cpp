/*
 * Checks the JPEG reader on files that WriteJpeg makes from smooth sample ramps. Each channel may
 * differ from its sample by at most 4 levels, and every pixel must be fully opaque. Grey, RGB and
 * progressive files must decode. Other component counts, broken headers and missing files give
 * null, while a file that ends early still gives a full-size image.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ImageLibTestSupport.h"
#include "graphics/ImageLib/ImageLib.h"

namespace ImageLibTest {
namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 8;

// Smooth ramps survive quality-100 compression within a few levels.
Bytes Samples(int components) {
    Bytes samples;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Component 0 rises with x, component 1 rises with y and component 2 falls with both.
            // The fixed fourth value is used only by the 4-component file, and grey takes just the
            // first value.
            const uint8_t values[4] = {static_cast<uint8_t>(40 + x * 8),
                                       static_cast<uint8_t>(60 + y * 10),
                                       static_cast<uint8_t>(200 - x * 4 - y * 4), 30};
            samples.insert(samples.end(), values, values + components);
        }
    }
    return samples;
}

// Passes only if the pixel is opaque and each channel is within kTolerance of the sample.
bool Near(uint32_t pixel, int r, int g, int b) {
    constexpr int kTolerance = 4;
    return (pixel >> 24) == 0xFF &&
           std::abs(static_cast<int>((pixel >> 16) & 0xFF) - r) <= kTolerance &&
           std::abs(static_cast<int>((pixel >> 8) & 0xFF) - g) <= kTolerance &&
           std::abs(static_cast<int>(pixel & 0xFF) - b) <= kTolerance;
}

class ImageLibJpegTest : public ::testing::Test {
protected:
    std::unique_ptr<ImageLib::Image> Read(const Bytes& file) {
        return ImageLib::ReadJpeg(mFolder.Write("t.jpg", file));
    }
    PakTest::TempFolder mFolder;
};

TEST_F(ImageLibJpegTest, DecodesGreyAndColourWithinTolerance) {
    struct Case {
        const char* name;
        int components;
        bool progressive;
    };
    const Case cases[] = {{"grey", 1, false}, {"RGB", 3, false}, {"progressive RGB", 3, true}};
    for (const Case& c : cases) {
        const Bytes samples = Samples(c.components);
        const auto image = Read(WriteJpeg(kWidth, kHeight, c.components, samples, c.progressive));
        ASSERT_NE(image, nullptr) << c.name;
        ASSERT_EQ(image->GetWidth(), kWidth);
        ASSERT_EQ(image->GetHeight(), kHeight);
        for (int i = 0; i < kWidth * kHeight; ++i) {
            const uint8_t* s = samples.data() + i * c.components;
            const int r = s[0];
            // A grey sample stands for all three channels.
            const int g = c.components == 1 ? s[0] : s[1];
            const int b = c.components == 1 ? s[0] : s[2];
            ASSERT_TRUE(Near(image->GetBits()[i], r, g, b))
                << c.name << " pixel " << i << std::hex << " " << image->GetBits()[i];
        }
    }
}

TEST_F(ImageLibJpegTest, RefusesOtherComponentCounts) {
    EXPECT_EQ(Read(WriteJpeg(kWidth, kHeight, 4, Samples(4))), nullptr);
}

// Offset of the height field of the first SOF0 segment.
size_t FrameHeightOffset(const Bytes& jpeg) {
    // SOF0 starts with FF C0, then a 2-byte length and a 1-byte precision, so the height begins 5
    // bytes in and the width 7 bytes in. Requiring i + 9 < size keeps both fields inside the file.
    // Since the scan starts at 2, a result of 0 can only mean no frame was found.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return i + 5;
    return 0;
}

TEST_F(ImageLibJpegTest, RefusesBrokenFiles) {
    const Bytes good = WriteJpeg(kWidth, kHeight, 3, Samples(3));
    const size_t sof = FrameHeightOffset(good);
    ASSERT_NE(sof, 0u);
    Bytes oversized = good;
    // The height at sof and sof + 1 and the width at sof + 2 and sof + 3 are both big-endian.
    oversized[sof] = oversized[sof + 2] = 0x4E;  // 20000-odd on each side
    oversized[sof + 1] = oversized[sof + 3] = 0x20;
    Bytes zeroWidth = good;
    // Only the width bytes are cleared.
    zeroWidth[sof + 2] = zeroWidth[sof + 3] = 0;
    struct Case {
        const char* name;
        Bytes file;
    };
    // sof - 5 is where the FF C0 marker itself starts, so the cut file ends just before the frame
    // header.
    const Case cases[] = {
        {"empty", {}},
        {"not a JPEG", Bytes(300, 0x5A)},
        {"no start marker", Bytes(good.begin() + 2, good.end())},
        {"oversized frame", oversized},
        {"zero width", zeroWidth},
        {"header cut before the frame",
         Bytes(good.begin(), good.begin() + static_cast<long>(sof) - 5)},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.file), nullptr) << c.name;
    EXPECT_EQ(ImageLib::ReadJpeg(mFolder.File("missing.jpg")), nullptr);
}

TEST_F(ImageLibJpegTest, FileEndingEarlyStillGivesAnImage) {
    const Bytes samples = Samples(1);
    const Bytes good = WriteJpeg(kWidth, kHeight, 1, samples);
    // The end marker and the last bytes of the scan are missing.
    const auto image = Read(Bytes(good.begin(), good.end() - 4));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), kWidth);
    EXPECT_EQ(image->GetHeight(), kHeight);
    // The first block arrived whole.
    for (int x = 0; x < 8; ++x)
        EXPECT_TRUE(Near(image->GetBits()[x], samples[x], samples[x], samples[x])) << x;
}

TEST_F(ImageLibJpegTest, EveryTruncationGivesNothingOrAWholeSizedImage) {
    // The progressive file spreads the scan over several passes, so many prefixes hold some of the
    // data.
    const Bytes whole = WriteJpeg(kWidth, kHeight, 3, Samples(3), true);
    size_t images = 0;
    for (size_t length = 0; length < whole.size(); ++length) {
        const auto image = Read(Bytes(whole.begin(), whole.begin() + length));
        if (!image) continue;
        ++images;
        ASSERT_EQ(image->GetWidth(), kWidth) << length;
        ASSERT_EQ(image->GetHeight(), kHeight) << length;
        // Every pixel of a decoded prefix must be opaque, whatever part of the scan was lost.
        for (int i = 0; i < kWidth * kHeight; ++i) ASSERT_EQ(image->GetBits()[i] >> 24, 0xFFu);
    }
    EXPECT_GT(images, 0u);
}

}  // namespace
}  // namespace ImageLibTest
