#pragma once
// The music interface over the music library stand-in: the process's one
// output device, and a stream per track read through the pak-aware file
// layer. Without a device every load fails and Update does nothing.
#include "music/MusicInterface.h"
#include "platform/audio/Audiere.h"

namespace Engine {

class AudiereMusicInterface : public MusicInterface {
public:
    AudiereMusicInterface();
    ~AudiereMusicInterface() override;

    bool LoadMusic(int32_t id, const std::string& path) override;
    bool LoadMusicResource(int32_t id, const std::string& resourceId) override;
    void Update(float dt) override;

    bool HasDevice() const { return static_cast<bool>(mDevice); }

    // The device shared by the whole process, opened on first use; empty
    // when it cannot be opened (a later call tries again).
    static audiere::RefPtr<audiere::AudioDevice> OpenDevice();
    // Tests: lets go of the process's reference, so that the output closes
    // with the last interface and the next OpenDevice opens afresh.
    static void ReleaseSharedDevice();

private:
    audiere::RefPtr<audiere::AudioDevice> mDevice;
};

}  // namespace Engine
