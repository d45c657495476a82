#include "platform/d3d9/ZeroedPixels.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace SoftD3D {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kPage = 4096;

size_t RoundUp(size_t bytes, size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

// What a large block maps: whole huge pages, with a short tail in ordinary
// pages rather than a mostly empty huge page.
size_t MappedSize(size_t bytes) {
    const size_t tail = bytes % kHugePage;
    return tail >= kHugePage / 2 ? RoundUp(bytes, kHugePage) : RoundUp(bytes, kPage);
}

}  // namespace

void* AllocateZeroedPixels(size_t bytes) {
    if (bytes < kHugePage) return std::calloc(bytes, 1);
    const size_t size = MappedSize(bytes);
    if (size > SIZE_MAX - kHugePage) return nullptr;
    // Over-map by a huge page and cut the block out on a huge-page boundary.
    void* raw =
        mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + size + kHugePage;
    if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
    // Only advice: without huge pages the block still works, page by page.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreeZeroedPixels(void* memory, size_t bytes) {
    if (memory == nullptr) return;
    if (bytes < kHugePage)
        std::free(memory);
    else
        munmap(memory, MappedSize(bytes));
}

}  // namespace SoftD3D
