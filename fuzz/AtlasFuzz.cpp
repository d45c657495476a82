// Fuzz target: the bytes as an atlas description.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzAtlasInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::ReadAtlasInput(data, size);
    return 0;
}
