#pragma once
// Images of real sizes for game tests: a Direct3D 9 renderer on the
// software device (drawing into memory), current while it lives, and a
// resource manager holding solid white images and a bitmap font
// ("FONT_DEFAULT") written to a temporary folder and served through the
// test's pak layer. Needs the renderer_dx9 and d3d9 libraries linked.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzPakInterface.h"
#include "graphics/FontTestSupport.h"
#include "renderer_dx9/RendererFixture.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceManagerFactory.h"
#include "resources/ResourceTestSupport.h"
#include "support/TempFolder.h"

namespace GameTest {

class SoftwareImages {
public:
    struct Image {
        const char* id;
        int width;
        int height;
    };

    // The device and the group "Images" of these images and a font of these
    // glyphs; failures are test failures.
    SoftwareImages(FuzzSupport::FuzzPakInterface& pak, const std::vector<Image>& images,
                   const std::wstring& glyphs)
        : mPak(pak) {
        SoftD3D::ResetHooks();
        Engine::RegisterDirect3D9Module();
        Engine::SetGameSize(1024, 768);
        renderer = std::dynamic_pointer_cast<Engine::D3D9Renderer>(Engine::CreateD3D9Renderer());
        EXPECT_NE(renderer, nullptr);
        if (!renderer) return;
        Engine::SetCurrentRenderer(renderer);
        Engine::OsWinData window(D3D9RendererTest::FakeWindow());
        EXPECT_TRUE(renderer->CreateDevice(&window, 64, 64));
        Load(images, glyphs);
    }

    ~SoftwareImages() {
        resources.reset();
        if (renderer) renderer->DestroyDevice();
        Engine::SetCurrentRenderer(nullptr);
        renderer.reset();
        Engine::FreeDirect3DLibrary();
        SoftD3D::ResetHooks();
    }

    SoftwareImages(const SoftwareImages&) = delete;
    SoftwareImages& operator=(const SoftwareImages&) = delete;

    std::shared_ptr<Engine::D3D9Renderer> renderer;
    std::shared_ptr<Engine::ResourceManager> resources;

private:
    void Load(const std::vector<Image>& images, const std::wstring& glyphs) {
        resources = std::make_shared<Engine::ResourceManager>();
        Engine::InstallFontImageSource(resources);
        std::string manifest = "<ResourceManifest><Resources id=\"Images\">";
        for (const Image& image : images) {
            const std::string name = std::string("gfx/") + image.id;
            mFolder.Touch(name + ".tga");
            ResourceTest::WriteTga(mFolder.File(name + ".tga"), image.width, image.height,
                                   ResourceTest::Solid(image.width, image.height, 0xFFFFFFFFu));
            Serve(name + ".tga");
            manifest += std::string("<Image id=\"") + image.id + "\" path=\"" + mFolder.File(name) +
                        "\"/>";
        }
        mFolder.Touch("font/_glyphs.tga");
        ResourceTest::WriteTga(mFolder.File("font/_glyphs.tga"), 64, 16,
                               ResourceTest::Solid(64, 16, 0xFFFFFFFFu));
        Serve("font/_glyphs.tga");
        Engine::Testing::DescriptorLayout font;
        font.image = "glyphs.tga";
        for (const wchar_t c : glyphs) font.glyphs.push_back({c, 8, 0, 0, 6, 10, 0, -10});
        mFolder.Write("font/test.txt", Engine::Testing::Descriptor(font));
        Serve("font/test.txt");
        manifest += "<Font id=\"FONT_DEFAULT\" path=\"" + mFolder.File("font/test.txt") + "\"/>";
        manifest += "</Resources></ResourceManifest>";
        mFolder.Write("manifest.xml", manifest);
        Serve("manifest.xml");
        EXPECT_TRUE(resources->ParseManifest(mFolder.File("manifest.xml")))
            << resources->GetLastError();
        resources->StartLoadGroup("Images");
        while (resources->LoadNextResource()) {
        }
        EXPECT_FALSE(resources->IsLoadFailed()) << resources->GetLastError();
    }

    // The test's pak layer serves only the files it was given.
    void Serve(const std::string& name) {
        std::ifstream in(mFolder.File(name), std::ios::binary);
        mPak.AddFile(mFolder.File(name), std::string(std::istreambuf_iterator<char>(in),
                                                     std::istreambuf_iterator<char>()));
    }

    FuzzSupport::FuzzPakInterface& mPak;
    TestSupport::TempFolder mFolder;
};

}  // namespace GameTest
