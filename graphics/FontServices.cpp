#include "graphics/FontServices.h"

#include <mutex>

namespace Engine {

namespace {

std::mutex& ServicesMutex() {
    static std::mutex mutex;
    return mutex;
}

FontServices& Installed() {
    static FontServices services;
    return services;
}

}  // namespace

FontServices FontServices::Current() {
    std::lock_guard<std::mutex> guard(ServicesMutex());
    return Installed();
}

void FontServices::Install(FontServices services) {
    FontServices previous;
    {
        std::lock_guard<std::mutex> guard(ServicesMutex());
        previous = std::move(Installed());
        Installed() = std::move(services);
    }
    // The old services, if this was their last owner, die outside the lock.
}

}  // namespace Engine
