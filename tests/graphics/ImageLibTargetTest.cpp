// Decoding into rows the caller lends (a locked texture): every decoder
// gives the pixels its own buffer would hold, writes nothing between the
// rows, and stops when the rows are refused.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>

#include "ImageLibTestSupport.h"
#include "graphics/ImageLib/ImageLib.h"

namespace ImageLibTest {
namespace {

constexpr uint8_t kDirt = 0xCD;

// Rows `padding` bytes longer than the picture's, dirty to begin with; it
// counts its calls and can refuse them.
class PaddedRows : public ImageLib::PixelTarget {
public:
    explicit PaddedRows(size_t padding, bool refuse = false) : mPadding(padding), mRefuse(refuse) {}

    uint32_t* Rows(int width, int height, size_t& pitch) override {
        ++calls;
        if (mRefuse) return nullptr;
        this->width = width;
        this->height = height;
        pitch = size_t(width) * 4 + mPadding;
        memory.assign(pitch * size_t(height) + 4, kDirt);
        return reinterpret_cast<uint32_t*>(memory.data());
    }

    Pixels Picture() const {
        const size_t pitch = size_t(width) * 4 + mPadding;
        Pixels out(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(&out[size_t(y) * width], memory.data() + size_t(y) * pitch,
                        size_t(width) * 4);
        return out;
    }
    // Every byte after each row's pixels still holds the dirt.
    bool PaddingUntouched() const {
        const size_t pitch = size_t(width) * 4 + mPadding;
        for (int y = 0; y < height; ++y)
            for (size_t i = size_t(width) * 4; i < pitch; ++i)
                if (memory[size_t(y) * pitch + i] != kDirt) return false;
        return true;
    }

    int calls = 0;
    int width = 0;
    int height = 0;
    Bytes memory;

private:
    size_t mPadding;
    bool mRefuse;
};

Pixels OwnPixels(const ImageLib::Image& image) {
    return Pixels(image.GetBits(), image.GetBits() + image.GetWidth() * image.GetHeight());
}

struct Sample {
    const char* name;
    Bytes bytes;
};

// One file of each decoder, the cases where rows are written out of order
// or left to stay zero included.
std::vector<Sample> Samples() {
    std::vector<Sample> samples;
    Pixels tga;
    for (int i = 0; i < 5 * 3; ++i) tga.push_back(0x01020304u * uint32_t(i + 1));
    samples.push_back({"art/plain.tga", MakeTga(5, 3, tga)});

    PngPicture png;
    png.width = 11;
    png.height = 9;
    png.colourType = PNG_COLOR_TYPE_RGBA;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            png.rows.insert(png.rows.end(), {uint8_t(x * 20), uint8_t(y * 25), uint8_t(x + y),
                                             uint8_t(255 - x * y)});
    samples.push_back({"art/plain.png", WritePng(png)});
    png.interlaced = true;
    samples.push_back({"art/interlaced.png", WritePng(png)});

    Bytes rgb;
    for (int i = 0; i < 16 * 8; ++i) rgb.insert(rgb.end(), {uint8_t(i * 2), uint8_t(255 - i), 90});
    samples.push_back({"art/photo.jpg", WriteJpeg(16, 8, 3, rgb)});
    samples.push_back({"art/progressive.jpg", WriteJpeg(16, 8, 3, rgb, true)});

    const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::vector<int> indices;
    for (int i = 0; i < 6 * 5; ++i) indices.push_back(i % 4);
    samples.push_back(
        {"art/interlaced.gif",
         GifBuilder(6, 5, palette).Transparent(3).Frame(6, 5, indices, {}, true).Trailer().Get()});
    // Cut off after two rows: the rest must come out zero, not dirty.
    indices.resize(2 * 6);
    samples.push_back(
        {"art/short.gif", GifBuilder(6, 5, palette).Frame(6, 5, indices).Trailer().Get()});
    return samples;
}

TEST(ImageLibTargetTest, EveryDecoderFillsPaddedRowsAsItsOwnBuffer) {
    PakTest::TempFolder folder;
    for (const Sample& sample : Samples()) {
        const std::string path = folder.Write(sample.name, sample.bytes);
        const auto own = ImageLib::GetImage(path);
        ASSERT_NE(own, nullptr) << sample.name;
        for (size_t padding : {size_t{0}, size_t{4}, size_t{12}}) {
            PaddedRows rows(padding);
            const auto image = ImageLib::GetImage(path, 0, &rows);
            ASSERT_NE(image, nullptr) << sample.name << " padding " << padding;
            EXPECT_EQ(rows.calls, 1) << sample.name;
            EXPECT_EQ(image->GetWidth(), own->GetWidth());
            EXPECT_EQ(image->GetPitch(), size_t(own->GetWidth()) * 4 + padding);
            EXPECT_EQ(rows.Picture(), OwnPixels(*own)) << sample.name << " padding " << padding;
            EXPECT_TRUE(rows.PaddingUntouched()) << sample.name << " padding " << padding;
            // The rows stay the target's.
            EXPECT_EQ(image->TakeBits(), nullptr);
            EXPECT_EQ(reinterpret_cast<uint8_t*>(image->GetBits()), rows.memory.data());
        }
    }
}

TEST(ImageLibTargetTest, RefusedRowsGiveNoImage) {
    PakTest::TempFolder folder;
    for (const Sample& sample : Samples()) {
        PaddedRows refusing(0, true);
        EXPECT_EQ(ImageLib::GetImage(folder.Write(sample.name, sample.bytes), 0, &refusing),
                  nullptr)
            << sample.name;
        EXPECT_EQ(refusing.calls, 1) << sample.name;
    }
}

TEST(ImageLibTargetTest, LaterDecoderAsksForRowsAgain) {
    PakTest::TempFolder folder;
    // A PNG cut off in its data fails after taking rows; the GIF tried
    // after it takes them again.
    PngPicture png;
    png.width = 4;
    png.height = 4;
    Bytes damaged = WritePng([&] {
        png.rows.assign(4 * 4 * 3, 77);
        return png;
    }());
    damaged.resize(damaged.size() - 20);
    folder.Write("art/box.png", damaged);
    const std::vector<int> indices(2 * 2, 1);
    folder.Write("art/box.gif",
                 GifBuilder(2, 2, {0xFF0000, 0x00FF00}).Frame(2, 2, indices).Trailer().Get());
    PaddedRows rows(8);
    const auto image = ImageLib::GetImage(folder.File("art/box"), 0, &rows);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(rows.calls, 2);
    EXPECT_EQ(rows.Picture(), Pixels(4, 0xFF00FF00u));
}

}  // namespace
}  // namespace ImageLibTest
