#pragma once
// The body shared by the sound-reader fuzz targets: the input as a file, read
// by one reader of the sound manager into a device that no audio output
// pulls; what loads is played through the mixer, which reads every sample.
#include <cstdint>
#include <string>
#include <vector>

#include "app/SoundInstance.h"
#include "fuzz/FuzzMemoryFile.h"
#include "platform/dsound/DSound.h"
#include "platform/dsound/SoundDevice.h"
#include "platform/win32/WinModules.h"
#include "resources/sound/DSoundManager.h"

namespace FuzzSupport {

inline SoftDSound::SoundDevice*& FuzzDevice() {
    static SoftDSound::SoundDevice* device = nullptr;
    return device;
}

inline HRESULT WINAPI CreateUnheardDevice(const GUID*, IDirectSound** out, void*) {
    FuzzDevice() = SoftDSound::SoundDevice::Create();
    *out = FuzzDevice();
    return DS_OK;
}

inline Engine::DSoundManager& FuzzSoundManager() {
    static Engine::DSoundManager* manager = [] {
        auto* made = new Engine::DSoundManager;
        Platform::RegisterModule(
            "dsound.dll", {{"DirectSoundCreate", Platform::ModuleEntry(&CreateUnheardDevice)}});
        // Without a main window the cooperative level fails; the device
        // stays and is all the readers need.
        made->Initialize();
        return made;
    }();
    return *manager;
}

using SoundReader = bool (Engine::DSoundManager::*)(uint32_t, const std::string&);

inline int FuzzSoundReader(SoundReader read, const uint8_t* data, size_t size) {
    Engine::DSoundManager& manager = FuzzSoundManager();
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    if ((manager.*read)(0, path)) {
        if (auto instance = manager.GetSoundInstance(0)) {
            instance->AdjustPitch(7.0f);
            instance->Play(false, true);
            // One second at most: every sample of a short sound is mixed.
            std::vector<int16_t> out(2 * 44100);
            FuzzDevice()->Mix(out.data(), 44100);
        }
        manager.ReleaseChannels();
        manager.ReleaseSound(0);
    }
    return 0;
}

}  // namespace FuzzSupport
