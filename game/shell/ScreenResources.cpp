/*
 * Looks images and fonts up through the system resource manager, cast to its concrete type where
 * the declared-name check or font access needs it.
 */
#include "game/shell/ScreenResources.h"

#include "app/System.h"
#include "graphics/SimpleFont.h"
#include "resources/ResourceManager.h"

namespace {

std::shared_ptr<Engine::ResourceManager> Manager() {
    return std::dynamic_pointer_cast<Engine::ResourceManager>(Engine::System::GetResourceManager());
}

}  // namespace

Engine::Image* FindKnownImage(const std::string& name) {
    if (name.empty()) return nullptr;
    const std::shared_ptr<Engine::IResourceManager> resources = Engine::System::GetResourceManager();
    if (!resources) return nullptr;
    // Asking the manager for an undeclared name would declare it.
    const std::shared_ptr<Engine::ResourceManager> manager = Manager();
    // When the manager is not the concrete type, the check is skipped and the image is asked for
    // directly.
    if (manager && manager->FindImageRes(name) == nullptr) return nullptr;
    return resources->GetImagePtr(name);
}

Engine::Font* FindFont(const std::string& id) {
    const std::shared_ptr<Engine::ResourceManager> manager = Manager();
    return manager ? manager->GetFont(id) : nullptr;
}
