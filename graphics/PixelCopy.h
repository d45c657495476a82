#pragma once
// Copying a whole image into a rectangle of a larger pixel buffer: how the
// device images fill an atlas texture.
#include <cstdint>

namespace Engine {

// Copies the source (sourceWidth x sourceHeight pixels, rows packed) to
// (x, y) of the target, whose rows are `targetStride` bytes apart. With
// `rotate` the image goes in a quarter turn clockwise, filling a rectangle
// sourceHeight wide and sourceWidth tall. False, copying nothing, when the
// rectangle does not fit inside the target.
bool CopyPixelsToRect(uint32_t* target, int targetWidth, int targetHeight, int targetStride,
                      const uint32_t* source, int sourceWidth, int sourceHeight, int x, int y,
                      bool rotate);

}  // namespace Engine
