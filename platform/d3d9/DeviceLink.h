#pragma once
// What a device shares with the resources it made. Resources keep it alive,
// so a resource released after its device still finds its lock.
#include <functional>
#include <mutex>

namespace SoftD3D {

struct DeviceLink {
    // The device's one lock; every device and resource call holds it.
    std::recursive_mutex mutex;
    // Live D3DPOOL_DEFAULT resources; Reset is refused while any exists.
    int defaultPoolObjects = 0;
    // Rasterises the device's queued draws; called with the lock held before
    // anything reads or writes pixels. Empty once the device is gone.
    std::function<void()> flushDraws;

    void FlushDraws() {
        if (flushDraws) flushDraws();
    }
};

}  // namespace SoftD3D
