#pragma once
// What the resource manager's tests share: a private folder for generated
// manifests, atlases and pictures; a sound manager fake with 256 slots; a
// manager that notes what it loads; and small file writers.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/SoundManager.h"
#include "graphics/ImageTexture.h"
#include "graphics/SimpleFont.h"
#include "resources/ResourceManager.h"
#include "support/TempFolder.h"

namespace ResourceTest {

// Slots 0..255; a path holding "missing" does not load.
class FakeSoundManager : public Engine::SoundManager {
public:
    bool Initialize() override { return true; }
    bool IsInitialized() override { return true; }
    int32_t FindSoundByFile(const std::string&) override { return -1; }
    bool LoadSound(uint32_t id, const std::string& path) override {
        std::lock_guard<std::mutex> lock(mutex);
        ++loadCalls;
        if (path.find("missing") != std::string::npos || id >= 256 || used[id]) return false;
        used[id] = true;
        paths[id] = path;
        return true;
    }
    void ReleaseSound(int32_t id) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (id >= 0 && id < 256) used[static_cast<size_t>(id)] = false;
        released.push_back(id);
    }
    void SetVolume(float) override {}
    bool SetBaseVolume(uint32_t, float) override { return true; }
    bool SetBasePan(uint32_t, int32_t) override { return true; }
    std::shared_ptr<Engine::SoundInstance> GetSoundInstance(uint32_t) override { return nullptr; }
    float ProbeInstance(int32_t) override { return 0.0f; }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    float GetMasterVolume() override { return 1.0f; }
    void SetMasterVolume(float) override {}
    void DoNothing() override {}
    void StopAllSounds() override {}
    int32_t GetFreeSoundId() override {
        std::lock_guard<std::mutex> lock(mutex);
        for (size_t id = 0; id < used.size(); ++id)
            if (!used[id]) return static_cast<int32_t>(id);
        return -1;
    }
    int32_t GetNumSounds() override {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int32_t>(used.count());
    }
    void SetMuted(bool) override {}
    void UpdateFades(float) override {}

    std::mutex mutex;
    std::bitset<256> used;
    std::map<uint32_t, std::string> paths;
    std::vector<int32_t> released;
    int loadCalls = 0;
};

// A manager whose image, font and atlas-texture loads are noted. Fonts and
// images only pretend to load unless `realImages` / `realFonts` is set.
class NotingManager : public Engine::ResourceManager {
public:
    bool realImages = false;
    bool realFonts = false;
    // Atlas textures: read from the file, or fail, or pretend to succeed.
    enum class Textures { kFromFile, kFail, kSucceed } textures = Textures::kSucceed;

    struct TextureLoad {
        std::string path;
        int width;
        int height;
        bool hq;
        uint32_t sourceStamp;
    };

    std::mutex mutex;
    std::vector<std::string> loads;
    std::vector<TextureLoad> textureLoads;

    // Called on the loading thread before each image or font load.
    std::function<void(const std::string& id)> onLoad;

    bool LoadImage(ImageRes& record, int options) override {
        if (onLoad) onLoad(record.mId);
        Note("image " + record.mId);
        if (realImages) return ResourceManager::LoadImage(record, options);
        return true;
    }
    bool LoadFont(FontRes& record) override {
        if (onLoad) onLoad(record.mId);
        Note("font " + record.mId);
        if (realFonts) return ResourceManager::LoadFont(record);
        record.mFont = std::make_shared<Engine::SimpleFont>();
        return true;
    }
    bool LoadAtlasTexture(Engine::ImageTexture& texture, const std::string& path, int width,
                          int height, bool hq) override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            textureLoads.push_back({path, width, height, hq, texture.GetSourceStamp()});
        }
        if (textures == Textures::kFromFile)
            return ResourceManager::LoadAtlasTexture(texture, path, width, height, hq);
        return textures == Textures::kSucceed && texture.Create(width, height);
    }

    std::vector<std::string> Loads() {
        std::lock_guard<std::mutex> lock(mutex);
        return loads;
    }

private:
    void Note(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        loads.push_back(what);
    }
};

// An uncompressed 32-bit top-left TGA of `pixels` (ARGB) at `path`.
inline void WriteTga(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& pixels) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                uint8_t(width), uint8_t(width >> 8),
                                uint8_t(height), uint8_t(height >> 8), 32, 0x28};
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    file.write(reinterpret_cast<const char*>(pixels.data()),
               static_cast<std::streamsize>(pixels.size() * 4));
}

inline std::vector<uint32_t> Solid(int width, int height, uint32_t color) {
    return std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), color);
}

// A manifest of the given "Resources" sections' inner text.
inline std::string Manifest(const std::string& sections) {
    return "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + sections + "</ResourceManifest>\n";
}

inline std::string Section(const std::string& id, const std::string& body) {
    return "<Resources id=\"" + id + "\">\n" + body + "</Resources>\n";
}

// A fixture with a private folder and a manager using the fake sounds.
class ManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = std::make_shared<NotingManager>();
        sounds_ = std::make_shared<FakeSoundManager>();
        std::weak_ptr<FakeSoundManager> sounds = sounds_;
        manager_->SetSoundManagerSource([sounds] { return sounds.lock(); });
    }

    // Writes the text and returns its path.
    std::string Write(const std::string& name, const std::string& text) {
        return folder_.Write(name, text);
    }
    std::string Path(const std::string& name) const { return folder_.File(name); }

    bool Parse(const std::string& name, const std::string& text) {
        return manager_->ParseManifest(Write(name, text));
    }

    TestSupport::TempFolder folder_;
    std::shared_ptr<NotingManager> manager_;
    std::shared_ptr<FakeSoundManager> sounds_;
};

}  // namespace ResourceTest
