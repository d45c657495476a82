// Opens the input as a ".dds" file at the size its header names, reads the
// blocks the way the Direct3D loaders do, and decodes a rectangle of them
// in a format chosen by the input.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/PakFunctions.h"
#include "fuzz/FuzzMemoryFile.h"
#include "graphics/ImageLib/DdsTexture.h"
#include "graphics/ImageLib/DxtDecoder.h"

namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 24) return 0;
    // The DDS header keeps height at 12 and width at 16; kept small so that
    // a decode stays quick.
    const int height = static_cast<int>(U32(data + 12) % 257);
    const int width = static_cast<int>(U32(data + 16) % 257);
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    uint32_t dataSize = 0;
    int format = 0;
    Engine::PakFileHandle* file = Engine::OpenDdsPayload(path, width, height, dataSize, format);
    if (!file) return 0;
    std::vector<uint8_t> blocks(dataSize);
    const size_t read = Engine::PakFRead(blocks.data(), 1, blocks.size(), file);
    Engine::PakFClose(file);
    if (read != blocks.size()) __builtin_trap();

    // The blocks read back as the devices would, in a format picked by the
    // input, from a corner picked by the input. The surface decoder takes
    // uncompressed rows, DXT1, DXT3 and DXT5; the premultiplied DXT2 and DXT4
    // are refused there and decoded block by block.
    static const int kFormats[] = {Engine::kDxtNone, Engine::kDxt1, Engine::kDxt2,
                                   Engine::kDxt3,    Engine::kDxt4, Engine::kDxt5};
    const int chosen = kFormats[data[20] % 6];
    const int storedWidth = (width + 3) / 4 * 4;
    const int storedHeight = (height + 3) / 4 * 4;
    // Uncompressed rows take 4 bytes a pixel, so a quarter of the rows fit.
    const IntRect stored(0, 0, storedWidth,
                         chosen == Engine::kDxtNone ? storedHeight / 4 : storedHeight);
    const int pitch =
        chosen == Engine::kDxtNone ? storedWidth * 4 : storedWidth / 4 * (chosen == 9 ? 8 : 16);
    const int x = data[21] % (stored.width + 1);
    const int y = data[22] % (stored.height + 1);
    const IntRect wanted(x, y, stored.width - x, stored.height - y);
    // Exactly the wanted pixels (one when there are none, so that the output
    // is never null).
    std::vector<uint32_t> out(
        std::max<size_t>(static_cast<size_t>(wanted.width) * wanted.height, 1));
    const bool decoded =
        Engine::DecodeDxt(blocks.data(), chosen, pitch, wanted, stored, out.data());
    const bool premultiplied = chosen == Engine::kDxt2 || chosen == Engine::kDxt4;
    if (decoded == premultiplied) __builtin_trap();
    if (premultiplied) {
        uint32_t pixels[16];
        for (size_t at = 0; at + 16 <= blocks.size(); at += 16)
            Engine::DecodeDxtBlock(blocks.data() + at, chosen, pixels);
    }
    return 0;
}
