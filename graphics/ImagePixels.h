#pragma once
// Turning image files into 32-bit pixels for the device textures. Pixels
// are 0xAARRGGBB words (memory order B, G, R, A), rows top to bottom; with
// `swapRedBlue` red and blue change places (memory order R, G, B, A).
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/ImageLib/Image.h"

namespace Engine {

// Decodes ".tga", ".jpg", ".png" or ".gif", whichever exists under the path
// without its extension. ".bmp" (hit masks only) and ".dds" (read by the
// Direct3D textures) are declined without touching the outputs.
bool LoadImagePixels(const std::string& path, std::unique_ptr<uint32_t[]>& pixels, int& width,
                     int& height, bool swapRedBlue);

// The colour file with its alpha taken from a grey alpha file (empty: none)
// of the same size; an alpha file of another size is ignored. When only the
// alpha file loads, it stands in, its grey becoming its own alpha. Null when
// neither loads.
std::unique_ptr<uint32_t[]> LoadImageWithAlpha(const std::string& colorPath,
                                               const std::string& alphaPath, int& width,
                                               int& height, bool swapRedBlue);

// The colour file decoded as LoadImageWithAlpha decodes it (red and blue in
// place) straight into the rows the target hands out once the size is
// known, with the alpha file's grey as its alpha when the sizes match. False
// when the colour file does not decode there; the alpha file standing in for
// a missing colour file is left to LoadImageWithAlpha.
bool LoadImageWithAlphaInto(const std::string& colorPath, const std::string& alphaPath,
                            ImageLib::PixelTarget& target, int& width, int& height);

}  // namespace Engine
