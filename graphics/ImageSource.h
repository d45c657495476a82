#pragma once
// Where fonts fetch their glyph images: the resource manager's image lookup.
#include <memory>
#include <string>

namespace Engine {

class Image;

class ImageSource {
public:
    virtual ~ImageSource() = default;
    // The image of that id, loaded on first use (and again when its texture
    // is no longer current) with `loadFlag`; empty when it cannot be loaded.
    virtual std::shared_ptr<Image> GetImage(const std::string& id, int loadFlag) = 0;
};

}  // namespace Engine
