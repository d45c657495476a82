/*
 * Holds the registered profile-services pointer, null until the locator registers itself.
 */
#include "foundation/IProfileServices.h"

namespace Engine {

namespace {
IProfileServices* RegisteredServices = nullptr;
}

void SetProfileServices(IProfileServices* services) {
    RegisteredServices = services;
}

IProfileServices* GetProfileServices() {
    return RegisteredServices;
}

}  // namespace Engine
