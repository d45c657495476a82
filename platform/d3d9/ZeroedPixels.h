#pragma once
// Zeroed memory for surface pixels. Small blocks come from calloc; blocks
// of a huge page (2 MiB) and more are mapped on a huge-page boundary and
// marked for transparent huge pages, so that filling a screen-sized surface
// costs a few page faults instead of one per 4 KiB. Such a block is rounded
// up to whole huge pages when its last part fills at least half of one;
// otherwise that part stays in ordinary pages.
#include <cstddef>

namespace SoftD3D {

// Null when memory runs out.
void* AllocateZeroedPixels(size_t bytes);
// `bytes` is what the block was allocated with.
void FreeZeroedPixels(void* memory, size_t bytes);

}  // namespace SoftD3D
