// Files whose headers ask for more than a picture of the game ever needs,
// found by fuzzing and kept with the fuzz seeds: each is refused before the
// pixels or the decoder library's buffers are allocated.
#include <gtest/gtest.h>

#include <string>

#include "ImageLibTestSupport.h"
#include "graphics/ImageLib/ImageLib.h"
#include "graphics/ImageLib/PvrTexture.h"

namespace ImageLibTest {
namespace {

std::string Corpus(const char* target, const char* file) {
    return std::string(FUZZ_CORPUS_DIR) + "/" + target + "/" + file;
}

bool ReadsPvr(const std::string& path, bool decompress) {
    int width = 0, height = 0, format = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> data;
    return Engine::ReadPvrFile(path, width, height, format, hasAlpha, data, decompress);
}

TEST(ImageLibLimitsTest, SizeLimitsCountSidesAndTotalPixels) {
    struct Case {
        int64_t width, height;
        bool within;
    };
    const Case cases[] = {
        {1, 1, true},         {4096, 4096, true},    {16384, 1024, true}, {4097, 4096, false},
        {16384, 1025, false}, {16385, 1, false},     {1, 16385, false},   {0, 5, false},
        {5, -1, false},       {1LL << 32, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageLib::Image::IsWithinLimits(c.width, c.height), c.within)
            << c.width << " x " << c.height;
    // Refused before anything is allocated.
    EXPECT_EQ(ImageLib::Image::Create(4097, 4096, true), nullptr);
}

TEST(ImageLibLimitsTest, HostileFilesAreRefused) {
    struct Case {
        const char* target;
        const char* file;
    };
    const Case cases[] = {
        {"image_gif", "image_gif-huge-frame-34b"},
        {"image_gif", "image_gif-huge-frame-slow-unit"},
        {"image_jpeg", "image_jpeg-huge-frame-truncated"},
        {"image_jpeg", "image_jpeg-progressive-oom"},
        {"image_jpeg", "image_jpeg-skip-past-eof"},
    };
    for (const Case& c : cases) {
        const std::string path = Corpus(c.target, c.file);
        const auto read =
            std::string(c.target) == "image_gif" ? ImageLib::ReadGif : ImageLib::ReadJpeg;
        EXPECT_EQ(read(path), nullptr) << c.file;
    }
    // A PVRTC header claiming 0 bits per pixel is refused in both paths.
    for (bool decompress : {false, true})
        EXPECT_FALSE(ReadsPvr(Corpus("image_pvr", "image_pvr-pvrtc-zero-bpp"), decompress))
            << decompress;
}

class ImageLibLimitsFileTest : public ::testing::Test {
protected:
    std::string Write(const char* name, const Bytes& file) { return mFolder.Write(name, file); }
    PakTest::TempFolder mFolder;
};

// Offset of the height field of the first frame header with this marker.
size_t FrameSizeOffset(const Bytes& jpeg, uint8_t marker) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i + 5;
    return 0;
}

// The file with its frame resized and cut right after the scan header, as
// a header-only attack would send it.
Bytes ResizedAndCut(Bytes jpeg, uint8_t marker, int width, int height) {
    const size_t at = FrameSizeOffset(jpeg, marker);
    jpeg[at] = static_cast<uint8_t>(height >> 8);
    jpeg[at + 1] = static_cast<uint8_t>(height);
    jpeg[at + 2] = static_cast<uint8_t>(width >> 8);
    jpeg[at + 3] = static_cast<uint8_t>(width);
    for (size_t i = at; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            const size_t length = (jpeg[i + 2] << 8) | jpeg[i + 3];
            jpeg.resize(i + 2 + length);
            break;
        }
    }
    return jpeg;
}

TEST_F(ImageLibLimitsFileTest, ProgressiveJpegWithinTheLibraryLimitDecodesAndBeyondIsRefused) {
    const Bytes samples(8 * 8 * 3, 128);
    const Bytes progressive = WriteJpeg(8, 8, 3, samples, true);
    ASSERT_NE(FrameSizeOffset(progressive, 0xC2), 0u);
    // 2048 x 1024 RGB needs 12 MiB of coefficients; 4096 x 4096 (within the
    // pixel limit) needs 96 MiB.
    const auto small =
        ImageLib::ReadJpeg(Write("small.jpg", ResizedAndCut(progressive, 0xC2, 2048, 1024)));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetWidth(), 2048);
    EXPECT_EQ(small->GetHeight(), 1024);
    EXPECT_EQ(ImageLib::ReadJpeg(Write("big.jpg", ResizedAndCut(progressive, 0xC2, 4096, 4096))),
              nullptr);
}

TEST_F(ImageLibLimitsFileTest, JpegSkipsLongSegmentsToTheRightPlace) {
    Bytes samples;
    for (int i = 0; i < 16 * 8; ++i) samples.push_back(static_cast<uint8_t>(i * 2));
    const Bytes plain = WriteJpeg(16, 8, 1, samples);
    const auto expected = ImageLib::ReadJpeg(Write("plain.jpg", plain));
    ASSERT_NE(expected, nullptr);
    // An application segment longer than several read chunks, which the
    // library skips without looking at it.
    for (size_t length : {10u, 4094u, 20000u, 65533u}) {
        Bytes padded(plain.begin(), plain.begin() + 2);
        const size_t field = length + 2;
        const uint8_t header[] = {0xFF, 0xEF, static_cast<uint8_t>(field >> 8),
                                  static_cast<uint8_t>(field)};
        padded.insert(padded.end(), header, header + 4);
        padded.insert(padded.end(), length, 0xA5);
        padded.insert(padded.end(), plain.begin() + 2, plain.end());
        const auto image = ImageLib::ReadJpeg(Write("padded.jpg", padded));
        ASSERT_NE(image, nullptr) << length;
        ASSERT_EQ(image->GetWidth(), 16);
        EXPECT_TRUE(std::equal(expected->GetBits(), expected->GetBits() + 16 * 8, image->GetBits()))
            << length;
    }
}

TEST_F(ImageLibLimitsFileTest, GifFrameBeyondThePixelLimitIsRefused) {
    const std::vector<uint32_t> palette = {0x000000, 0xFFFFFF};
    const Bytes data = LzwEncode({1, 0, 1}, 2);
    EXPECT_NE(ImageLib::ReadGif(Write(
                  "ok.gif", GifBuilder(3, 1, palette).FrameWithData(3, 1, data).Trailer().Get())),
              nullptr);
    EXPECT_EQ(
        ImageLib::ReadGif(Write(
            "wide.gif", GifBuilder(3, 1, palette).FrameWithData(4097, 4096, data).Trailer().Get())),
        nullptr);
}

}  // namespace
}  // namespace ImageLibTest
