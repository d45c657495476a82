/*
 * Exports DirectSoundCreate under the dsound.dll name; it builds a device for the default output
 * only and hands the caller the device's single reference.
 */
#include "platform/dsound/DSound.h"
#include "platform/dsound/SoundDevice.h"
#include "platform/win32/WinModules.h"

HRESULT WINAPI DirectSoundCreate(const GUID* device, IDirectSound** directSound, void* outer) {
    if (!directSound) return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    if (outer) return DSERR_INVALIDPARAM;
    if (device) return DSERR_NODRIVER;  // only the default output exists
    SoftDSound::SoundDevice* made = SoftDSound::SoundDevice::Create();
    if (!made) return DSERR_OUTOFMEMORY;
    // A device that cannot reach the audio output is released, so nothing leaks on DSERR_NODRIVER.
    if (!made->AttachToOutput()) {
        made->Release();
        return DSERR_NODRIVER;
    }
    *directSound = made;
    return DS_OK;
}

namespace Platform {

void RegisterDirectSoundModule() {
    RegisterModule("dsound.dll", {{"DirectSoundCreate", ModuleEntry(&DirectSoundCreate)}});
}

}  // namespace Platform
