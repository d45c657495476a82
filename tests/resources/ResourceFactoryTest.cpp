// The locator's maker of the resource manager: the fonts' image source it
// installs follows the manager without keeping it alive.
#include <memory>

#include "ResourceTestSupport.h"
#include "app/IResourceManager.h"
#include "graphics/FontServices.h"
#include "resources/ResourceManagerFactory.h"

namespace ResourceTest {
namespace {

TEST(ResourceFactoryTest, FontsFetchImagesFromTheManagerOnlyWhileItLives) {
    const Engine::FontServices saved = Engine::FontServices::Current();
    std::shared_ptr<Engine::IResourceManager> manager = Engine::CreateResourceManager();
    ASSERT_NE(std::dynamic_pointer_cast<Engine::ResourceManager>(manager), nullptr);
    const std::shared_ptr<Engine::ImageSource> images = Engine::FontServices::Current().images;
    ASSERT_NE(images, nullptr);
    // No renderer: the image is declared but cannot be made.
    EXPECT_EQ(images->GetImage("fonts/_glyphs.png", 1), nullptr);
    auto* resources = dynamic_cast<Engine::ResourceManager*>(manager.get());
    EXPECT_TRUE(resources->HasImage("fonts/_glyphs"));
    // No locator, so no sound manager: sounds stay unloaded, silently.
    EXPECT_EQ(manager->GetSoundId("sfx/click"), -1);
    EXPECT_FALSE(manager->IsLoadFailed());

    std::weak_ptr<Engine::IResourceManager> gone = manager;
    manager.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(images->GetImage("fonts/_glyphs.png", 1), nullptr);
    Engine::FontServices::Install(saved);
}

}  // namespace
}  // namespace ResourceTest
