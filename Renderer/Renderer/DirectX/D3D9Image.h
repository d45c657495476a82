#pragma once
// The Direct3D 9 image: loading from files (a red and blue checkerboard when
// the file is missing), render-target images, pixels set by the caller, and
// atlas images written into their rectangle of the shared texture.
#include "Renderer/Renderer/DirectX/D3DImage.h"

namespace Engine {

class D3D9Texture;

class D3D9Image : public D3DImage {
public:
    // Sets up `stage` for this image's texture; the caller binds the texture
    // itself through SetMaterial.
    bool ApplyToStage(int stage) override;
    // False when the files do not decode; the image then holds a 32 x 32
    // checkerboard (an atlas image keeps its rectangle untouched instead).
    bool LoadFromFile(const std::string& colorPath, const std::string& alphaPath) override;
    // A render-target image of w x h on a power-of-two texture.
    bool Create(int width, int height) override;
    // False when the texture could not be made or written.
    bool SetPixels(int width, int height, const uint32_t* pixels) override;
    bool ReadPixels(int x, int y, int width, int height, uint32_t* buffer) override;
    bool BeginRenderTarget() override;
    bool EndRenderTarget() override;

    // 32 x 32 ARGB pixels: opaque red where row + column is even, opaque blue
    // where it is odd.
    static std::unique_ptr<uint32_t[]> MakeCheckerboard();

private:
    D3D9Texture* Texture() const;
};

}  // namespace Engine
