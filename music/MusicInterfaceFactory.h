#pragma once
// The service locator's maker of the music interface: the executable puts
// CreateMusicInterface into ServiceFactories::createMusicInterface.
#include <memory>

namespace Engine {

class IMusicInterface;

// Music over the process's audio output; without an output it accepts every
// call and plays nothing.
std::shared_ptr<IMusicInterface> CreateMusicInterface();

}  // namespace Engine
