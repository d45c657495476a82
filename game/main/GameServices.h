#pragma once
// The services the game program runs with: what the service locator makes,
// and the renderer modules it chooses from.
#include "app/ServiceFactories.h"

// Registers the Direct3D 9, Direct3D 8 and OpenGL modules (once) and answers
// the locator's table: the game application, resource manager, sound manager,
// music interface, cursor manager, input manager, main loop and the three
// renderers' factories.
Engine::ServiceFactories MakeGameServices();

// Under an end-to-end test, the state read between frames: the top screen,
// the session's state, level, stage, points, patients healed, hearts, whole
// seconds played, patients seated at the reception and the level's point
// bank; last, the window pixels of the game area's corners.
void InstallTestStateReader();
