#pragma once
// The process-wide resource lock: held for every image load, on either
// thread, and for every read or write of a record's payload. Taken after the
// renderer's device lock, never before it.
#include "foundation/Locks.h"

namespace Engine {

CRITICAL_SECTION* ResourceLock();

}  // namespace Engine
