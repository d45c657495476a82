/*
 * Packs one small picture in each of six formats (TGA, JPEG, PNG, GIF, PVR, DDS) into an archive,
 * mounts it and reads every file back through the same entry points that loose files use. The four
 * bitmap formats are read with ImageLib::GetImage by name without extension. The PVR file goes
 * through ReadPvrFile and the DDS file through OpenDdsPayload.
 */
#include <gtest/gtest.h>

#include "ImageLibTestSupport.h"
#include "foundation/PakFunctions.h"
#include "foundation/PakInterface.h"
#include "foundation/PakWriter.h"
#include "graphics/ImageLib/DdsTexture.h"
#include "graphics/ImageLib/ImageLib.h"
#include "graphics/ImageLib/PvrTexture.h"

namespace ImageLibTest {
namespace {

// Every reader goes through the pak file functions, so files inside a
// mounted archive read like loose ones (seeks and sizes included).
TEST(ImageLibPakTest, ReadsEveryFormatFromAnArchive) {
    PakTest::TempFolder folder;
    const Pixels pixel = {Opaque(10, 20, 30)};
    PngPicture png;
    png.rows = {10, 20, 30};
    Bytes pvr;
    // The 52-byte header of a 1 x 1, type 18, 32-bit texture with a 4-byte payload. The payload
    // word is stored low byte first, as the check on data shows.
    for (uint32_t v : {52u, 1u, 1u, 0u, 18u, 4u, 32u, 0u, 0u, 0u, 0u, 0u, 1u}) Put32(pvr, v);
    Put32(pvr, 0xFF1E140A);
    Bytes dds(128 + 16, 7);

    Engine::PakWriter writer;
    writer.AddFile("art\\a.tga", MakeTga(1, 1, pixel, 32, 0x28, 2, 4));
    writer.AddFile("art\\b.jpg", WriteJpeg(1, 1, 3, {10, 20, 30}));
    writer.AddFile("art\\c.png", WritePng(png));
    writer.AddFile("art\\d.gif", GifBuilder(1, 1, {0x0A141E, 0}).Frame(1, 1, {0}).Trailer().Get());
    writer.AddFile("art\\e.pvr", pvr);
    writer.AddFile("art\\f.dds", dds);
    const std::string archive = folder.File("images.pak");
    ASSERT_TRUE(writer.WriteTo(archive));
    Engine::PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(archive, ""));

    // JPEG is lossy, so red and blue only have to be within 2 of 10 and 30.
    for (const char* name : {"art/a", "art/b", "art/c", "art/d"}) {
        const auto image = ImageLib::GetImage(name, 0);
        ASSERT_NE(image, nullptr) << name;
        const uint32_t p = image->GetBits()[0];
        EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 10, 2) << name;
        EXPECT_NEAR(static_cast<int>(p & 0xFF), 30, 2) << name;
    }
    int w, h, format;
    bool alpha;
    Bytes data;
    ASSERT_TRUE(Engine::ReadPvrFile("art/e.pvr", w, h, format, alpha, data, false));
    EXPECT_EQ(data, (Bytes{0x0A, 0x14, 0x1E, 0xFF}));

    // The file holds 128 header bytes and then 16 payload bytes. A 4 x 4 request gets those 16
    // bytes with the handle at 128, while 8 x 4 against the same file is refused.
    uint32_t size = 0;
    Engine::PakFileHandle* file = Engine::OpenDdsPayload("art/f.dds", 4, 4, size, format);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(Engine::PakFTell(file), 128);
    Engine::PakFClose(file);
    EXPECT_EQ(Engine::OpenDdsPayload("art/f.dds", 8, 4, size, format), nullptr);
}

}  // namespace
}  // namespace ImageLibTest
