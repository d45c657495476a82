/*
 * Implements the buffer interface over a Voice and its shared SampleBlock. The constructor takes a
 * device reference and joins the device's list so the audio thread mixes it; the destructor leaves
 * the list and then drops the reference. Calls that touch playing, looping, position, frequency or
 * gains take the device's voice lock, the same mutex the device holds while mixing. Lock and
 * Unlock only hand out and check raw ranges of the block's bytes.
 */
#include "platform/dsound/SoundBuffer.h"

#include <mutex>

#include "platform/dsound/SoundDevice.h"

namespace SoftDSound {

SoundBuffer::SoundBuffer(SoundDevice* device, DWORD flags, const WAVEFORMATEX& format,
                         std::shared_ptr<SampleBlock> block)
    : mDevice(device), mFlags(flags), mFormat(format) {
    // Held until the destructor, so the device outlives each of its buffers.
    mDevice->AddRef();
    mVoice.block = std::move(block);
    mVoice.frequency = format.nSamplesPerSec;
    mDevice->AddBuffer(this);
}

SoundBuffer::~SoundBuffer() {
    // The buffer leaves the list before Release, because that release may delete the device and
    // its list.
    mDevice->RemoveBuffer(this);
    mDevice->Release();
}

SoundBuffer* SoundBuffer::Duplicate() {
    // Built before taking the lock, because the constructor's AddBuffer takes the same
    // non-recursive mutex.
    auto* copy = new SoundBuffer(mDevice, mFlags, mFormat, mVoice.block);
    std::lock_guard<std::mutex> lock(mDevice->VoiceLock());
    copy->mVolume = mVolume;
    copy->mPan = mPan;
    copy->mVoice.frequency = mVoice.frequency;
    copy->UpdateGains();
    return copy;
}

void SoundBuffer::MixInto(float* mix, size_t frames) {
    MixVoice(mVoice, mix, frames, Platform::kAudioOutputRate);
}

ULONG SoundBuffer::AddRef() {
    return ++mReferences;
}

ULONG SoundBuffer::Release() {
    // The decrement is atomic, so only one releaser sees zero and deletes.
    const ULONG left = --mReferences;
    if (left == 0) delete this;
    return left;
}

HRESULT SoundBuffer::GetCaps(DSBCAPS* caps) {
    if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = mFlags | DSBCAPS_LOCSOFTWARE;
    caps->dwBufferBytes = static_cast<DWORD>(mVoice.block->bytes.size());
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

HRESULT SoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) {
    if (!format && !sizeWritten) return DSERR_INVALIDPARAM;
    if (format) {
        if (sizeAllocated < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
        *format = mFormat;
    }
    // The size is reported whether or not a format was requested, so a null format with
    // sizeWritten just queries the size.
    if (sizeWritten) *sizeWritten = sizeof(WAVEFORMATEX);
    return DS_OK;
}

HRESULT SoundBuffer::GetStatus(DWORD* status) {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mDevice->VoiceLock());
    *status = 0;
    if (mVoice.playing) *status |= DSBSTATUS_PLAYING | (mVoice.looping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(DWORD* frequency) {
    if (!frequency) return DSERR_INVALIDPARAM;
    if (!(mFlags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> lock(mDevice->VoiceLock());
    *frequency = mVoice.frequency;
    return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void** audio1, DWORD* bytes1, void** audio2,
                          DWORD* bytes2, DWORD flags) {
    if (!audio1 || !bytes1) return DSERR_INVALIDPARAM;
    std::vector<uint8_t>& data = mVoice.block->bytes;
    const DWORD size = static_cast<DWORD>(data.size());
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = size;
    }
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    // A range past the end goes on at the start, in the second part.
    const DWORD first = bytes <= size - offset ? bytes : size - offset;
    // A wrapping range needs both second-part pointers; a range that fits sets them to null and
    // zero.
    if (first < bytes && (!audio2 || !bytes2)) return DSERR_INVALIDPARAM;
    *audio1 = data.data() + offset;
    *bytes1 = first;
    if (audio2) *audio2 = first < bytes ? data.data() : nullptr;
    if (bytes2) *bytes2 = bytes - first;
    return DS_OK;
}

HRESULT SoundBuffer::Unlock(void* audio1, DWORD bytes1, void* audio2, DWORD bytes2) {
    const uint8_t* begin = mVoice.block->bytes.data();
    const uint8_t* end = begin + mVoice.block->bytes.size();
    auto inside = [&](void* at, DWORD count) {
        const auto* p = static_cast<const uint8_t*>(at);
        // p may equal end only with a zero count.
        return p >= begin && p <= end && count <= static_cast<size_t>(end - p);
    };
    if (!audio1 || !inside(audio1, bytes1)) return DSERR_INVALIDPARAM;
    if (audio2 && !inside(audio2, bytes2)) return DSERR_INVALIDPARAM;
    // Data was written in place through Lock, so nothing is copied here and only the ranges are
    // checked.
    return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD reserved, DWORD, DWORD flags) {
    if (reserved != 0) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mDevice->VoiceLock());
    // The position is kept. A stopped voice resumes where it was, while one the mixer ran to its
    // end was already rewound.
    mVoice.looping = (flags & DSBPLAY_LOOPING) != 0;
    mVoice.playing = true;
    return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD newPosition) {
    const DWORD blockAlign = mFormat.nBlockAlign;
    if (newPosition >= mVoice.block->bytes.size()) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mDevice->VoiceLock());
    // Rounded down to a whole frame: with nBlockAlign 4, byte 1003 becomes frame 250.
    mVoice.position = uint64_t(newPosition / blockAlign) << 32;
    return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
    if (!(mFlags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mDevice->VoiceLock());
    mVolume = volume;
    // The gains are recomputed under the lock because the mixer reads them.
    UpdateGains();
    return DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG pan) {
    if (!(mFlags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mDevice->VoiceLock());
    mPan = pan;
    UpdateGains();
    return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD frequency) {
    if (!(mFlags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // DSBFREQUENCY_ORIGINAL restores the format's rate before the range check.
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = mFormat.nSamplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mDevice->VoiceLock());
    mVoice.frequency = frequency;
    return DS_OK;
}

HRESULT SoundBuffer::Stop() {
    std::lock_guard<std::mutex> lock(mDevice->VoiceLock());
    // The position is left as it is, so a later Play continues from it.
    mVoice.playing = false;
    return DS_OK;
}

void SoundBuffer::UpdateGains() {
    // Callers hold the voice lock; mVolume and mPan both feed each gain.
    ChannelGains(mVolume, mPan, mVoice.gainLeft, mVoice.gainRight);
}

}  // namespace SoftDSound
