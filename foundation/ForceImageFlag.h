#pragma once
// The force-image switch: while it is set, every image content of the scene
// system that sets its option flag gets the flag set, whatever value it is
// given. False at start-up. Read on the loader thread as well.
namespace Engine {

void SetForceImageFlag(bool force);
bool GetForceImageFlag();

}  // namespace Engine
