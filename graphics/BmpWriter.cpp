/*
 * Writes a BMP in two stages. A 54-byte header (a 14-byte file header and a 40-byte info header)
 * is built in a byte vector, then each source row is converted into one reused buffer of 3-byte
 * pixels plus zero padding.
 */
#include "graphics/BmpWriter.h"

#include <cstdio>
#include <vector>

#include "foundation/OSFunctions.h"

namespace Engine {

namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    // Appends the low `bytes` bytes of value, least significant first; 54 with 4 bytes gives 36 00
    // 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

void WriteBmpFile(const uint32_t* pixels, int width, int height, int stride,
                  const std::string& path, bool flip) {
    if (pixels == nullptr || width < 0 || height < 0) return;
    // The product is taken in 64 bits, so a large width cannot overflow int before the compare.
    if (static_cast<int64_t>(stride) < static_cast<int64_t>(width) * 4) return;
    // Each row is padded with zero bytes to a multiple of 4; the header's
    // sizes count the padding, so they match the bytes that follow.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    // Width 5 gives 15 row bytes, padding 1, 16 per row; width 4 gives 12 and no padding.
    const size_t padding = rowBytes % 4 == 0 ? 0 : 4 - rowBytes % 4;
    const uint64_t imageSize =
        static_cast<uint64_t>(rowBytes + padding) * static_cast<uint64_t>(height);
    // The 54 header bytes are counted here because the file size field below holds header plus
    // pixels.
    if (imageSize + 54 > UINT32_MAX) return;

    FILE* file = OpenFileNarrow(path, "wb");
    if (file == nullptr) return;

    std::vector<uint8_t> header;
    header.push_back('B');
    header.push_back('M');
    PutLe(header, static_cast<uint32_t>(imageSize + 54), 4);
    PutLe(header, 0, 2);
    PutLe(header, 0, 2);
    // Pixel data starts right after the 54 header bytes; the next field is the info header's own
    // size, 40.
    PutLe(header, 54, 4);
    PutLe(header, 40, 4);
    PutLe(header, static_cast<uint32_t>(width), 4);
    PutLe(header, static_cast<uint32_t>(height), 4);
    // One plane and 24 bits per pixel, then compression 0 for uncompressed rows.
    PutLe(header, 1, 2);
    PutLe(header, 24, 2);
    PutLe(header, 0, 4);
    PutLe(header, static_cast<uint32_t>(imageSize), 4);
    // Horizontal and vertical resolution and the two palette counts, all zero.
    for (int i = 0; i < 4; ++i) PutLe(header, 0, 4);
    std::fwrite(header.data(), 1, header.size(), file);

    // Only the first rowBytes are overwritten per row, so the padding bytes stay zero for the
    // whole file.
    std::vector<uint8_t> row(rowBytes + padding, 0);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(pixels);
    for (int i = 0; i < height; ++i) {
        // With flip and height 3, output row 0 reads source row 2.
        const int sourceRow = flip ? height - 1 - i : i;
        const uint8_t* source = base + static_cast<size_t>(sourceRow) * static_cast<size_t>(stride);
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            // The fourth byte of each source pixel is dropped.
            row[x * 3] = source[x * 4];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 2];
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
}

}  // namespace Engine
