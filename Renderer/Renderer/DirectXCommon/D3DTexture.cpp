/*
 * Fills the waiting pixel buffer shared by both Direct3D texture classes, by decoding a file and
 * uploading it at once or by taking over a caller's buffer. The size test runs before the device
 * lock, then the old buffer and device texture are both dropped.
 */
#include "Renderer/Renderer/DirectXCommon/D3DTexture.h"

#include "graphics/ImagePixels.h"
#include "graphics/RendererLock.h"

namespace Engine {

D3DTexture::~D3DTexture() = default;

bool D3DTexture::LoadDecodedFile(const std::string& path, int width, int height) {
    if (!CheckSize(width, height)) return false;
    RendererLock lock;
    mPixels.reset();
    DiscardDeviceTexture();
    int decodedWidth = 0, decodedHeight = 0;
    std::unique_ptr<uint32_t[]> pixels;
    // A file that does not decode leaves the texture empty, since its old contents are already
    // gone; the size test checked the requested size, while the decoded size is what gets stored.
    if (!LoadImagePixels(path, pixels, decodedWidth, decodedHeight, false)) return false;
    mPixels = std::move(pixels);
    mWidth = decodedWidth;
    mHeight = decodedHeight;
    mByteSize = decodedWidth * decodedHeight * 4;
    mPixelFormat = 0;
    return Upload();
}

bool D3DTexture::AdoptPixels(std::unique_ptr<uint32_t[]>& pixels, int width, int height) {
    if (!CheckSize(width, height)) return false;
    RendererLock lock;
    mPixels.reset();
    DiscardDeviceTexture();
    mPixels = std::move(pixels);
    mWidth = width;
    mHeight = height;
    return true;
}

}  // namespace Engine
