/*
 * SetUp builds a 256 x 192 renderer, a real resource manager with the font image source installed,
 * and a locator that makes that manager current. It then writes every resource, parses the
 * manifest and loads the whole "Scene" group before any test runs. LoadRoot wraps the caller's
 * elements in a scene document, writes it to the folder and loads it, attaching the shared
 * particle manager unless a test turns that off. TearDown frees the scene, locator and manager
 * before the renderer fixture shuts down. The colour constants are the pixels written, so tests
 * can compare drawn pixels with them.
 */
#pragma once
// Scene files with content elements, loaded with the real resource manager
// on a Direct3D 9 renderer drawing into memory. Every resource is generated
// into a private folder: a 200 x 50 strip of two 100-pixel cells (red, then
// green), a border and a corner image, a bitmap font and a particle
// description, declared in one manifest group that is loaded up front.
#include <memory>
#include <string>
#include <vector>

#include "ContentTestSupport.h"
#include "graphics/FontTestSupport.h"
#include "renderer_dx9/RendererFixture.h"
#include "resources/ParticleTestSupport.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceManagerFactory.h"
#include "resources/ResourceTestSupport.h"
#include "resources/particles/ParticleManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/TempFolder.h"

namespace SceneContentTest {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBorder = 0xFF0000FFu;
constexpr uint32_t kCorner = 0xFFFFFF00u;

class ContentSceneFixture : public D3D9RendererTest::RendererFixture {
protected:
    // Each ASSERT ends SetUp on failure and reports the manager's last error. A failed parse stops
    // SetUp before the group is loaded.
    void SetUp() override {
        RendererFixture::SetUp();
        MakeRenderer(256, 192);
        manager = std::make_shared<Engine::ResourceManager>();
        Engine::InstallFontImageSource(manager);
        mLocator = std::make_unique<Engine::Testing::ResourceLocator>(manager);
        WriteResources();
        ASSERT_TRUE(manager->ParseManifest(mFolder.Write("manifest.xml", Manifest())))
            << manager->GetLastError();
        manager->StartLoadGroup("Scene");
        // The empty loop keeps calling LoadNextResource until it returns false, loading the whole
        // group before the failure check.
        while (manager->LoadNextResource()) {
        }
        ASSERT_FALSE(manager->IsLoadFailed()) << manager->GetLastError();
    }
    void TearDown() override {
        // Released scene first, while the manager and renderer still exist. Resetting the locator
        // puts back the system instance that was current before it.
        scene.reset();
        mLocator.reset();
        manager.reset();
        RendererFixture::TearDown();
    }

    // Loads "<scene><root>" + elements + "</root></scene>"; `loaded`
    // receives the result.
    std::shared_ptr<Engine::Clip> LoadRoot(const std::string& elements, bool* loaded = nullptr) {
        scene = Engine::Scene::Create();
        // Tests set withParticleManager to false before calling to load a scene with no particle
        // manager.
        if (withParticleManager) scene->SetParticleManager(particleManager);
        const bool result =
            scene->Load(mFolder.Write("scene.xml", "<scene><root>" + elements + "</root></scene>"));
        if (loaded) *loaded = result;
        // This passes when the load succeeded or when the caller asked for the result through
        // `loaded`. A test expecting failure therefore passes a pointer and checks the result
        // itself.
        EXPECT_TRUE(loaded || result) << elements << ": " << scene->GetLastError();
        return scene->GetRootClip();
    }

    std::shared_ptr<Engine::ResourceManager> manager;
    std::shared_ptr<Engine::Scene> scene;
    std::shared_ptr<Particles::ParticleManager> particleManager =
        std::make_shared<Particles::ParticleManager>();
    bool withParticleManager = true;

private:
    std::string Picture(const std::string& name, int width, int height,
                        const std::vector<uint32_t>& pixels) {
        const std::string path = mFolder.File(name);
        mFolder.Touch(name);
        ResourceTest::WriteTga(path, width, height, pixels);
        return path;
    }

    void WriteResources() {
        std::vector<uint32_t> strip(200 * 50);
        // Pixel i lies in column i % 200, so columns 0 to 99 are red and 100 to 199 green. With
        // cols="2" in the manifest these become the two cells.
        for (size_t i = 0; i < strip.size(); ++i) strip[i] = (i % 200) < 100 ? kRed : kGreen;
        Picture("gfx/strip.tga", 200, 50, strip);
        Picture("gfx/border.tga", 8, 8, ResourceTest::Solid(8, 8, kBorder));
        Picture("gfx/corner.tga", 4, 4, ResourceTest::Solid(4, 4, kCorner));
        Picture("font/_glyphs.tga", 64, 16, ResourceTest::Solid(64, 16, 0xFFFFFFFFu));
        Engine::Testing::DescriptorLayout font;
        font.image = "glyphs.tga";
        // Every character in "HELOabc " gets the same glyph record.
        for (wchar_t c : std::wstring(L"HELOabc "))
            font.glyphs.push_back({c, 8, 0, 0, 6, 10, 0, -10});
        mFolder.Write("font/test.txt", Engine::Testing::Descriptor(font));
        std::string particle;
        Particles::WriteParticleInfoXml(ParticleTest::FixedInfo(), particle);
        mFolder.Write("fx/effect.xml", particle);
    }

    // Images are listed by path without extension. All five entries sit in the single "Scene"
    // group that SetUp loads.
    std::string Manifest() const {
        return "<ResourceManifest><Resources id=\"Scene\">"
               "<Image id=\"IMAGE_STRIP\" path=\"" +
               mFolder.File("gfx/strip") +
               "\" cols=\"2\"/>"
               "<Image id=\"IMAGE_BORDER\" path=\"" +
               mFolder.File("gfx/border") +
               "\"/>"
               "<Image id=\"IMAGE_CORNER\" path=\"" +
               mFolder.File("gfx/corner") +
               "\"/>"
               "<Font id=\"FONT_TEST\" path=\"" +
               mFolder.File("font/test.txt") +
               "\"/>"
               "<Particle id=\"PARTICLE_FX\" path=\"" +
               mFolder.File("fx/effect.xml") +
               "\"/>"
               "</Resources></ResourceManifest>";
    }

    // Owns the generated files; every path in the manifest and the scene comes from it.
    TestSupport::TempFolder mFolder;
    std::unique_ptr<Engine::Testing::ResourceLocator> mLocator;
};

}  // namespace SceneContentTest
