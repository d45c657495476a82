// Decodes the input as a TGA file.
#include "fuzz/ImageDecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzSupport::FuzzImageDecoder(".tga", ImageLib::ReadTga, data, size);
}
