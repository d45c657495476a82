#include "scene/TClipContent.h"

#include <cstdint>

namespace Engine {

std::ptrdiff_t TClipContent::AddressOffset(const void* address) const {
    // Integer arithmetic: the two addresses need not lie in one object.
    return static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(address) -
                                       reinterpret_cast<std::uintptr_t>(this));
}

void TClipContent::Draw(Graphics&, const Transform2D&) {}

void TClipContent::SetClipColor(const Color&) {}

void TClipContent::Update(float) {}

void TClipContent::SetWorldMatrix(const Transform2D&) {}

}  // namespace Engine
