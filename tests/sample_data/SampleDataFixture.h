#pragma once
// The built sample data as the program reads it: "game.ini" loose, everything
// else from the built "Game.pak" through the real manifest, text-table, music
// and scene readers, with images decoded on the software Direct3D 9 device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/System.h"
#include "foundation/PakInterface.h"
#include "foundation/PropertiesParser.h"
#include "graphics/FontServices.h"
#include "graphics/Graphics.h"
#include "renderer_dx9/RendererFixture.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceManagerFactory.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace SampleData {

inline const std::string kDataDir = GAME_DATA_DIR;

// The device: large enough to draw a figure of the levels with its cart.
constexpr int kDeviceWidth = 256;
constexpr int kDeviceHeight = 192;

// The manifests in the order the application reads them.
inline const char* const kManifests[] = {
    "properties/ResourceManifest.xml",
    "properties/ResourceManifest_fonts.xml",
    "properties/ResourceManifest_platform_images.xml",
};

// A service locator holding only the resource manager, as the music
// interface and the fonts find it at run time.
class DataLocator : public Engine::System {
public:
    DataLocator() : mPrevious(System::GetInstance()) { System::SetInstance(this); }
    ~DataLocator() override { System::SetInstance(mPrevious); }
    void CreatePlatformServices() override {}
    void Use(const std::shared_ptr<Engine::ResourceManager>& manager) {
        mResourceManager = manager;
    }

private:
    System* mPrevious;
};

// The colour the device is cleared to before a clip is drawn alone.
constexpr uint32_t kClear = 0xFF000000u;

// Pixel bounds on the device, inclusive; empty until a pixel is added.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    bool Holds(const Box& other) const {
        return !other.Empty() && other.left >= left && other.right <= right && other.top >= top &&
               other.bottom <= bottom;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.left << ", " << box.top << ") - (" << box.right << ", "
               << box.bottom << ")";
}

// The bounds of the pixels that differ between two drawings, and how many.
inline Box Changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                   int* count = nullptr) {
    Box box;
    int changed = 0;
    for (int y = 0; y < kDeviceHeight; ++y)
        for (int x = 0; x < kDeviceWidth; ++x)
            if (before[size_t(y) * kDeviceWidth + x] != after[size_t(y) * kDeviceWidth + x]) {
                box.Add(x, y);
                ++changed;
            }
    if (count) *count = changed;
    return box;
}

class TextTable : public Engine::ITextSink {
public:
    void StoreText(const std::string& id, const std::wstring& text) override { texts[id] = text; }
    std::map<std::string, std::wstring> texts;
};

class SampleDataTest : public D3D9RendererTest::RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        MakeRenderer(kDeviceWidth, kDeviceHeight);
        ASSERT_TRUE(pak_.AddPakFile(kDataDir + "/Game.pak", "")) << "build the game_data target";
        manager_ = std::make_shared<Engine::ResourceManager>();
        locator_.Use(manager_);
        previousFonts_ = Engine::FontServices::Current();
        Engine::InstallFontImageSource(manager_);
    }

    void TearDown() override {
        Engine::FontServices::Install(previousFonts_);
        locator_.Use(nullptr);
        manager_.reset();  // images go before the device
        RendererFixture::TearDown();
    }

    void ParseManifests() {
        for (const char* manifest : kManifests)
            ASSERT_TRUE(manager_->ParseManifest(manifest))
                << manifest << ": " << manager_->GetLastError();
    }

    // The device's pixels after the clip alone is drawn on the cleared
    // device, its world position moved by (dx, dy).
    std::vector<uint32_t> DrawAlone(const std::shared_ptr<Engine::Clip>& clip, float dx,
                                    float dy) {
        renderer_->SetClearColor(kClear);
        EXPECT_TRUE(renderer_->BeginFrame());
        Engine::Graphics graphics;
        graphics.SetClipRectangle(0.0f, 0.0f, float(kDeviceWidth), float(kDeviceHeight));
        clip->DrawAt(graphics, dx, dy);
        EXPECT_TRUE(renderer_->EndFrame());
        const SoftD3D::PixelView view = BackBuffer();
        std::vector<uint32_t> pixels;
        pixels.reserve(size_t(kDeviceWidth) * kDeviceHeight);
        for (int y = 0; y < kDeviceHeight; ++y)
            for (int x = 0; x < kDeviceWidth; ++x) pixels.push_back(view.At(UINT(x), UINT(y)));
        return pixels;
    }

    std::shared_ptr<Engine::Scene> LoadScene(const std::string& path) {
        std::shared_ptr<Engine::Scene> scene = Engine::Scene::Create();
        EXPECT_TRUE(scene->Load(path)) << path;
        return scene;
    }

    Engine::PakInterface pak_;
    Engine::FontServices previousFonts_;
    DataLocator locator_;
    std::shared_ptr<Engine::ResourceManager> manager_;
};

}  // namespace SampleData
