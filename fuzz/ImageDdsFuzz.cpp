// Opens the input as a ".dds" file at the size its header names, reads the
// blocks the way the Direct3D loaders do, and decodes a rectangle of them
// in a format chosen by the input.
#include <cstdint>
#include <vector>

#include "foundation/PakFunctions.h"
#include "fuzz/FuzzTempFile.h"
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
    const std::string& path = FuzzSupport::WriteTemp("image-dds", data, size);
    uint32_t dataSize = 0;
    int format = 0;
    Engine::PakFileHandle* file = Engine::OpenDdsPayload(path, width, height, dataSize, format);
    if (!file) return 0;
    std::vector<uint8_t> blocks(dataSize);
    const size_t read = Engine::PakFRead(blocks.data(), 1, blocks.size(), file);
    Engine::PakFClose(file);
    if (read != blocks.size()) __builtin_trap();

    // The blocks read back as the devices would, in a format picked by the
    // input (DXT2 and DXT4 are refused), from a corner picked by the input.
    static const int kFormats[] = {9, 10, 11, 12, 13};
    const int chosen = kFormats[data[20] % 5];
    const IntRect stored(0, 0, (width + 3) / 4 * 4, (height + 3) / 4 * 4);
    const int pitch = stored.width / 4 * (chosen == 9 ? 8 : 16);
    const int x = data[21] % (stored.width + 1);
    const int y = data[22] % (stored.height + 1);
    const IntRect wanted(x, y, stored.width - x, stored.height - y);
    std::vector<uint32_t> out(static_cast<size_t>(wanted.width) * wanted.height + 1);
    Engine::DecodeDxt(blocks.data(), chosen, pitch, wanted, stored, out.data());
    return 0;
}
