#pragma once
// A sound manager on a device that no audio output pulls: "dsound.dll" hands
// out a device the test mixes into memory itself, so what a sound plays is
// exact and nothing depends on the audio thread's timing. The locator holds
// Windows OS services with a main window, and the tick clock is the test's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "app/SoundInstance.h"
#include "app/System.h"
#include "app/win32/WinServices.h"
#include "platform/dsound/DSound.h"
#include "platform/dsound/SoundDevice.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinTime.h"
#include "resources/sound/DSoundManager.h"
#include "support/TempFolder.h"

namespace SoundTest {

class SoundLocator : public Engine::System {
public:
    SoundLocator() : mPrevious(System::GetInstance()) {
        auto services = std::make_shared<Engine::WinServices>();
        services->SetWindowHandle(&mWindow);
        mOSServices = services;
        System::SetInstance(this);
    }
    ~SoundLocator() override { System::SetInstance(mPrevious); }
    void CreatePlatformServices() override {}

private:
    int mWindow = 0;
    System* mPrevious;
};

// The device the test's "DirectSoundCreate" made last.
inline SoftDSound::SoundDevice*& MadeDevice() {
    static SoftDSound::SoundDevice* device = nullptr;
    return device;
}

inline HRESULT WINAPI CreateUnheardDevice(const GUID*, IDirectSound** out, void*) {
    MadeDevice() = SoftDSound::SoundDevice::Create();
    *out = MadeDevice();
    return DS_OK;
}

class SoundManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetMillisecondClock([this] { return mNow; });
        mManager = std::make_unique<Engine::DSoundManager>();
        Platform::RegisterModule(
            "dsound.dll", {{"DirectSoundCreate", Platform::ModuleEntry(&CreateUnheardDevice)}});
        ASSERT_TRUE(mManager->Initialize());
        ASSERT_TRUE(mManager->IsInitialized());
    }
    void TearDown() override {
        mManager.reset();
        Platform::RegisterDirectSoundModule();
        Platform::SetMillisecondClock(nullptr);
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        return mFolder.Write(name, bytes);
    }
    // Writes name + extension and answers the path without extension, as
    // LoadSound takes it.
    std::string Sound(const std::string& name, const std::string& extension,
                      const std::string& bytes) {
        Write(name + extension, bytes);
        return mFolder.File(name);
    }
    // A 44.1 kHz mono 16-bit WAV of the samples.
    std::string Wav44(const std::string& name, const std::vector<int16_t>& samples) {
        return Sound(name, ".wav", Wav({Fmt(1, 44100, 16), Data(Samples16(samples))}));
    }

    // `frames` stereo frames of the device's mix.
    std::vector<int16_t> Mix(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        MadeDevice()->Mix(out.data(), frames);
        return out;
    }
    std::vector<int16_t> Left(const std::vector<int16_t>& mix) {
        std::vector<int16_t> left;
        for (size_t i = 0; i < mix.size(); i += 2) left.push_back(mix[i]);
        return left;
    }
    // What slot `id` plays from its start at full volume, one sample per
    // frame of the left side.
    std::vector<int16_t> Played(uint32_t id, size_t frames, float semitones = 0) {
        auto instance = mManager->GetSoundInstance(id);
        if (!instance) return {};
        if (semitones != 0) instance->AdjustPitch(semitones);
        instance->Play(false, false);
        std::vector<int16_t> left = Left(Mix(frames));
        instance->Release();
        return left;
    }

    TestSupport::TempFolder mFolder;
    SoundLocator mLocator;
    DWORD mNow = 0;
    std::unique_ptr<Engine::DSoundManager> mManager;
};

}  // namespace SoundTest
