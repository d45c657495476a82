#pragma once
// Files the image and font tests write for themselves: a private temporary
// folder, and builders for the small image files they read back.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace Engine::Testing {

using TempFolder = ::TestSupport::TempFolder;

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline uint32_t GetLe(const std::vector<uint8_t>& in, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | in.at(at + static_cast<size_t>(i));
    return value;
}

// A 1-bit BMP mask. `rows` are given top to bottom, '#' for colour index 0
// and '.' for index 1; the file stores them bottom-up unless `topDown`.
struct MaskBmp {
    std::vector<std::string> rows;
    bool topDown = false;
    uint16_t bitsPerPixel = 1;
    uint32_t headerSize = 40;
    uint32_t compression = 0;
    uint16_t planes = 1;
    uint16_t type = 19778;  // "BM"
    // Written instead of the real sides when not -1.
    int64_t widthField = -1;
    int64_t heightField = -1;

    std::vector<uint8_t> Bytes() const {
        const uint32_t width = rows.empty() ? 0 : static_cast<uint32_t>(rows[0].size());
        const uint32_t height = static_cast<uint32_t>(rows.size());
        const uint32_t rowBytes = (width + 31) / 32 * 4;
        const uint32_t offset = 14 + headerSize + 8;  // two palette entries
        std::vector<uint8_t> out;
        PutLe(out, type, 2);
        PutLe(out, offset + rowBytes * height, 4);
        PutLe(out, 0, 4);
        PutLe(out, offset, 4);
        PutLe(out, headerSize, 4);
        PutLe(out, widthField >= 0 ? static_cast<uint32_t>(widthField) : width, 4);
        const int64_t h =
            heightField != -1 ? heightField : (topDown ? -static_cast<int64_t>(height) : height);
        PutLe(out, static_cast<uint32_t>(h), 4);
        PutLe(out, planes, 2);
        PutLe(out, bitsPerPixel, 2);
        PutLe(out, compression, 4);
        PutLe(out, rowBytes * height, 4);
        for (int i = 0; i < 4; ++i) PutLe(out, 0, 4);
        out.resize(14 + headerSize, 0);
        PutLe(out, 0x00000000, 4);  // index 0: black
        PutLe(out, 0x00FFFFFF, 4);  // index 1: white
        for (uint32_t r = 0; r < height; ++r) {
            const std::string& row = rows[topDown ? r : height - 1 - r];
            std::vector<uint8_t> bytes(rowBytes, 0);
            for (uint32_t x = 0; x < width; ++x)
                if (row[x] == '.') bytes[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        return out;
    }
};

// An uncompressed 32-bit TGA with its origin at the top left; pixels are
// 0xAARRGGBB words, rows top to bottom.
inline std::vector<uint8_t> Tga32(int width, int height, const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> out;
    out.push_back(0);  // ID length
    out.push_back(0);  // no colour map
    out.push_back(2);  // true colour
    PutLe(out, 0, 2);
    PutLe(out, 0, 2);
    out.push_back(0);
    PutLe(out, 0, 2);
    PutLe(out, 0, 2);
    PutLe(out, static_cast<uint32_t>(width), 2);
    PutLe(out, static_cast<uint32_t>(height), 2);
    out.push_back(32);
    out.push_back(0x28);
    for (uint32_t p : pixels) PutLe(out, p, 4);
    return out;
}

}  // namespace Engine::Testing
