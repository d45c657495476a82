#pragma once
// The DirectSound device: the list of its buffers, mixed as one source of the
// process's audio output. Tests make a device that is not attached to the
// output and mix it into memory.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/dsound/DSound.h"

namespace SoftDSound {

class SoundBuffer;

class SoundDevice final : public IDirectSound, public Platform::AudioSource {
public:
    // A device with one reference, not yet heard.
    static SoundDevice* Create();
    // False when no audio output can be opened.
    bool AttachToOutput();

    // What the output plays next: `frames` stereo frames as 16-bit samples.
    void Mix(int16_t* out, size_t frames);
    void MixInto(float* mix, size_t frames) override;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                              void* outer) override;
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original,
                                 IDirectSoundBuffer** duplicate) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;

    // Buffers join at creation and leave at destruction; the lock guards
    // their voices against the audio thread.
    std::mutex& VoiceLock() { return mMutex; }
    void AddBuffer(SoundBuffer* buffer);
    void RemoveBuffer(SoundBuffer* buffer);

private:
    SoundDevice() = default;
    ~SoundDevice() override;

    std::atomic<ULONG> mReferences{1};
    bool mAttached = false;  // set once, before any buffer exists
    std::mutex mMutex;
    std::vector<SoundBuffer*> mBuffers;  // guarded by mMutex
};

}  // namespace SoftDSound
