/*
 * Checks WriteBmpFile, which turns a buffer of 32-bit pixels into a 24-bit BMP file. Each test
 * writes into a TempFolder, reads the file back with ReadBytes and decodes little-endian fields
 * with GetLe. The header is compared field by field at fixed offsets, and every stored pixel and
 * padding byte is checked against the buffer. The tests also cover row order under flipping,
 * strides longer than a row, and inputs that must leave no file behind.
 */
#include "graphics/BmpWriter.h"

#include <gtest/gtest.h>

#include "ImageTestFiles.h"

namespace Engine {
namespace {

using Testing::GetLe;
using Testing::ReadBytes;
using Testing::TempFolder;

// A stored row is width x 3 bytes, padded with zeros to a multiple of 4: width 3 gives 9 + 3 = 12,
// width 5 gives 15 + 1 = 16, and width 4 gives 12 with no padding.
TEST(BmpWriterTest, HeaderRowsAndPadding) {
    struct Case {
        int width;
        int padding;  // zero bytes after each row's pixels
    };
    const Case cases[] = {{3, 3}, {4, 0}, {1, 1}, {2, 2}, {5, 1}};
    TempFolder folder;
    for (const Case& c : cases) {
        const int height = 2;
        std::vector<uint32_t> pixels;
        for (int i = 0; i < c.width * height; ++i)
            pixels.push_back(0xAA000000u | static_cast<uint32_t>(i * 0x010203 + 0x102030));
        const std::string path = folder.File("shot.bmp");
        // A stride of width x 4 bytes packs the rows with no spare words; the final false keeps
        // buffer row 0 as the first stored row.
        WriteBmpFile(pixels.data(), c.width, height, c.width * 4, path, false);
        const std::vector<uint8_t> file = ReadBytes(path);
        const size_t row = static_cast<size_t>(c.width * 3 + c.padding);
        // 54 is the 14-byte file header plus the 40-byte info header, whose size is read back at
        // offset 14.
        ASSERT_EQ(file.size(), 54 + row * height) << c.width;
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        // Offset 2 holds the whole file size, offset 6 the reserved zero word, and offset 10 the
        // start of the pixel data.
        EXPECT_EQ(GetLe(file, 2, 4), file.size());
        EXPECT_EQ(GetLe(file, 6, 4), 0u);
        EXPECT_EQ(GetLe(file, 10, 4), 54u);
        EXPECT_EQ(GetLe(file, 14, 4), 40u);
        EXPECT_EQ(GetLe(file, 18, 4), static_cast<uint32_t>(c.width));
        EXPECT_EQ(GetLe(file, 22, 4), static_cast<uint32_t>(height));
        // The file has one plane, 24 bits per pixel and compression 0, and its image size counts
        // the padding: for width 3 that is 12 x 2 = 24.
        EXPECT_EQ(GetLe(file, 26, 2), 1u);
        EXPECT_EQ(GetLe(file, 28, 2), 24u);
        EXPECT_EQ(GetLe(file, 30, 4), 0u);
        EXPECT_EQ(GetLe(file, 34, 4), row * height);
        for (int r = 0; r < height; ++r) {
            for (int x = 0; x < c.width; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(r * c.width + x)];
                const size_t at = 54 + r * row + x * 3;
                EXPECT_EQ(GetLe(file, at, 3), p & 0xFFFFFFu) << c.width << " row " << r;
            }
            // Padding bytes must be zero, not left over from the pixel buffer.
            for (int i = 0; i < c.padding; ++i)
                EXPECT_EQ(file[54 + r * row + c.width * 3 + i], 0) << c.width;
        }
    }
}

// The stride is 16 bytes, or 4 words, but only 2 words are pixels. Each stored row is therefore 2
// x 3 = 6 bytes plus 2 padding, 8 bytes in all.
TEST(BmpWriterTest, FlipStoresTheLastRowFirstAndStrideSkipsBytes) {
    // 2 x 3 pixels in rows of 4 words; the spare words must not be written.
    const std::vector<uint32_t> pixels = {0x111111, 0x121212, 0xDEAD, 0xDEAD,
                                          0x212121, 0x222222, 0xDEAD, 0xDEAD,
                                          0x313131, 0x323232, 0xDEAD, 0xDEAD};
    TempFolder folder;
    for (bool flip : {false, true}) {
        const std::string path = folder.File("flip.bmp");
        WriteBmpFile(pixels.data(), 2, 3, 16, path, flip);
        const std::vector<uint8_t> file = ReadBytes(path);
        // 54 + 8 x 3 = 78 bytes; any 0xDEAD word written would make the file larger.
        ASSERT_EQ(file.size(), 54u + 8 * 3);
        const uint32_t firstStored = flip ? 0x313131u : 0x111111u;
        const uint32_t lastStored = flip ? 0x111111u : 0x313131u;
        // With flip set, the buffer's last row is stored first; offset 54 + 16 is the start of the
        // third stored row.
        EXPECT_EQ(GetLe(file, 54, 3), firstStored) << flip;
        EXPECT_EQ(GetLe(file, 54 + 16, 3), lastStored) << flip;
        // Offset 54 + 8 + 3 is the second pixel of the middle row, which is the same row in either
        // order.
        EXPECT_EQ(GetLe(file, 54 + 8 + 3, 3), 0x222222u) << flip;
    }
}

// The check only looks for a file, so the writer must reject each case before creating one. In
// "overlapping rows", width 4 needs 16 bytes per row but the stride is 8. In the last case, 65536
// x 65536 x 3 bytes cannot fit the 4-byte size field, and the buffer holds only 16 words.
TEST(BmpWriterTest, BadArgumentsWriteNothing) {
    TempFolder folder;
    const std::vector<uint32_t> pixels(16, 0xFFFFFFFF);
    const struct {
        const char* what;
        const uint32_t* pixels;
        int w, h, stride;
    } cases[] = {
        {"no pixels", nullptr, 2, 2, 8},
        {"negative width", pixels.data(), -2, 2, 8},
        {"negative height", pixels.data(), 2, -2, 8},
        {"overlapping rows", pixels.data(), 4, 2, 8},
        {"larger than a BMP can say", pixels.data(), 65536, 65536, 65536 * 4},
    };
    for (const auto& c : cases) {
        const std::string path = folder.File("bad.bmp");
        WriteBmpFile(c.pixels, c.w, c.h, c.stride, path, false);
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
    // A folder that does not exist: nothing happens, nothing is reported.
    WriteBmpFile(pixels.data(), 2, 2, 8, folder.File("no/such/folder/x.bmp"), false);
    EXPECT_FALSE(std::filesystem::exists(folder.File("no/such/folder/x.bmp")));
}

}  // namespace
}  // namespace Engine
