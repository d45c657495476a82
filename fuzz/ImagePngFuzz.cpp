// Decodes the input as a PNG file.
#include "fuzz/ImageDecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzSupport::FuzzImageDecoder(".png", ImageLib::ReadPng, data, size);
}
