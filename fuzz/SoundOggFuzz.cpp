// Fuzz target: the OGG reader of the sound manager.
#include "fuzz/SoundReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzSupport::FuzzSoundReader(&Engine::DSoundManager::LoadOGG, data, size);
}
