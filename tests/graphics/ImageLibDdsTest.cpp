/*
 * Checks the texture-file helpers. DdsPayloadSize gives the byte count of the top level for a
 * width and height, rounded up to whole 4 x 4 blocks. OpenDdsPayload opens a file and requires
 * that many bytes after the 128-byte header. On success it returns a handle placed at the first
 * block, along with the size and a format code.
 */
#include <gtest/gtest.h>

#include "ImageLibTestSupport.h"
#include "foundation/PakFunctions.h"
#include "graphics/ImageLib/DdsTexture.h"

namespace ImageLibTest {
namespace {

// Builds a zeroed 128-byte header that starts with "DDS ", followed by payload bytes 1, 2, 3 and
// so on, so the first byte read from the handle shows whether it sits at the payload start.
Bytes DdsFile(size_t payload) {
    Bytes file(128, 0);
    file[0] = 'D';
    file[1] = 'D';
    file[2] = 'S';
    file[3] = ' ';
    for (size_t i = 0; i < payload; ++i) file.push_back(static_cast<uint8_t>(i + 1));
    return file;
}

// Each block takes 16 bytes: 6 x 6 rounds up to 2 x 2 blocks, which is 4 x 16 = 64 bytes, and 1 x
// 1 still takes one whole block. Zero, negative and overflowing sizes give 0.
TEST(ImageLibDdsTest, PayloadSizeIsWholeDxt5Blocks) {
    EXPECT_EQ(Engine::DdsPayloadSize(4, 4), 16u);
    EXPECT_EQ(Engine::DdsPayloadSize(256, 128), 256u * 128);
    EXPECT_EQ(Engine::DdsPayloadSize(6, 6), 64u);
    EXPECT_EQ(Engine::DdsPayloadSize(1, 1), 16u);
    EXPECT_EQ(Engine::DdsPayloadSize(0, 4), 0u);
    EXPECT_EQ(Engine::DdsPayloadSize(4, -4), 0u);
    EXPECT_EQ(Engine::DdsPayloadSize(0x7FFFFFFF, 0x7FFFFFFF), 0u);
}

TEST(ImageLibDdsTest, OpensAtTheBlocksWithTheirSize) {
    PakTest::TempFolder folder;
    struct Case {
        const char* name;
        size_t payload;
        int width, height;
        bool opened;
    };
    // 8 x 8 is four blocks, 64 bytes. Extra bytes after them are accepted, one byte fewer is
    // refused, and a zero width is refused even with 64 bytes present.
    const Case cases[] = {
        {"exact size", 16 * 4, 8, 8, true},
        {"mipmaps after the top level", 16 * 4 + 16, 8, 8, true},
        {"one byte short", 16 * 4 - 1, 8, 8, false},
        {"header only", 0, 4, 4, false},
        {"no width", 64, 0, 8, false},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write("t.dds", DdsFile(c.payload));
        uint32_t size = 0;
        int format = 0;
        Engine::PakFileHandle* file = Engine::OpenDdsPayload(path, c.width, c.height, size, format);
        EXPECT_EQ(file != nullptr, c.opened) << c.name;
        if (!file) continue;
        EXPECT_EQ(size, Engine::DdsPayloadSize(c.width, c.height)) << c.name;
        EXPECT_EQ(format, 13) << c.name;
        EXPECT_EQ(Engine::PakFTell(file), 128) << c.name;
        uint8_t first = 0;
        EXPECT_EQ(Engine::PakFRead(&first, 1, 1, file), 1u);
        EXPECT_EQ(first, 1);
        Engine::PakFClose(file);
    }
    // 100 bytes cannot hold even the header.
    Bytes shortFile(100, 0);
    uint32_t size = 0;
    int format = 0;
    EXPECT_EQ(Engine::OpenDdsPayload(folder.Write("short.dds", shortFile), 4, 4, size, format),
              nullptr);
    EXPECT_EQ(Engine::OpenDdsPayload(folder.File("missing.dds"), 4, 4, size, format), nullptr);
}

}  // namespace
}  // namespace ImageLibTest
