#pragma once
// The services above the graphics layer that bitmap fonts reach: the image
// source their glyph images come from (the resource manager) and the
// application's back-render-target flag. The service locator installs them
// at start-up and tests install fakes. Fonts load on the loader thread as
// well as the main thread, so the set is read under a lock.
#include <functional>
#include <memory>

#include "graphics/ImageSource.h"

namespace Engine {

struct FontServices {
    // Absent: no font can fetch its image, so none loads.
    std::shared_ptr<ImageSource> images;
    // Whether the application draws through a back render target. Absent:
    // taken as true (text is never forced onto the transformed path).
    std::function<bool()> usesBackRenderTarget;

    // A copy of the installed set.
    static FontServices Current();
    static void Install(FontServices services);
};

}  // namespace Engine
