#pragma once
// The resource records: one per declaration, owned by the manager's maps and
// kept until the manager goes. Their ids, groups and paths do not change
// once declared; their payloads (image with atlas placement, font, sound id)
// are read and written under the resource lock, the sound id atomically.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/ImageRes.h"
#include "resources/ResourceManager.h"

namespace Engine {

struct ResourceManager::PayloadBin {
    std::vector<std::shared_ptr<void>> objects;
    std::vector<int32_t> sounds;
};

struct ResourceManager::BaseRes {
    explicit BaseRes(int32_t kind) : mKind(kind) {}
    virtual ~BaseRes() = default;
    // Moves the payload into `bin`; the record stays declared.
    virtual void ReleasePayload(PayloadBin& /*bin*/) {}

    const int32_t mKind;
    std::string mId;
    // The manifest section; empty for records declared at run time.
    std::string mGroup;
    std::string mPath;
};

// One atlas texture of an atlas description.
struct ResourceManager::AtlasDesc {
    // The texture while a loaded image holds it.
    std::weak_ptr<ImageTexture> mTexture;
    int32_t mWidth = 1;
    int32_t mHeight = 1;
    // Images placed here less those placed elsewhere later; the texture's stamp.
    int32_t mEntries = 0;
    // Texture file without extension.
    std::string mPath;
    bool mLoaded = false;
};

// Where a record's image lies in its atlas, until the image has loaded.
struct ResourceManager::AtlasInfo {
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mW = 0;
    int32_t mH = 0;
    bool mRotated = false;
    std::shared_ptr<AtlasDesc> mAtlas;
};

// The manifest attributes are the graphics library's image record; this adds the id,
// group and path, the image and its atlas placement.
struct ResourceManager::ImageRes : BaseRes, Engine::ImageRes {
    ImageRes() : BaseRes(ResourceKind::Image) {}
    void ReleasePayload(PayloadBin& bin) override {
        if (mImage) bin.objects.push_back(std::move(mImage));
        mImage.reset();
        mAtlas.reset();
    }

    std::shared_ptr<Image> mImage;
    std::shared_ptr<AtlasInfo> mAtlas;
};

struct ResourceManager::SoundRes : BaseRes {
    SoundRes() : BaseRes(ResourceKind::Sound) {}
    void ReleasePayload(PayloadBin& bin) override {
        const int32_t id = mSoundId.exchange(-1);
        if (id >= 0) bin.sounds.push_back(id);
    }

    // The sound manager's slot; -1 while not loaded.
    std::atomic<int32_t> mSoundId{-1};
};

struct ResourceManager::FontRes : BaseRes {
    FontRes() : BaseRes(ResourceKind::Font) {}
    void ReleasePayload(PayloadBin& bin) override {
        if (mFont) bin.objects.push_back(std::move(mFont));
        mFont.reset();
    }

    std::shared_ptr<SimpleFont> mFont;
    float mCorScaleX = 1.0f;
    float mCorScaleY = 1.0f;
    bool mUpper = false;
    bool mFiltering = false;
    bool mCorrectCharWidths = false;
};

// The prototype stays until the record goes; copies are handed out.
struct ResourceManager::ParticleRes : BaseRes {
    ParticleRes() : BaseRes(ResourceKind::Particle) {}

    std::shared_ptr<Particles::ParticleSystem> mPrototype;
};

}  // namespace Engine
