// Bytes as the music definitions file ("properties\MusicSetList.xml"), read
// twice by a music interface whose tracks all load (streams that play
// silently, a few seconds long by the resource id). Then "Menu" and the
// groups the file defines (the first 32) are selected in turn and played
// for a while: fades, cuts, pauses, track changes, a stop with and without
// fade and a chosen track. The file is served by the confined pak interface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RandomGenerator.h"
#include "fuzz/FuzzPakInterface.h"
#include "music/MusicInterface.h"
#include "music/MusicSource.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace {

constexpr int32_t kRate = 100;
constexpr float kFrame = 0.25f;
// Groups played per input at most: the table may hold thousands.
constexpr size_t kMaxGroups = 32;

class SilentSource final : public Engine::MusicSource {
public:
    explicit SilentSource(int32_t length) : mLength(length) {}
    bool Play() override { return mPlaying = true; }
    bool Pause() override { return !(mPlaying = false); }
    bool Stop() override { return !(mPlaying = false); }
    bool Reset() override { return true; }
    bool IsPlaying() override { return mPlaying; }
    void SetVolume(float) override {}
    void SetRepeat(bool) override {}
    void SetPosition(int32_t) override {}
    int32_t GetLength() override { return mLength; }

private:
    bool mPlaying = false;
    int32_t mLength;
};

// Every music resource loads; its length in seconds is 1 to 8 by its id.
class FuzzMusic final : public Engine::MusicInterface {
public:
    bool LoadMusic(int32_t id, const std::string& path) override {
        const auto seconds = static_cast<int32_t>(1 + path.size() % 8);
        InsertTrack(id, std::make_shared<SilentSource>(kRate * seconds), kRate);
        return true;
    }
    bool LoadMusicResource(int32_t id, const std::string& resourceId) override {
        return LoadMusic(id, resourceId);
    }
    float LastFrameTime(float dt) const override { return dt; }
};

// The names of the groups the file defines, read as the interface reads
// them: the children of its "_root" clip.
std::vector<std::string> GroupNames(const std::string& path) {
    std::vector<std::string> names;
    const auto scene = Engine::Scene::Create();
    if (!scene->Load(path)) return names;
    if (const auto root = scene->FindClip("_root"))
        for (const auto& group : root->GetChildren())
            if (group && names.size() < kMaxGroups) names.push_back(group->GetName());
    return names;
}

void Play(FuzzMusic& music, int frames) {
    for (int frame = 0; frame < frames; ++frame) music.Update(kFrame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("properties\\MusicSetList.xml",
                std::string(reinterpret_cast<const char*>(data), size));
    Engine::SeedRandom(static_cast<uint32_t>(size));

    FuzzMusic music;
    music.LoadDefinitions("properties\\MusicSetList.xml");
    music.LoadDefinitions("properties\\MusicSetList.xml");
    music.SelectGroup("Menu");
    Play(music, 40);

    for (const std::string& name : GroupNames("properties\\MusicSetList.xml")) {
        music.SelectGroup(name);
        Play(music, 60);
        music.PlayGroupTrack(music.GetCurrentGroupTrack());
        music.StopGroupMusic(true);
        Play(music, 30);
    }
    music.StopGroupMusic(false);
    music.PlayGroupTrack(-1);
    Play(music, 10);
    music.StopAllMusic();
    return 0;
}
