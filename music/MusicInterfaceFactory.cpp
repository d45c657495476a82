/*
 * Builds the program's music interface as a new shared AudiereMusicInterface on each call.
 */
#include "music/MusicInterfaceFactory.h"

#include "music/AudiereMusicInterface.h"

namespace Engine {

std::shared_ptr<IMusicInterface> CreateMusicInterface() {
    return std::make_shared<AudiereMusicInterface>();
}

}  // namespace Engine
