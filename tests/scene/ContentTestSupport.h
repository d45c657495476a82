#pragma once
// Stand-ins for the clip content tests: a resource manager that serves
// images by id, a locator that hands it out, a text table, a font with fixed
// metrics and images with a hit map or a repeating texture.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/IResourceManager.h"
#include "app/SoundManager.h"
#include "app/System.h"
#include "foundation/ITextTable.h"
#include "graphics/Font.h"
#include "graphics/ImageRes.h"
#include "graphics/SpyRenderers.h"

namespace Engine::Testing {

// A test image that can carry a hit map, repeat its texture and point at
// its own resource record.
class ContentImage : public TestImage {
public:
    ContentImage(int width, int height) { SetSize(width, height); }

    // `rows` of "0"/"1" characters, top row first.
    void SetHitMap(const std::vector<std::string>& rows) {
        mHitMapHeight = static_cast<int32_t>(rows.size());
        mHitMapWidth = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
        mHitMapBits.assign(static_cast<size_t>(mHitMapWidth * mHitMapHeight + 31) / 32, 0);
        for (int y = 0; y < mHitMapHeight; ++y)
            for (int x = 0; x < mHitMapWidth; ++x)
                if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '1') {
                    const int bit = x + y * mHitMapWidth;
                    mHitMapBits[static_cast<size_t>(bit / 32)] |= 1u << (bit % 32);
                }
        mHasHitMap = 1;
    }
    void SetWrapped(bool wrapped) { mWrap = wrapped ? 1 : 0; }

    // A strip of cols x rows cells; `delay` per frame in the animation
    // table's units, with the given animation type.
    void MakeStrip(int cols, int rows, int type = ImageAnimInfo::kNone, int delay = 0) {
        record.mCols = cols;
        record.mRows = rows;
        record.mCelWidth = GetScaledWidth() / static_cast<float>(cols);
        record.mCelHeight = GetScaledHeight() / static_cast<float>(rows);
        record.mAnim.mType = type;
        record.mAnim.mFrameDelay = delay;
        record.mAnim.Compute(cols * rows, 0, 0, 0);
        SetResourceRecord(&record);
    }

    ImageRes record;
};

// Serves the images of `images` by id; ids it does not hold give nothing.
class ImageResources : public IResourceManager {
public:
    std::map<std::string, std::shared_ptr<Image>> images;
    std::vector<std::string> asked;

    std::shared_ptr<Image> GetImage(const std::string& id, int) override {
        asked.push_back(id);
        const auto found = images.find(id);
        return found == images.end() ? nullptr : found->second;
    }
    Image* GetImagePtr(const std::string& id) override { return GetImage(id, 0).get(); }
    std::shared_ptr<ResourceGroup> GetGroupByName(const std::string&) override { return nullptr; }
    bool LoadAtlases(const std::string&) override { return false; }
    void StartResourceLoader() override {}
    Font* GetDefaultFont() override { return nullptr; }
    bool ParseManifest(const std::string&) override { return false; }
    void SetImagePathPrefix(const std::string&) override {}
    void SetAtlasPathPrefix(const std::string&) override {}
    void LoadGroupNow(const std::shared_ptr<ResourceGroup>&) override {}
    void StartLoadGroup(const std::string&) override {}
    bool LoadNextResource() override { return false; }
    bool IsLoadFailed() override { return false; }
    int GetSoundId(const std::string&) override { return -1; }
    std::shared_ptr<Particles::ParticleSystem> CreateParticleSystem(const std::string&) override {
        return nullptr;
    }
};

// A locator that hands out one resource manager (and a sound manager when
// given one), current for its scope.
class ResourceLocator : public System {
public:
    explicit ResourceLocator(std::shared_ptr<IResourceManager> resources,
                             std::shared_ptr<SoundManager> sounds = nullptr)
        : mPrevious(System::GetInstance()) {
        mResourceManager = std::move(resources);
        mSoundManager = std::move(sounds);
        System::SetInstance(this);
    }
    ~ResourceLocator() override { System::SetInstance(mPrevious); }
    void CreatePlatformServices() override {}

private:
    System* mPrevious;
};

// The application's text table, current for its scope.
class TextTable : public ITextTable {
public:
    explicit TextTable(std::map<std::string, std::wstring> texts) : mTexts(std::move(texts)) {
        SetTextTable(this);
    }
    ~TextTable() { SetTextTable(nullptr); }
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    bool TryGetText(const std::string& id, std::wstring& text) override {
        const auto found = mTexts.find(id);
        if (found == mTexts.end()) return false;
        text = found->second;
        return true;
    }

private:
    std::map<std::string, std::wstring> mTexts;
};

// Every character is 10 wide; ascent 8, lines 20 apart. RenderText logs
// "x,y,text" (-0 shown as 0).
class GridFont : public Font {
public:
    explicit GridFont(std::vector<std::string>* log = nullptr) : mLog(log) {
        mAscent = 8;
        mHeight = 20;
    }
    float MeasureChar(wchar_t) override { return 10.0f; }
    float MeasureText(const std::wstring& text) override {
        return 10.0f * static_cast<float>(text.size());
    }
    void RenderText(Graphics&, float x, float y, const Transform2D&, std::wstring& text,
                    const Color&) override {
        if (mLog != nullptr)
            mLog->push_back(Arg(x + 0.0f) + "," + Arg(y + 0.0f) + "," +
                            std::string(text.begin(), text.end()));
    }

private:
    std::vector<std::string>* mLog;
};

}  // namespace Engine::Testing
