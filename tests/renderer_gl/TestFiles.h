#pragma once
// Image files the tests write for themselves in a private temporary folder.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace GlTest {

using TempFolder = ::TestSupport::TempFolder;

// An uncompressed 32-bit TGA, origin top left, of ARGB pixels.
inline void WriteTga(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = uint8_t(width), bytes[13] = uint8_t(width >> 8);
    bytes[14] = uint8_t(height), bytes[15] = uint8_t(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (uint32_t pixel : argb)
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(pixel >> (8 * i)));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

}  // namespace GlTest
