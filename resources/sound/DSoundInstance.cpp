/*
 * Plays one copy of a loaded sound. The constructor duplicates the slot's buffer, so instances of
 * one slot play, pan and pitch independently, and it keeps a reference on the source until
 * destruction. Every volume change sends fade x volume x the manager's effects, master and mute
 * factors to the duplicate. Release only marks the instance; the destructor, run once the
 * manager's channel and every caller drop it, stops and releases both buffers.
 */
#include "resources/sound/DSoundInstance.h"

#include <cmath>
#include <limits>

#include "platform/dsound/DSound.h"
#include "resources/sound/DSoundManager.h"
#include "resources/sound/SoundVolume.h"

namespace Engine {

namespace {

constexpr double kSemitone = 1.0594631f;  // the twelfth root of 2 as a float
constexpr double kMinPitchHz = 100.0;
constexpr double kMaxPitchHz = 100000.0;

}  // namespace

DSoundInstance::DSoundInstance(DSoundManager* manager, IDirectSoundBuffer* source)
    : mManager(manager) {
    DWORD status = 0;
    IDirectSound* device = manager ? manager->GetDevice() : nullptr;
    // A lost source is not duplicated, and the instance then stays silent.
    if (source && device && SUCCEEDED(source->GetStatus(&status)) &&
        !(status & DSBSTATUS_BUFFERLOST)) {
        if (SUCCEEDED(device->DuplicateSoundBuffer(source, &mBuffer)) && mBuffer) {
            mSource = source;
            mSource->AddRef();
        } else {
            mBuffer = nullptr;
        }
    }
    DWORD frequency = 0;
    // The duplicate's rate is the base for AdjustPitch; 44100 remains if it cannot be read.
    if (mBuffer && SUCCEEDED(mBuffer->GetFrequency(&frequency))) mBaseFrequency = frequency;
    ApplyVolume();
}

DSoundInstance::~DSoundInstance() {
    if (mBuffer) {
        mBuffer->Stop();
        mBuffer->Release();
    }
    if (mSource) mSource->Release();
}

void DSoundInstance::Release() {
    if (mReleased) return;
    Stop();
    mReleased = true;
}

void DSoundInstance::SetVolume(float volume) {
    mVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetPan(int32_t pan) {
    mPan = pan;
    ApplyPan();
}

void DSoundInstance::SetPanOffset(int32_t offset) {
    mPanOffset = offset;
    ApplyPan();
}

void DSoundInstance::ApplyPan() {
    if (!mBuffer) return;
    // Summed wide, so a huge pair cannot overflow; DirectSound refuses what
    // lies outside its range.
    const int64_t sum = int64_t(mPan) + mPanOffset;
    const int64_t low = std::numeric_limits<LONG>::min(), high = std::numeric_limits<LONG>::max();
    mBuffer->SetPan(static_cast<LONG>(sum < low ? low : sum > high ? high : sum));
}

void DSoundInstance::AdjustPitch(float semitones) {
    if (!mBuffer) return;
    // With base 44100, 12 semitones give about 88200 Hz and -12 about 22050 Hz.
    double hz = std::pow(kSemitone, static_cast<double>(semitones)) * mBaseFrequency;
    if (!(hz >= kMinPitchHz)) hz = kMinPitchHz;  // NaN too
    if (hz > kMaxPitchHz) hz = kMaxPitchHz;
    mBuffer->SetFrequency(static_cast<DWORD>(hz));
}

void DSoundInstance::SetFadeVolume(float volume) {
    mFadeVolume = ClampUnit(volume);
    ApplyVolume();
}

float DSoundInstance::GetDuration() {
    if (!mBuffer) return 0.0f;
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    WAVEFORMATEX format{};
    if (FAILED(mBuffer->GetCaps(&caps)) ||
        FAILED(mBuffer->GetFormat(&format, sizeof format, nullptr)))
        return 0.0f;
    if (format.nAvgBytesPerSec == 0) return 0.0f;
    // 176400 buffer bytes at 176400 bytes per second (44100 Hz, 16-bit stereo) give 1.0 second.
    return static_cast<float>(caps.dwBufferBytes) / static_cast<float>(format.nAvgBytesPerSec);
}

bool DSoundInstance::Play(bool looping, bool autoRelease) {
    // Marked played before the buffer check, so a silent instance with autoRelease counts as
    // finished at the next IsReleased.
    mHasPlayed = true;
    mAutoRelease = autoRelease;
    mPaused = false;
    if (!mBuffer) return false;
    // The position is not reset here, so Play after Pause resumes where it stopped.
    return SUCCEEDED(mBuffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0));
}

void DSoundInstance::Stop() {
    StopKeepingAutoRelease();
    mAutoRelease = false;
}

void DSoundInstance::StopKeepingAutoRelease() {
    if (!mBuffer) return;
    mBuffer->Stop();
    mBuffer->SetCurrentPosition(0);
}

// Stops without rewinding; mPaused keeps a paused one-shot from being auto-released.
void DSoundInstance::Pause() {
    if (mBuffer) mBuffer->Stop();
    mAutoRelease = false;
    mPaused = true;
}

bool DSoundInstance::IsPlaying() {
    DWORD status = 0;
    return mHasPlayed && mBuffer && SUCCEEDED(mBuffer->GetStatus(&status)) &&
           (status & DSBSTATUS_PLAYING);
}

bool DSoundInstance::IsReleased() {
    // A one-shot that has played, is not paused and has stopped is released here, by whichever
    // caller asks first.
    if (!mReleased && mAutoRelease && mHasPlayed && !mPaused && !IsPlaying()) Release();
    return mReleased;
}

float DSoundInstance::GetFadeVolume() {
    return mFadeVolume;
}

void DSoundInstance::FadeTick(float) {
    if (!(mFadeStep > 0.0f)) return;
    // A fixed step per call, whatever dt is: from 1.0 with step 0.25, the fourth tick reaches 0
    // and releases the instance.
    mFadeVolume -= mFadeStep;
    if (mFadeVolume <= 0.0f) {
        Release();
        // Zeroed so later ticks leave the released instance alone.
        mFadeStep = 0.0f;
    } else {
        ApplyVolume();
    }
}

void DSoundInstance::SetFadeStep(float step) {
    mFadeStep = step;
}

void DSoundInstance::ApplyVolume() {
    if (!mBuffer) return;
    float effects = 1.0f, master = 1.0f, mute = 1.0f;
    if (mManager) mManager->GetVolumeFactors(effects, master, mute);
    mBuffer->SetVolume(LinearToDirectSoundVolume(mFadeVolume * mVolume * effects * master * mute));
}

}  // namespace Engine
