#include "foundation/PakFormat.h"

namespace Engine {

// Archives are read in large blocks, so this runs over every byte loaded: a
// plain loop the compiler turns into vectors, with an AVX2 copy chosen at run
// time where the processor offers it (not in sanitizer builds, whose
// start-up runs before such a choice may be made).
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_PAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define ENGINE_PAK_SANITIZED 1
#endif
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(ENGINE_PAK_SANITIZED)
__attribute__((target_clones("avx2", "default")))
#endif
void ScramblePakBytes(void* data, size_t size) {
    uint8_t* bytes = static_cast<uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) bytes[i] ^= kPakArchiveKey;
}

}  // namespace Engine
