#pragma once
// A static secondary buffer: its format, its share of a sample block and the
// voice that plays it. Duplicates share the block, which lives while any of
// them does.
#include <atomic>
#include <memory>

#include "platform/dsound/DSound.h"
#include "platform/dsound/SampleMixer.h"

namespace SoftDSound {

class SoundDevice;

class SoundBuffer final : public IDirectSoundBuffer {
public:
    // Joins the device's list and holds a reference to it.
    SoundBuffer(SoundDevice* device, DWORD flags, const WAVEFORMATEX& format,
                std::shared_ptr<SampleBlock> block);
    // A duplicate: the same block and format, stopped at the start, with
    // the original's volume, pan and frequency.
    SoundBuffer* Duplicate();

    // With the device's voice lock held.
    void MixInto(float* mix, size_t frames);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetCaps(DSBCAPS* caps) override;
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT GetFrequency(DWORD* frequency) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** audio1, DWORD* bytes1, void** audio2,
                 DWORD* bytes2, DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD newPosition) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(void* audio1, DWORD bytes1, void* audio2, DWORD bytes2) override;

private:
    ~SoundBuffer() override;
    void UpdateGains();

    SoundDevice* mDevice;
    const DWORD mFlags;
    const WAVEFORMATEX mFormat;
    std::atomic<ULONG> mReferences{1};
    // Guarded by the device's voice lock: the audio thread advances it.
    Voice mVoice;
    LONG mVolume = DSBVOLUME_MAX;
    LONG mPan = DSBPAN_CENTER;
};

}  // namespace SoftDSound
