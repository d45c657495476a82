#include "graphics/ImageLib/DdsTexture.h"

#include "graphics/ImageLib/PakFileReader.h"

namespace Engine {

uint32_t DdsPayloadSize(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    const uint64_t blocks = ((uint64_t{static_cast<uint32_t>(width)} + 3) / 4) *
                            ((uint64_t{static_cast<uint32_t>(height)} + 3) / 4);
    const uint64_t bytes = blocks * 16;
    return bytes > UINT32_MAX ? 0 : static_cast<uint32_t>(bytes);
}

PakFileHandle* OpenDdsPayload(const std::string& path, int width, int height, uint32_t& dataSize,
                              int& format) {
    const uint32_t needed = DdsPayloadSize(width, height);
    if (needed == 0) return nullptr;
    ImageLib::PakFileReader file(path);
    const int64_t size = file.Size();
    // The devices read exactly the blocks of the texture into memory of that
    // size: a shorter file would leave part of it unwritten.
    if (size < kDdsHeaderSize || static_cast<uint64_t>(size - kDdsHeaderSize) < needed ||
        !file.Seek(kDdsHeaderSize))
        return nullptr;
    dataSize = needed;
    format = kDdsFormatCode;
    return file.Release();
}

}  // namespace Engine
