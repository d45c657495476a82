#pragma once
// PVR texture files for the OpenGL device: uncompressed pixel types and
// PVRTC, the top level only.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Format indices reported by ReadPvrFile: 0 RGBA 4444, 1 RGBA 5551,
// 2 RGBA 8888, 3 RGB 565, 4 RGB 555, 5 RGB 888, 6 intensity 8,
// 7 alpha-intensity 88, 8 PVRTC 2 bpp, 9 PVRTC 4 bpp.
enum PvrFormatIndex { kPvrRgba8888 = 2, kPvrPvrtc2 = 8, kPvrPvrtc4 = 9 };

// Reads `path` (opened "rb" through the pak file functions). On success
// `data` holds the top-level image as stored, or, with `decompress` and a
// PVRTC file, width x height R, G, B, A pixels with format index 2.
// False for a file that cannot be opened, an unknown header or pixel type,
// a bits-per-pixel field other than the type's, cube maps, a surface the file
// is too short to hold, a size outside the image limits, or PVRTC whose sides
// are not powers of two; the outputs then mean nothing.
bool ReadPvrFile(const std::string& path, int& width, int& height, int& format, bool& hasAlpha,
                 std::vector<uint8_t>& data, bool decompress);

}  // namespace Engine
