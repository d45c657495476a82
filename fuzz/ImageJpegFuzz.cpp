// Decodes the input as a JPEG file.
#include "fuzz/ImageDecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzSupport::FuzzImageDecoder(".jpg", ImageLib::ReadJpeg, data, size);
}
