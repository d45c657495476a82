/*
 * Builds the resource manager that the service locator hands out. CreateResourceManager gives it a
 * sound-manager source that asks System each time it is used. It also installs the manager as the
 * fonts' image source through an adapter that holds only a weak pointer. The adapter locks the
 * pointer on each request, so fonts never keep the manager alive and get null once it has been
 * released.
 */
#include "resources/ResourceManagerFactory.h"

#include "app/SoundManager.h"
#include "app/System.h"
#include "graphics/FontServices.h"
#include "resources/ResourceManager.h"

namespace Engine {

namespace {

class WeakImageSource : public ImageSource {
public:
    explicit WeakImageSource(std::weak_ptr<ResourceManager> manager)
        : mManager(std::move(manager)) {}
    std::shared_ptr<Image> GetImage(const std::string& id, int loadFlag) override {
        const std::shared_ptr<ResourceManager> manager = mManager.lock();
        // The lock succeeds only while some owner still holds the manager; after that every glyph
        // image request yields null.
        return manager ? manager->GetImage(id, loadFlag) : nullptr;
    }

private:
    std::weak_ptr<ResourceManager> mManager;
};

}  // namespace

void InstallFontImageSource(const std::shared_ptr<ResourceManager>& manager) {
    // Starts from the installed services so that only the image source is replaced and the other
    // members stay as they were.
    FontServices services = FontServices::Current();
    services.images = std::make_shared<WeakImageSource>(manager);
    FontServices::Install(std::move(services));
}

std::shared_ptr<IResourceManager> CreateResourceManager() {
    auto manager = std::make_shared<ResourceManager>();
    // The locator's sound manager, asked for at each use: it is made before
    // this manager and released after it.
    manager->SetSoundManagerSource(
        [] { return System::GetSoundManager(); });
    InstallFontImageSource(manager);
    return manager;
}

}  // namespace Engine
