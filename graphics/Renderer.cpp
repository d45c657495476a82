#include "graphics/Renderer.h"

#include "graphics/Image.h"

namespace Engine {

Renderer::~Renderer() = default;

std::shared_ptr<Image> Renderer::CreateHiddenImage() {
    // Should setting the flags throw, the shared pointer releases the image.
    std::shared_ptr<Image> image = CreateImage();
    if (image) {
        image->SetTextureCurrent(1);
        image->SetHidden(1);
    }
    return image;
}

}  // namespace Engine
