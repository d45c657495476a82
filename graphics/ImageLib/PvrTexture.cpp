/*
 * Loads a whole PVR file into memory and validates its 44- or 52-byte header against the pixel
 * type. It returns the single top-level surface, either as stored or, for PVRTC with decompress
 * set, expanded to 8-bit RGBA through DecompressPvrtc.
 */
#include "graphics/ImageLib/PvrTexture.h"

#include <algorithm>

#include "graphics/ImageLib/Image.h"
#include "graphics/ImageLib/PakFileReader.h"
#include "graphics/ImageLib/PvrtcDecoder.h"

namespace Engine {

namespace {

constexpr uint32_t kLongHeader = 52;
constexpr uint32_t kShortHeader = 44;
constexpr uint32_t kFlagTwiddled = 0x200;
constexpr uint32_t kFlagCubeMap = 0x1000;
constexpr uint32_t kFirstType = 16;
constexpr uint32_t kTypePvrtc2 = 24;
constexpr uint32_t kTypePvrtc4 = 25;

// Bytes per pixel of the uncompressed types 16..23.
constexpr uint32_t kBytesPerPixel[] = {2, 2, 4, 2, 2, 3, 1, 2};

// Little-endian; the top byte is widened first so the shift never reaches an int's sign bit.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

bool IsPowerOfTwo(uint32_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

}  // namespace

bool ReadPvrFile(const std::string& path, int& width, int& height, int& format, bool& hasAlpha,
                 std::vector<uint8_t>& data, bool decompress) {
    std::vector<uint8_t> file;
    {
        ImageLib::PakFileReader reader(path);
        if (!reader.ReadRest(file)) return false;
    }
    if (file.size() < 4) return false;
    const uint32_t headerSize = U32(file, 0);
    // Past this check every field read lies inside the header: the last, at offset 48, ends at 52,
    // and the short header reads no further than 44.
    if ((headerSize != kLongHeader && headerSize != kShortHeader) || file.size() < headerSize)
        return false;
    const uint32_t h = U32(file, 4);
    const uint32_t w = U32(file, 8);
    const uint32_t flags = U32(file, 16);
    const uint32_t bitsPerPixel = U32(file, 24);
    const uint32_t alphaMask = U32(file, 40);
    const uint32_t type = flags & 0xFF;
    if (headerSize == kLongHeader) {
        const uint32_t surfaces = U32(file, 48);
        // Only the long header has a surface count; more than one, or zero with the cube-map flag,
        // is refused.
        if (surfaces > 1 || (surfaces == 0 && (flags & kFlagCubeMap))) return false;
    } else if (flags & kFlagCubeMap) {
        return false;
    }
    const bool pvrtc = type == kTypePvrtc2 || type == kTypePvrtc4;
    // A twiddled layout is accepted only for PVRTC.
    if ((flags & kFlagTwiddled) && !pvrtc) return false;
    if (type < kFirstType || type > kTypePvrtc4) return false;
    // Sides are checked before any product is formed from them.
    if (!ImageLib::Image::IsWithinLimits(w, h)) return false;
    if (pvrtc && (!IsPowerOfTwo(w) || !IsPowerOfTwo(h))) return false;
    // The bits per pixel must be those of the type: the stored PVRTC size is
    // computed from them, and 0 would copy nothing yet answer true.
    const uint32_t expectedBits = type == kTypePvrtc2   ? 2
                                  : type == kTypePvrtc4 ? 4
                                                        : kBytesPerPixel[type - kFirstType] * 8;
    if (bitsPerPixel != expectedBits) return false;

    width = static_cast<int>(w);
    height = static_cast<int>(h);
    // Type 16 becomes index 0; PVRTC 4 bpp, type 25, becomes 9.
    format = static_cast<int>(type - kFirstType);
    hasAlpha = alphaMask != 0;
    const uint8_t* pixels = file.data() + headerSize;
    const uint64_t available = file.size() - headerSize;

    uint64_t copy;
    if (!pvrtc) {
        // Within the image limits this is at most 4096 x 4096 x 4 bytes, so the 64-bit product
        // cannot overflow.
        copy = uint64_t{w} * h * kBytesPerPixel[type - kFirstType];
    } else if (decompress) {
        const bool twoBit = type == kTypePvrtc2;
        if (available < PvrtcDataSize(twoBit, width, height)) return false;
        data.resize(static_cast<size_t>(w) * h * 4);
        format = kPvrRgba8888;
        return DecompressPvrtc(pixels, available, twoBit, width, height, false, data.data());
    } else {
        // PVRTC is stored padded to at least 16 x 8 pixels at 2 bpp and 8 x 8 at 4 bpp: a 4 x 4
        // file at 4 bpp holds (4 x 8 x 8 + 7) / 8 = 32 bytes.
        const uint64_t minimumWidth = type == kTypePvrtc2 ? 16 : 8;
        copy = (uint64_t{bitsPerPixel} * std::max<uint64_t>(w, minimumWidth) *
                    std::max<uint64_t>(h, 8) +
                7) /
               8;
    }
    // Bytes past the surface are ignored.
    if (copy > available) return false;
    data.assign(pixels, pixels + copy);
    return true;
}

}  // namespace Engine
