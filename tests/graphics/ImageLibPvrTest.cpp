/*
 * Builds PVR texture files in memory and checks Engine::ReadPvrFile. It covers which headers are
 * accepted, the size, format code and alpha flag reported, a copy of exactly the top level's
 * bytes, PVRTC decompression to RGBA, and failure on short or missing files. Read writes each file
 * to the fixture's temporary folder and gathers every output into a Result.
 */
#include <gtest/gtest.h>

#include "ImageLibTestSupport.h"
#include "graphics/ImageLib/PvrTexture.h"

namespace ImageLibTest {
namespace {

// The defaults describe a valid 4 x 4 texture of type 18 at 32 bits per pixel with alpha and a
// 52-byte header. Tests change one field at a time from there.
struct PvrHeader {
    uint32_t headerSize = 52;
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t type = 18;
    uint32_t flags = 0;
    uint32_t bitsPerPixel = 32;
    uint32_t alphaMask = 0xFF;
    uint32_t surfaces = 1;
};

// Writes 11 words for a 44-byte header or 13 for a 52-byte one, with height before width.
// payloadSize is recorded in the header and then that many bytes of i * 7 + 1 follow, so any
// copied byte can be traced to its position.
Bytes MakePvr(const PvrHeader& h, size_t payloadSize) {
    Bytes out;
    Put32(out, h.headerSize);
    Put32(out, h.height);
    Put32(out, h.width);
    Put32(out, 0);  // mipmaps
    Put32(out, h.flags | h.type);
    Put32(out, static_cast<uint32_t>(payloadSize));
    Put32(out, h.bitsPerPixel);
    for (int i = 0; i < 3; ++i) Put32(out, 0);
    Put32(out, h.alphaMask);
    if (h.headerSize == 52) {
        Put32(out, 0x21525650);  // "PVR!"
        Put32(out, h.surfaces);
    }
    for (size_t i = 0; i < payloadSize; ++i) out.push_back(static_cast<uint8_t>(i * 7 + 1));
    return out;
}

// Outputs start at -1, so a field the reader leaves unset cannot pass for a real value.
struct Result {
    bool ok = false;
    int width = -1, height = -1, format = -1;
    bool hasAlpha = false;
    Bytes data;
};

class ImageLibPvrTest : public ::testing::Test {
protected:
    Result Read(const Bytes& file, bool decompress = false) {
        Result r;
        r.ok = Engine::ReadPvrFile(mFolder.Write("t.pvr", file), r.width, r.height, r.format,
                                   r.hasAlpha, r.data, decompress);
        return r;
    }
    PakTest::TempFolder mFolder;
};

TEST_F(ImageLibPvrTest, HeaderChecks) {
    constexpr uint32_t kTwiddled = 0x200, kCube = 0x1000;
    struct Case {
        const char* name;
        PvrHeader header;
        bool accepted;
    };
    auto with = [](auto change) {
        PvrHeader h;
        change(h);
        return h;
    };
    // Every file carries 1024 payload bytes, more than any accepted case's top level needs, so
    // each refusal comes from the header alone. The cube flag passes only when one surface is
    // stated: a count of 0 and the 44-byte header, which has no count field, are both refused with
    // it.
    const Case cases[] = {
        {"52 bytes, one surface", PvrHeader{}, true},
        {"52 bytes, surface count 0", with([](PvrHeader& h) { h.surfaces = 0; }), true},
        {"52 bytes, surface count 2", with([](PvrHeader& h) { h.surfaces = 2; }), false},
        {"surface count 0 with cube map", with([](PvrHeader& h) {
             h.surfaces = 0;
             h.flags = kCube;
         }),
         false},
        {"one surface with cube map", with([](PvrHeader& h) { h.flags = kCube; }), true},
        {"44 bytes", with([](PvrHeader& h) { h.headerSize = 44; }), true},
        {"44 bytes with cube map", with([](PvrHeader& h) {
             h.headerSize = 44;
             h.flags = kCube;
         }),
         false},
        {"other header size", with([](PvrHeader& h) { h.headerSize = 48; }), false},
        {"twiddled RGBA", with([](PvrHeader& h) { h.flags = kTwiddled; }), false},
        {"twiddled PVRTC", with([](PvrHeader& h) {
             // Only PVRTC takes the twiddled flag: it passes with type 25 at 4 bits, while the
             // same flag on RGBA 8888 is refused.
             h.type = 25;
             h.flags = kTwiddled;
             h.bitsPerPixel = 4;
         }),
         true},
        {"type 15", with([](PvrHeader& h) { h.type = 15; }), false},
        {"type 26", with([](PvrHeader& h) { h.type = 26; }), false},
        {"zero width", with([](PvrHeader& h) { h.width = 0; }), false},
        {"zero height", with([](PvrHeader& h) { h.height = 0; }), false},
        {"huge sides", with([](PvrHeader& h) { h.width = h.height = 0x80000000u; }), false},
        {"PVRTC 12 wide", with([](PvrHeader& h) {
             // PvrtcDataSize returns 0 for a 12-wide side, and the reader refuses it.
             h.type = 25;
             h.width = 12;
             h.bitsPerPixel = 4;
         }),
         false},
        {"PVRTC 2-bit 8 x 24", with([](PvrHeader& h) {
             h.type = 24;
             h.width = 8;
             h.height = 24;
             h.bitsPerPixel = 2;
         }),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(MakePvr(c.header, 1024)).ok, c.accepted) << c.name;
}

TEST_F(ImageLibPvrTest, ReportsSizeFormatAlphaAndCopiesTheTopLevel) {
    struct Case {
        const char* name;
        uint32_t type, width, height, bitsPerPixel, alphaMask;
        int format;
        size_t bytes;
    };
    // For plain formats, bytes is width x height x bits per pixel / 8, for example RGB 888 gives 3
    // x 3 x 24 / 8 = 27. PVRTC rounds up to whole 8-byte blocks on a grid of at least 2 x 2
    // blocks, so 4-bit 2 x 2 and 2-bit 8 x 8 both need 32 bytes.
    const Case cases[] = {
        {"RGBA 4444", 16, 3, 2, 16, 0xF, 0, 12},
        {"RGB 565", 19, 3, 2, 16, 0, 3, 12},
        {"RGBA 8888", 18, 5, 1, 32, 0xFF, 2, 20},
        {"RGB 888", 21, 3, 3, 24, 0, 5, 27},
        {"intensity", 22, 7, 1, 8, 0, 6, 7},
        {"alpha-intensity", 23, 2, 2, 16, 0xFF00, 7, 8},
        {"PVRTC 4-bit 32 x 32", 25, 32, 32, 4, 1, 9, 512},
        {"PVRTC 2-bit 8 x 8", 24, 8, 8, 2, 0, 8, 32},
        {"PVRTC 4-bit 2 x 2", 25, 2, 2, 4, 0, 9, 32},
    };
    for (const Case& c : cases) {
        PvrHeader h;
        h.type = c.type;
        h.width = c.width;
        h.height = c.height;
        h.bitsPerPixel = c.bitsPerPixel;
        h.alphaMask = c.alphaMask;
        // More data than the top level needs, as smaller mipmaps would add.
        const Bytes file = MakePvr(h, c.bytes + 40);
        const Result r = Read(file);
        ASSERT_TRUE(r.ok) << c.name;
        EXPECT_EQ(r.width, static_cast<int>(c.width)) << c.name;
        EXPECT_EQ(r.height, static_cast<int>(c.height)) << c.name;
        EXPECT_EQ(r.format, c.format) << c.name;
        // hasAlpha depends only on whether the alpha mask is non-zero; the PVRTC 32 x 32 case sets
        // it with a mask of 1.
        EXPECT_EQ(r.hasAlpha, c.alphaMask != 0) << c.name;
        // The copy must be exactly the bytes after the 52-byte header, leaving out the 40 extra
        // bytes.
        EXPECT_EQ(r.data, Bytes(file.begin() + 52, file.begin() + 52 + static_cast<long>(c.bytes)))
            << c.name;
        // One byte short of the top level is refused.
        EXPECT_FALSE(
            Read(Bytes(file.begin(), file.begin() + 52 + static_cast<long>(c.bytes) - 1)).ok)
            << c.name;
    }
}

TEST_F(ImageLibPvrTest, DecompressesPvrtcToRgba) {
    PvrHeader h;
    h.type = 25;
    h.width = 8;
    h.height = 8;
    h.bitsPerPixel = 4;
    Bytes file = MakePvr(h, 0);
    // Four blocks of opaque grey A (modulation 0); colour A's blue repeats
    // its top bit below its four stored bits: 16 -> 17.
    for (int block = 0; block < 4; ++block) {
        Put32(file, 0);
        Put32(file, 0x8000u | (16u << 10) | (16u << 5) | 16u);
    }
    const Result r = Read(file, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.format, Engine::kPvrRgba8888);
    ASSERT_EQ(r.data.size(), 8u * 8 * 4);
    // Red and green 16 expand to 16 * 8 + (128 >> 5) = 132, and blue 17 gives 136 + 4 = 140.
    for (size_t i = 0; i < r.data.size(); i += 4)
        EXPECT_EQ(Bytes(r.data.begin() + i, r.data.begin() + i + 4), (Bytes{132, 132, 140, 255}));
    // The decoder needs all four blocks.
    file.pop_back();
    EXPECT_FALSE(Read(file, true).ok);
    // A lying bits-per-pixel field cannot make the copy run past the file.
    PvrHeader lying = h;
    // The file holds 64 bytes, more than the 32 that an 8 x 8 4-bit grid needs, yet the bogus
    // value is still refused.
    lying.bitsPerPixel = 0xFFFFFFFF;
    EXPECT_FALSE(Read(MakePvr(lying, 64)).ok);
}

TEST_F(ImageLibPvrTest, BitsPerPixelOtherThanTheTypesAreRefused) {
    struct Case {
        uint32_t type, bitsPerPixel;
        bool accepted;
    };
    // Each type accepts only its own bits-per-pixel value: 4 for 25, 2 for 24, 32 for 18, 16 for
    // 19, 24 for 21 and 8 for 22.
    const Case cases[] = {
        {25, 4, true},   {25, 0, false}, {25, 2, false},  {24, 2, true},
        {24, 4, false},  {18, 32, true}, {18, 16, false}, {19, 16, true},
        {19, 32, false}, {21, 24, true}, {22, 8, true},   {22, 0, false},
    };
    for (const Case& c : cases) {
        PvrHeader h;
        h.type = c.type;
        h.width = h.height = 16;
        h.bitsPerPixel = c.bitsPerPixel;
        const Bytes file = MakePvr(h, 16 * 16 * 4);
        for (bool decompress : {false, true})
            EXPECT_EQ(Read(file, decompress).ok, c.accepted)
                << c.type << " at " << c.bitsPerPixel << " bits, decompress " << decompress;
    }
}

TEST_F(ImageLibPvrTest, EveryTruncationIsRefused) {
    PvrHeader h;
    h.width = 2;
    h.height = 2;
    // 2 x 2 at 32 bits needs 16 bytes, so the whole file is 52 + 16 = 68 bytes, and each of the 68
    // shorter prefixes must fail.
    const Bytes whole = MakePvr(h, 16);
    ASSERT_TRUE(Read(whole).ok);
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(Read(Bytes(whole.begin(), whole.begin() + static_cast<long>(length))).ok)
            << length;
    int w, hh, f;
    bool a;
    Bytes data;
    EXPECT_FALSE(Engine::ReadPvrFile(mFolder.File("missing.pvr"), w, hh, f, a, data, false));
}

}  // namespace
}  // namespace ImageLibTest
