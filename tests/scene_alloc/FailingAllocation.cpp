#include "FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace Engine::Testing {
namespace {

// Allocations left before the failing one; 0 when none is to fail.
std::atomic<long> gLeft{0};
std::atomic<bool> gFailed{false};

// True for the allocation that is to fail, which disarms the failure.
bool FailsNow() {
    long left = gLeft.load();
    while (left > 0) {
        if (gLeft.compare_exchange_weak(left, left - 1)) return left == 1;
    }
    return false;
}

void* Allocate(std::size_t size) {
    if (FailsNow()) {
        gFailed = true;
        throw std::bad_alloc();
    }
    // Through malloc, which the address sanitizer still watches.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

FailingAllocation::FailingAllocation(long nth) {
    gFailed = false;
    gLeft = nth;
}

FailingAllocation::~FailingAllocation() {
    gLeft = 0;
}

bool FailingAllocation::Happened() const {
    return gFailed;
}

}  // namespace Engine::Testing

// The plain and nothrow forms, each with its matching release, so that
// memory always goes back to the allocator that gave it; the aligned forms
// stay the library's, which pair among themselves.
void* operator new(std::size_t size) {
    return Engine::Testing::Allocate(size);
}
void* operator new[](std::size_t size) {
    return Engine::Testing::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Engine::Testing::AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Engine::Testing::AllocateOrNull(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
