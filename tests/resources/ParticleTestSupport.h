#pragma once
// Shared by the particle suites: a plain description, a system loaded from
// it through a real file, a resource manager with named images and sounds,
// and a sound manager that records what the systems ask of it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/SoundInstance.h"
#include "app/SoundManager.h"
#include "app/SystemFakes.h"
#include "graphics/SpyRenderers.h"
#include "resources/particles/ParticleInfoFile.h"
#include "resources/particles/ParticleSounds.h"
#include "resources/particles/ParticleSystem.h"
#include "resources/particles/TParticleSystemInfo.h"
#include "support/TempFolder.h"

namespace ParticleTest {

using Particles::ParticleColor;
using Particles::ParticleSystem;
using Particles::TParticleSystemInfo;

constexpr float kStep = ParticleSystem::kStep;

// Every random draw of a birth has equal ends, so each particle is the same:
// born exactly at the location (shape 3), standing still, living 10 s, size
// 2, one colour throughout.
inline TParticleSystemInfo FixedInfo() {
    TParticleSystemInfo info;
    info.mTextureName = "spark.png";
    info.nEmission = 0.0f;
    info.fLifetime = -1.0f;
    info.fParticleLifeMin = 10.0f;
    info.fParticleLifeMax = 10.0f;
    info.fDirection = 1.5707964f;
    info.fSizeStart = 2.0f;
    info.fSizeEnd = 2.0f;
    info.m_colors[0] = ParticleColor{1.0f, 0.5f, 0.25f, 1.0f};
    info.m_colors[1] = ParticleColor{1.0f, 0.5f, 0.25f, 1.0f};
    info.m_colTimePeriods[0] = 0.5f;
    info.m_colTimePeriods[1] = 0.5f;
    info.m_colorsActive = 2;
    info.m_emiterShape = 3;
    return info;
}

class SoundInstanceSpy : public Engine::SoundInstance {
public:
    explicit SoundInstanceSpy(std::vector<std::string>* log) : mLog(log) {}
    void Release() override {
        mReleased = true;
        mLog->push_back("release");
    }
    void SetVolume(float) override {}
    void SetPan(int32_t) override {}
    void AdjustPitch(float) override {}
    void SetFadeVolume(float) override {}
    void SetPanOffset(int32_t) override {}
    float GetDuration() override { return 1.0f; }
    bool Play(bool looping, bool autoRelease) override {
        mLog->push_back(std::string("play ") + (looping ? "loop" : "once") +
                        (autoRelease ? " auto" : ""));
        return true;
    }
    void Stop() override { mLog->push_back("stop"); }
    void Pause() override { mLog->push_back("pause"); }
    bool IsPlaying() override { return !mReleased; }
    bool IsReleased() override { return mReleased; }
    float GetFadeVolume() override { return 1.0f; }
    void FadeTick(float) override {}
    void SetFadeStep(float) override {}

private:
    std::vector<std::string>* mLog;
    bool mReleased = false;
};

// Hands out instances while `available`, writing "get <id>" for each request.
class SoundManagerSpy : public Engine::SoundManager {
public:
    std::vector<std::string> log;
    bool available = true;

    bool Initialize() override { return true; }
    bool IsInitialized() override { return true; }
    int32_t FindSoundByFile(const std::string&) override { return -1; }
    bool LoadSound(uint32_t, const std::string&) override { return false; }
    void ReleaseSound(int32_t) override {}
    void SetVolume(float) override {}
    bool SetBaseVolume(uint32_t, float) override { return true; }
    bool SetBasePan(uint32_t, int32_t) override { return true; }
    std::shared_ptr<Engine::SoundInstance> GetSoundInstance(uint32_t id) override {
        log.push_back("get " + std::to_string(id));
        if (!available) return nullptr;
        return std::make_shared<SoundInstanceSpy>(&log);
    }
    float ProbeInstance(int32_t) override { return 1.0f; }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    float GetMasterVolume() override { return 1.0f; }
    void SetMasterVolume(float) override {}
    void DoNothing() override {}
    void StopAllSounds() override {}
    int32_t GetFreeSoundId() override { return 0; }
    int32_t GetNumSounds() override { return 0; }
    void SetMuted(bool) override {}
    void UpdateFades(float) override {}
};

// Images and sounds by id; every id asked for is written to `asked`.
class ParticleResources : public EngineTest::FakeResourceManager,
                          public Engine::ITapParticleSource {
public:
    ParticleResources() : FakeResourceManager(nullptr) {}

    std::map<std::string, std::shared_ptr<Engine::Image>> images;
    std::map<std::string, int> sounds;
    std::map<std::string, std::shared_ptr<ParticleSystem>> particles;
    std::vector<std::string> asked;

    std::shared_ptr<Engine::Image> GetImage(const std::string& id, int) override {
        asked.push_back(id);
        auto found = images.find(id);
        return found == images.end() ? nullptr : found->second;
    }
    Engine::Image* GetImagePtr(const std::string& id) override { return GetImage(id, 0).get(); }
    int GetSoundId(const std::string& id) override {
        asked.push_back(id);
        auto found = sounds.find(id);
        return found == sounds.end() ? -1 : found->second;
    }
    std::shared_ptr<ParticleSystem> CreateParticleSystem(const std::string& id) override {
        auto found = particles.find(id);
        if (found == particles.end()) return nullptr;
        return std::make_shared<ParticleSystem>(*found->second);
    }
    std::shared_ptr<Engine::ITapParticles> CreateTapParticles(const std::string& id) override {
        return CreateParticleSystem(id);
    }
};

// A locator holding the resources and a sound manager for the particle
// code, for one test; description files go to a private folder.
class ParticleFixture {
public:
    ParticleFixture() : mScope(&mLocator) {
        resources = std::make_shared<ParticleResources>();
        mLocator.SetResourceManager(resources);
        sound = std::make_shared<SoundManagerSpy>();
        Particles::SetParticleSoundManagerLookup([this] { return sound; });
    }
    ~ParticleFixture() { Particles::SetParticleSoundManagerLookup(nullptr); }
    ParticleFixture(const ParticleFixture&) = delete;
    ParticleFixture& operator=(const ParticleFixture&) = delete;

    // Writes the description (class version 5, XML unless `binary`) and
    // loads a new system from it.
    std::shared_ptr<ParticleSystem> Load(const TParticleSystemInfo& info,
                                         const std::string& name = "fx/effect.xml",
                                         bool binary = false) {
        std::string bytes;
        const bool written = binary ? Particles::WriteParticleInfoBinary(info, bytes)
                                    : Particles::WriteParticleInfoXml(info, bytes);
        auto system = std::make_shared<ParticleSystem>();
        if (!written || !system->Load(folder.Write(name, bytes))) return nullptr;
        return system;
    }

    TestSupport::TempFolder folder;
    std::shared_ptr<ParticleResources> resources;
    std::shared_ptr<SoundManagerSpy> sound;

private:
    EngineTest::TestLocator mLocator;
    EngineTest::LocatorScope mScope;
};

}  // namespace ParticleTest
