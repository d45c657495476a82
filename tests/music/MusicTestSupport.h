#pragma once
// A music interface over fake streams: a stream plays only when told, its
// position moves only when set, and it records the calls it gets. Tracks
// load from a table of paths (and music resources) with their lengths; the
// application's frame time is the test's.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "music/MusicInterface.h"

namespace MusicTest {

class FakeSource : public Engine::MusicSource {
public:
    explicit FakeSource(int32_t length) : mLength(length) {}

    bool Play() override { return Log("Play"), mPlaying = true; }
    bool Pause() override { return Log("Pause"), !(mPlaying = false); }
    bool Stop() override { return Log("Stop"), !(mPlaying = false); }
    bool Reset() override { return Log("Reset"), !(mPosition = 0); }
    bool IsPlaying() override { return mPlaying; }
    void SetVolume(float volume) override { mVolume = volume; }
    void SetRepeat(bool repeat) override { mRepeat = repeat; }
    void SetPosition(int32_t frame) override {
        Log("SetPosition");
        mPosition = frame;
    }
    int32_t GetLength() override { return mLength; }

    void Log(const char* call) { mCalls.push_back(call); }

    bool mPlaying = false;
    int32_t mPosition = 0;
    float mVolume = -1.0f;  // never set
    bool mRepeat = false;
    int32_t mLength;
    std::vector<std::string> mCalls;
};

// Every track at this rate.
constexpr int32_t kRate = 1000;

class FakeMusicInterface : public Engine::MusicInterface {
public:
    // A path LoadMusic accepts: `seconds` long.
    void AddFile(const std::string& path, float seconds) { mFiles[path] = seconds; }
    // A music resource naming a path.
    void AddResource(const std::string& id, const std::string& path) { mResources[id] = path; }

    bool LoadMusic(int32_t id, const std::string& path) override {
        auto it = mFiles.find(path);
        if (it == mFiles.end()) return false;
        auto source = std::make_shared<FakeSource>(static_cast<int32_t>(it->second * kRate));
        if (!FindTrack(id)) mSources[id] = source;
        InsertTrack(id, source, kRate);
        return true;
    }
    bool LoadMusicResource(int32_t id, const std::string& resourceId) override {
        auto it = mResources.find(resourceId);
        if (it == mResources.end() || !LoadMusic(id, it->second)) return false;
        mResourceOf[id] = resourceId;
        return true;
    }
    // The resource a group track was loaded from; "" for none.
    std::string ResourceOf(int32_t id) const {
        auto it = mResourceOf.find(id);
        return it != mResourceOf.end() ? it->second : "";
    }
    float LastFrameTime(float dt) const override { return mFrameTime < 0 ? dt : mFrameTime; }

    // A track of `frames` frames at `rate`, without a file.
    void AddTrack(int32_t id, int32_t frames, int32_t rate) {
        auto source = std::make_shared<FakeSource>(frames);
        mSources[id] = source;
        InsertTrack(id, source, rate);
    }
    FakeSource& Source(int32_t id) { return *mSources.at(id); }
    float TrackVolume(int32_t id) const { return FindTrack(id)->mVolume; }
    // Update n times by dt.
    void Run(int n, float dt) {
        for (int i = 0; i < n; ++i) Update(dt);
    }
    using MusicInterface::ParseGroupClip;

    float mFrameTime = -1.0f;  // below 0: dt

private:
    std::map<std::string, float> mFiles;
    std::map<std::string, std::string> mResources;
    std::map<int32_t, std::shared_ptr<FakeSource>> mSources;
    std::map<int32_t, std::string> mResourceOf;
};

}  // namespace MusicTest
