#pragma once
// Image of the null renderer: an object without pixels that stays 1 x 1.
#include "graphics/Image.h"

namespace Engine {

class NullImage : public Image {
public:
    NullImage();

    void Release() override {}
    bool ApplyToStage(int) override { return true; }
    std::shared_ptr<ImageTexture> GetTexture() override { return nullptr; }
    // Accept and keep nothing: the size stays 1 x 1.
    bool LoadFromFile(const std::string&, const std::string&) override { return true; }
    bool Create(int, int) override { return true; }
    bool SetPixels(int, int, const uint32_t*) override { return true; }
    uint32_t* MapPixel(uint32_t* pixel) override { return pixel; }
};

}  // namespace Engine
