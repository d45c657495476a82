#pragma once
// The built sample data as the program reads it: "game.ini" loose, everything
// else from the built "Game.pak" through the real manifest, text-table, music
// and scene readers, with images decoded on the software Direct3D 9 device.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/System.h"
#include "foundation/PakInterface.h"
#include "foundation/PropertiesParser.h"
#include "graphics/FontServices.h"
#include "renderer_dx9/RendererFixture.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceManagerFactory.h"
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
