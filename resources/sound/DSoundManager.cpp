/*
 * Owns the DirectSound device, a fixed table of sound slots (a buffer and the file name it came
 * from) and a fixed table of channels holding the instances it hands out. One recursive mutex
 * guards all of it, because locked methods call other locking ones and instances ask
 * GetVolumeFactors while ApplyVolumeToChannels holds the lock. Initialize loads the library and
 * creates the device. LoadSound fills a slot through the format loaders, which build buffers with
 * CreateBuffer and store them with KeepBuffer, and GetSoundInstance places a DSoundInstance on a
 * free channel. A channel is reclaimed once its instance reports itself released.
 */
#include "resources/sound/DSoundManager.h"

#include "app/System.h"
#include "app/win32/WinServices.h"
#include "platform/dsound/DSound.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinTime.h"
#include "resources/sound/DSoundInstance.h"
#include "resources/sound/SoundVolume.h"

namespace Engine {

namespace {

constexpr const char* kLibraryName = "dsound.dll";
constexpr uint32_t kSweepIntervalMs = 1000;
// Static, software-mixed, with frequency, pan and volume control, heard
// also without the focus.
constexpr DWORD kBufferFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY |
                               DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;

using DirectSoundCreateFunction = HRESULT(WINAPI*)(const GUID*, IDirectSound**, void*);

// Rejects -1 and other negative ids as well as those past the table.
bool IsSlot(int64_t id) {
    return id >= 0 && id < DSoundManager::kSoundCount;
}

}  // namespace

// The manager comes without a device; Initialize creates it.
std::shared_ptr<SoundManager> CreateDSoundManager() {
    return std::make_shared<DSoundManager>();
}

DSoundManager::DSoundManager() {
    Platform::RegisterDirectSoundModule();
    mBaseVolumes.fill(1.0f);
}

DSoundManager::~DSoundManager() {
    ReleaseDevice();
}

void DSoundManager::ReleaseDevice() {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // The manager drops its channel references first, then the slot buffers, then the device and
    // the library.
    ReleaseChannels();
    ReleaseSounds();
    if (mDevice) mDevice->Release();
    mDevice = nullptr;
    // Also when no device came of it, so every load is balanced.
    if (mModule) FreeLibrary(mModule);
    mModule = nullptr;
}

bool DSoundManager::Initialize() {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // Tearing down first lets Initialize run again on a live manager.
    ReleaseDevice();
    mMasterVolume = 1.0f;
    mEffectsVolume = 1.0f;
    mLastSweepTime = 0;
    mModule = LoadLibraryA(kLibraryName);
    mBaseVolumes.fill(1.0f);
    mBasePans.fill(0);
    // A missing library or entry point is not an error: the call returns true with no device,
    // sounds then load as empty slots, and instances are silent.
    if (!mModule) return true;
    auto create =
        reinterpret_cast<DirectSoundCreateFunction>(GetProcAddress(mModule, "DirectSoundCreate"));
    if (!create) return true;
    if (FAILED(create(nullptr, &mDevice, nullptr))) {
        mDevice = nullptr;
        // Only a failed device creation returns false.
        return false;
    }
    HWND window = nullptr;
    // Without Windows services the window stays null.
    if (auto services = std::dynamic_pointer_cast<WinServices>(System::GetOSServices()))
        window = services->GetWindowHandle();
    return SUCCEEDED(mDevice->SetCooperativeLevel(window, DSSCL_NORMAL));
}

bool DSoundManager::IsInitialized() {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mDevice != nullptr;
}

IDirectSound* DSoundManager::GetDevice() {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mDevice;
}

// Called by each instance's ApplyVolume, also while this manager already holds the lock.
void DSoundManager::GetVolumeFactors(float& effects, float& master, float& mute) {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    effects = mEffectsVolume;
    master = mMasterVolume;
    mute = mMuteFactor;
}

int32_t DSoundManager::FindSoundByFile(const std::string& path) {
    int32_t id = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(mLock);
        // A free slot's empty name matches no path.
        for (int32_t i = 0; i < kSoundCount; ++i)
            if (!path.empty() && mFileNames[i] == path) return i;
        // Takes the highest free slot, while GetFreeSoundId hands out the lowest.
        for (int32_t i = kSoundCount - 1; i >= 0 && id < 0; --i)
            if (!mBuffers[i]) id = i;
    }
    if (id < 0) return -1;
    // Loads outside the lock; -1 when no slot is free or the file fails.
    return LoadSound(static_cast<uint32_t>(id), path) ? id : -1;
}

bool DSoundManager::LoadSound(uint32_t id, const std::string& path) {
    if (id >= static_cast<uint32_t>(kSoundCount)) return false;
    {
        std::lock_guard<std::recursive_mutex> lock(mLock);
        // The slot is emptied even when the new load fails.
        ReleaseSound(static_cast<int32_t>(id));
        // Without a device the slot stays empty and the call still succeeds.
        if (!mDevice) return true;
        mFileNames[id] = path;
    }
    // The path has no extension: "sfx/hit" tries "sfx/hit.ogg", then ".wav", then ".au", and keeps
    // the first that loads.
    if (LoadOGG(id, path + ".ogg") || LoadWAV(id, path + ".wav") || LoadAU(id, path + ".au"))
        return true;
    // A slot whose file did not load stays free, and FindSoundByFile must
    // not answer it for that file.
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // Checks that the name is still this path, since another LoadSound may have taken the slot
    // while the lock was free.
    if (!mBuffers[id] && mFileNames[id] == path) mFileNames[id].clear();
    return false;
}

void DSoundManager::ReleaseSound(int32_t id) {
    if (!IsSlot(id)) return;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (!mBuffers[id]) return;
    mBuffers[id]->Release();
    mBuffers[id] = nullptr;
    mFileNames[id].clear();
}

void DSoundManager::SetVolume(float volume) {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // Passed through ClampUnit, unlike the master volume, and re-sent to every live channel.
    mEffectsVolume = ClampUnit(volume);
    ApplyVolumeToChannels();
}

bool DSoundManager::SetBaseVolume(uint32_t id, float volume) {
    if (id >= static_cast<uint32_t>(kSoundCount)) return false;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // Base values reach only instances created afterwards.
    mBaseVolumes[id] = volume;
    return true;
}

bool DSoundManager::SetBasePan(uint32_t id, int32_t pan) {
    if (id >= static_cast<uint32_t>(kSoundCount)) return false;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mBasePans[id] = pan;
    return true;
}

std::shared_ptr<SoundInstance> DSoundManager::GetSoundInstance(uint32_t id) {
    if (id >= static_cast<uint32_t>(kSoundCount)) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // Searched first; the search may sweep and reclaim finished channels.
    const int32_t channel = FindFreeChannel();
    if (channel < 0) return nullptr;
    // With a device an empty slot gives no instance; without one a silent instance is still handed
    // out.
    if (mDevice && !mBuffers[id]) return nullptr;
    auto instance = std::make_shared<DSoundInstance>(this, mDevice ? mBuffers[id] : nullptr);
    // The channel shares ownership with the caller.
    mChannels[channel] = instance;
    instance->SetPan(mBasePans[id]);
    instance->SetVolume(mBaseVolumes[id]);
    return instance;
}

float DSoundManager::ProbeInstance(int32_t id) {
    if (!IsSlot(id)) return 0.0f;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // A temporary duplicate made only to read the duration; it never takes a channel, and an empty
    // slot gives 0.
    DSoundInstance probe(this, mBuffers[id]);
    return probe.GetDuration();
}

void DSoundManager::ReleaseSounds() {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    for (IDirectSoundBuffer*& buffer : mBuffers) {
        if (buffer) buffer->Release();
        buffer = nullptr;
    }
}

void DSoundManager::ReleaseChannels() {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    for (auto& channel : mChannels) channel.reset();
}

float DSoundManager::GetMasterVolume() {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mMasterVolume;
}

void DSoundManager::SetMasterVolume(float volume) {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mMasterVolume = volume;
    ApplyVolumeToChannels();
}

void DSoundManager::DoNothing() {}

void DSoundManager::StopAllSounds() {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // The auto-release flag stays, so stopped one-shots are reclaimed by the next sweep.
    for (auto& channel : mChannels)
        if (channel) channel->StopKeepingAutoRelease();
}

int32_t DSoundManager::GetFreeSoundId() {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    for (int32_t i = 0; i < kSoundCount; ++i)
        if (!mBuffers[i]) return i;
    return -1;
}

int32_t DSoundManager::GetNumSounds() {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    int32_t count = 0;
    for (IDirectSoundBuffer* buffer : mBuffers)
        if (buffer) ++count;
    return count;
}

void DSoundManager::SetMuted(bool muted) {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // Mute zeroes the product every instance sends, without touching the stored volumes.
    mMuteFactor = muted ? 0.0f : 1.0f;
    ApplyVolumeToChannels();
}

void DSoundManager::UpdateFades(float dt) {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // Each instance fades by its own step.
    for (auto& channel : mChannels)
        if (channel) channel->FadeTick(dt);
}

int32_t DSoundManager::FindFreeChannel() {
    // Unsigned difference: the 32-bit millisecond clock may wrap.
    const uint32_t now = GetTickCount();
    // mLastSweepTime starts at 0, so the first call sweeps unless the clock reads 1000 or less.
    // Across a wrap, last 0xFFFFFF00 and now 0x100 differ by 0x200 (512 ms), so there is no sweep
    // yet.
    if (now - mLastSweepTime > kSweepIntervalMs) {
        ReleaseFinishedChannels();
        mLastSweepTime = now;
    }
    // The lowest empty channel wins; a released instance found on the way is dropped and its
    // channel reused.
    for (int32_t i = 0; i < kChannelCount; ++i) {
        if (!mChannels[i]) return i;
        if (mChannels[i]->IsReleased()) {
            mChannels[i].reset();
            return i;
        }
    }
    // Every channel holds a live instance.
    return -1;
}

void DSoundManager::ReleaseFinishedChannels() {
    for (auto& channel : mChannels)
        if (channel && channel->IsReleased()) channel.reset();
}

void DSoundManager::ApplyVolumeToChannels() {
    for (auto& channel : mChannels)
        if (channel) channel->ApplyVolume();
}

IDirectSoundBuffer* DSoundManager::CreateBuffer(uint16_t channels, uint32_t rate, uint16_t bits,
                                                uint32_t bytes) {
    IDirectSound* device = GetDevice();
    if (!device) return nullptr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    // In 32 bits: a file's header may give any two 16-bit values.
    format.nBlockAlign = static_cast<WORD>(static_cast<uint32_t>(bits) * channels / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = kBufferFlags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    // Null on failure, as with no device.
    if (FAILED(device->CreateSoundBuffer(&desc, &buffer, nullptr))) return nullptr;
    return buffer;
}

bool DSoundManager::KeepBuffer(uint32_t id, IDirectSoundBuffer* buffer, uint8_t* data,
                               uint32_t bytes, bool filled) {
    // Unlocked in every case; the buffer is released unless it was both unlocked and filled, so
    // the caller hands over ownership either way.
    const bool unlocked = SUCCEEDED(buffer->Unlock(data, bytes, nullptr, 0));
    if (!unlocked || !filled) {
        buffer->Release();
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // Replaces any buffer already in the slot.
    if (mBuffers[id]) mBuffers[id]->Release();
    mBuffers[id] = buffer;
    return true;
}

}  // namespace Engine
