// TGA: only uncompressed 32-bit true-colour files with 8 alpha bits and the
// origin at the top left, whose pixels are already B, G, R, A words.
#include <cstdint>

#include "graphics/ImageLib/ImageLib.h"
#include "graphics/ImageLib/PakFileReader.h"

namespace ImageLib {

namespace {

constexpr int kHeaderSize = 18;
constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kTopLeftWithAlpha = 0x28;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::unique_ptr<Image> ReadTga(const std::string& path) {
    return ReadTgaInto(path, nullptr);
}

std::unique_ptr<Image> ReadTgaInto(const std::string& path, PixelTarget* target) {
    PakFileReader file(path);
    uint8_t header[kHeaderSize];
    if (!file.Read(header, sizeof header)) return nullptr;
    const uint8_t idLength = header[0];
    const uint8_t colourMapType = header[1];
    const uint8_t imageType = header[2];
    const uint16_t colourMapLength = U16(header + 5);
    const uint8_t colourMapEntryBits = header[7];
    const int width = U16(header + 12);
    const int height = U16(header + 14);
    const uint8_t depth = header[16];
    const uint8_t descriptor = header[17];
    // Run-length or colour-mapped data read as raw pixels would be garbage.
    if (depth != 32 || descriptor != kTopLeftWithAlpha || imageType != kTrueColour) return nullptr;

    // The pixels follow the ID field and any (unused) colour map.
    const int64_t skip =
        idLength + (colourMapType ? colourMapLength * ((colourMapEntryBits + 7) / 8) : 0);
    const int64_t pixelBytes = static_cast<int64_t>(width) * height * 4;
    if (!file.Seek(kHeaderSize + skip) || file.Remaining() < pixelBytes) return nullptr;

    std::unique_ptr<Image> image = Image::Create(width, height, false, target);
    if (!image) return nullptr;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (image->GetPitch() == rowBytes)
        return file.Read(image->GetBits(), static_cast<size_t>(pixelBytes)) ? std::move(image)
                                                                            : nullptr;
    for (int y = 0; y < height; ++y)
        if (!file.Read(image->Row(y), rowBytes)) return nullptr;
    return image;
}

}  // namespace ImageLib
