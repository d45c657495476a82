/*
 * Implements the device: a list of raw SoundBuffer pointers, guarded by one mutex, that the audio
 * output mixes as one source. Buffers add and remove themselves through AddBuffer and
 * RemoveBuffer. Mix zeroes a float stereo buffer, lets MixInto add every listed buffer under the
 * mutex, and converts the sum to 16-bit samples. CreateSoundBuffer validates the description and
 * format before building the shared sample block.
 */
#include "platform/dsound/SoundDevice.h"

#include <algorithm>
#include <new>

#include "platform/dsound/SoundBuffer.h"

namespace SoftDSound {

namespace {

// What DirectSound accepts for a static secondary PCM buffer.
bool IsValidFormat(const WAVEFORMATEX& format) {
    if (format.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (format.nChannels != 1 && format.nChannels != 2) return false;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
    if (format.nSamplesPerSec < DSBFREQUENCY_MIN || format.nSamplesPerSec > DSBFREQUENCY_MAX)
        return false;
    // For stereo 16-bit data a frame is 4 bytes, so 22050 Hz needs nAvgBytesPerSec of 88200.
    const DWORD blockAlign = format.nChannels * format.wBitsPerSample / 8u;
    return format.nBlockAlign == blockAlign &&
           format.nAvgBytesPerSec == format.nSamplesPerSec * blockAlign;
}

}  // namespace

SoundDevice* SoundDevice::Create() {
    // With nothrow a failed allocation returns null, which DirectSoundCreate reports as out of
    // memory.
    return new (std::nothrow) SoundDevice();
}

bool SoundDevice::AttachToOutput() {
    // Once attached, later calls do not attach again; a failed attach can be retried.
    if (!mAttached) mAttached = Platform::AttachAudioSource(this);
    return mAttached;
}

SoundDevice::~SoundDevice() {
    if (mAttached) Platform::DetachAudioSource(this);
}

void SoundDevice::Mix(int16_t* out, size_t frames) {
    // Two zeroed floats per frame, since each buffer adds into the buffer rather than writing it.
    std::vector<float> mix(frames * 2, 0.0f);
    MixInto(mix.data(), frames);
    Platform::MixToPcm16(mix.data(), out, frames * 2);
}

void SoundDevice::MixInto(float* mix, size_t frames) {
    // The lock is held for the whole pass, so voice changes wait for the pass and no buffer leaves
    // the list during it.
    std::lock_guard<std::mutex> lock(mMutex);
    for (SoundBuffer* buffer : mBuffers) buffer->MixInto(mix, frames);
}

ULONG SoundDevice::AddRef() {
    return ++mReferences;
}

ULONG SoundDevice::Release() {
    const ULONG left = --mReferences;
    if (left == 0) delete this;
    return left;
}

HRESULT SoundDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                                       void* outer) {
    if (!buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer) return DSERR_INVALIDPARAM;
    if (!desc || desc->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
    // Only secondary buffers are mixed here.
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_UNSUPPORTED;
    if (!desc->lpwfxFormat || !IsValidFormat(*desc->lpwfxFormat)) return DSERR_INVALIDPARAM;
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;

    auto block = std::make_shared<SampleBlock>();
    try {
        // Zero-filled; a failed allocation is returned as DSERR_OUTOFMEMORY rather than thrown.
        block->bytes.assign(desc->dwBufferBytes, 0);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    const WAVEFORMATEX& format = *desc->lpwfxFormat;
    block->channels = format.nChannels;
    block->bits = format.wBitsPerSample;
    // Trailing bytes short of a frame are never played: 1003 bytes at 4 per frame give 250 frames.
    block->frames = desc->dwBufferBytes / format.nBlockAlign;
    *buffer = new SoundBuffer(this, desc->dwFlags, format, std::move(block));
    return DS_OK;
}

HRESULT SoundDevice::DuplicateSoundBuffer(IDirectSoundBuffer* original,
                                          IDirectSoundBuffer** duplicate) {
    if (!duplicate) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    // Every buffer handed out here is ours.
    auto* source = static_cast<SoundBuffer*>(original);
    if (!source) return DSERR_INVALIDPARAM;
    *duplicate = source->Duplicate();
    return DS_OK;
}

HRESULT SoundDevice::SetCooperativeLevel(HWND window, DWORD level) {
    if (!window || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    // Only the arguments are checked; the level is not stored.
    return DS_OK;
}

void SoundDevice::AddBuffer(SoundBuffer* buffer) {
    std::lock_guard<std::mutex> lock(mMutex);
    mBuffers.push_back(buffer);
}

void SoundDevice::RemoveBuffer(SoundBuffer* buffer) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Removes every entry equal to the pointer; the list holds no references.
    mBuffers.erase(std::remove(mBuffers.begin(), mBuffers.end(), buffer), mBuffers.end());
}

}  // namespace SoftDSound
