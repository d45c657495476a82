#pragma once
// What a device shares with the resources it made. Resources keep it alive,
// so a resource released after its device still finds its lock.
#include <mutex>

namespace SoftD3D {

struct DeviceLink {
    // The device's one lock; every device and resource call holds it.
    std::recursive_mutex mutex;
    // Live D3DPOOL_DEFAULT resources; Reset is refused while any exists.
    int defaultPoolObjects = 0;
};

}  // namespace SoftD3D
