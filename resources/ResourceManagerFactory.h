#pragma once
// The service locator's maker of the resource manager: the executable puts
// CreateResourceManager into ServiceFactories::createResourceManager, as it
// does with the renderer devices.
#include <memory>

namespace Engine {

class IResourceManager;
class ResourceManager;

// A manager that loads sounds into the locator's sound manager and serves
// the fonts' glyph images.
std::shared_ptr<IResourceManager> CreateResourceManager();

// Makes the manager the image source of bitmap fonts, without keeping it
// alive: once it is gone, fonts get no images.
void InstallFontImageSource(const std::shared_ptr<ResourceManager>& manager);

}  // namespace Engine
