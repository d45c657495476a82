#pragma once
// Opening ".dds" files for the Direct3D devices, which read DXT5 blocks
// straight into a texture of a size they already know.
#include <cstdint>
#include <string>

#include "foundation/PakFileHandle.h"

namespace Engine {

// The pixel-format code of a ".dds" texture (DXT5).
constexpr int kDdsFormatCode = 13;
// The 4-byte magic and the 124-byte header, skipped unread.
constexpr int kDdsHeaderSize = 128;

// Bytes of DXT5 data for width x height pixels: 16 per 4 x 4 block; 0 when a
// side is not positive or the size does not fit in 32 bits.
uint32_t DdsPayloadSize(int width, int height);

// Opens `path` "rb" through the pak file functions and leaves it positioned
// at byte 128, where the DXT5 blocks of a width x height texture start.
// `dataSize` is the byte count of those blocks (trailing bytes, such as
// smaller mipmap levels, are not part of it) and `format` is 13. Null when
// the file cannot be opened or is too short to hold the blocks. The caller
// closes the handle with PakFClose.
PakFileHandle* OpenDdsPayload(const std::string& path, int width, int height, uint32_t& dataSize,
                              int& format);

}  // namespace Engine
