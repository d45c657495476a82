#pragma once
// The lookup form of a file name in the pak directory.
#include <cstddef>

namespace Engine {

// Lookup names are at most this many bytes, the terminator included.
constexpr size_t kPakPathBufferSize = 256;

// Writes the lookup form of `input` into `output` (kPakPathBufferSize bytes):
// a leading ".\" and the current folder prefix dropped, "/" and "\" runs made
// one "\", "\.." folded into the folder before it, letters upper-cased.
// False when the name has no lookup form: longer than 255 bytes, or a ".."
// with no folder before it. Such names are never in the directory.
bool NormalizePakPath(const char* input, char* output);

}  // namespace Engine
