#pragma once
// The service locator on Windows: makes the platform services. One is made
// before the entry function runs; the entry function fills its factories and
// starts it through RunSystem.
#include <cstdint>

#include "app/System.h"

namespace Engine {

class WinSystem : public System {
public:
    // In order: OS services, input manager (touch mode 3 on a machine with a
    // touch screen and no mouse), cursor manager, main loop, music interface,
    // sound manager, then the renderer the command line chooses, which also
    // becomes the drawing code's current renderer. A Windows main loop gets
    // FallBackRenderer for a device that window set-up cannot create.
    void CreatePlatformServices() override;
};

// Runs the process's locator and returns its result, the exit code.
int32_t RunSystem(int32_t argc, char** argv, int32_t gameNumber);

}  // namespace Engine
