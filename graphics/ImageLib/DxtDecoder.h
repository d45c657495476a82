#pragma once
// Reading block-compressed texture data back as 32-bit 0xAARRGGBB pixels.
#include <cstdint>

#include "foundation/IntRect.h"

namespace Engine {

// Pixel-format codes of the block formats (code 0 is uncompressed ARGB).
enum DxtFormat { kDxtNone = 0, kDxt1 = 9, kDxt2 = 10, kDxt3 = 11, kDxt4 = 12, kDxt5 = 13 };

// Decodes one 4 x 4 block of format 9..13 into 16 pixels, rows in order.
void DecodeDxtBlock(const uint8_t* block, int format, uint32_t pixels[16]);

// Copies `wanted` (texture coordinates) out of stored data covering
// `stored`, whose rows (of pixels for format 0, of blocks otherwise) lie
// `pitch` bytes apart, into `output` as wanted.width x wanted.height packed
// pixels. Format 0 copies; DXT1, DXT3 and DXT5 decode, and then `stored`
// must have sides that are multiples of 4. False, with nothing written, for
// other formats, a wanted rectangle outside the stored one, or a pitch
// shorter than a row.
bool DecodeDxt(const uint8_t* source, int format, int pitch, const IntRect& wanted,
               const IntRect& stored, uint32_t* output);

}  // namespace Engine
