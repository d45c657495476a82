// Decodes the input as a GIF file.
#include "fuzz/ImageDecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzSupport::FuzzImageDecoder(".gif", ImageLib::ReadGif, data, size);
}
