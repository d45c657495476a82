/*
 * Keeps the force-image switch in an atomic so the loader thread can read it.
 */
#include "foundation/ForceImageFlag.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<bool> ForceImage{false};
}

void SetForceImageFlag(bool force) {
    ForceImage = force;
}

bool GetForceImageFlag() {
    return ForceImage;
}

}  // namespace Engine
