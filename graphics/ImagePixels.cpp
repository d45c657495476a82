/*
 * Decodes image files through ImageLib into 32-bit pixel arrays or into a caller's pixel target,
 * and merges a separate grey file into the alpha byte. DecodeImageFile is the shared front end: it
 * declines two extensions, strips the extension so the library picks among its own, and retries
 * briefly while a ".jpg" opens but does not decode. LoadImagePixels takes the decoded bits and can
 * swap red and blue. The two alpha loaders build on these two functions and put the first memory
 * byte of each grey pixel into the top byte of the matching colour pixel.
 */
#include "graphics/ImagePixels.h"

#include "foundation/OSFunctions.h"
#include "foundation/PakFunctions.h"
#include "graphics/ImageLib/ImageLib.h"

namespace Engine {

namespace {

// A ".jpg" that opens but does not decode may still be being written; it is
// given this many more tries, 1 ms apart.
constexpr int kJpegRetries = 3;

// Only checks that the file is there; the handle is closed at once.
bool FileOpens(const std::string& path) {
    PakFileHandle* file = PakFOpen(path.c_str(), "rb");
    if (file == nullptr) return false;
    PakFClose(file);
    return true;
}

// Widening each side before multiplying keeps 65536 x 65536 (2^32) from overflowing int.
size_t PixelCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

// Memory byte 0 of a pixel: blue, or red when swapped.
uint32_t FirstByte(uint32_t pixel) {
    // In a grey pixel red, green and blue are equal, so this byte is the grey level however red
    // and blue lie.
    return pixel & 0xFFu;
}

// What LoadImagePixels decodes, into the target's rows when there is one.
std::unique_ptr<ImageLib::Image> DecodeImageFile(const std::string& path,
                                                 ImageLib::PixelTarget* target) {
    // The extension keeps its dot; a path with no dot is compared whole, so it is declined only if
    // it is exactly ".bmp" or ".dds".
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? path : path.substr(dot);
    if (extension == ".bmp" || extension == ".dds") return nullptr;

    // The decoders try their own extensions on the bare name.
    const size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a directory, so "data.v1/pic" keeps its whole path as
    // the base.
    const bool dotInName = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = dotInName ? path.substr(0, dot) : path;
    std::unique_ptr<ImageLib::Image> image = ImageLib::GetImage(base, 0, target);
    // When no ".jpg" opens there is no retry and no sleep; otherwise at most three more decodes
    // follow, one per 1 ms pause.
    for (int retry = 0; !image && retry < kJpegRetries && FileOpens(base + ".jpg"); ++retry) {
        SleepMs(1);
        image = ImageLib::GetImage(base, 0, target);
    }
    return image;
}

}  // namespace

bool LoadImagePixels(const std::string& path, std::unique_ptr<uint32_t[]>& pixels, int& width,
                     int& height, bool swapRedBlue) {
    std::unique_ptr<ImageLib::Image> image = DecodeImageFile(path, nullptr);
    // On failure the outputs are left as they were.
    if (!image || image->GetBits() == nullptr) return false;

    const int w = image->GetWidth();
    const int h = image->GetHeight();
    // The pixel buffer leaves the image here; the image itself is dropped at return.
    std::unique_ptr<uint32_t[]> bits = image->TakeBits();
    if (swapRedBlue) {
        for (size_t i = 0, n = PixelCount(w, h); i < n; ++i) {
            const uint32_t p = bits[i];
            // Example: 0x11223344 becomes 0x11003300 | 0x22 | 0x440000 = 0x11443322, so alpha and
            // green stay put.
            bits[i] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        }
    }
    // The outputs are written only once everything has succeeded.
    pixels = std::move(bits);
    width = w;
    height = h;
    return true;
}

std::unique_ptr<uint32_t[]> LoadImageWithAlpha(const std::string& colorPath,
                                               const std::string& alphaPath, int& width,
                                               int& height, bool swapRedBlue) {
    std::unique_ptr<uint32_t[]> color;
    int colorWidth = 0;
    int colorHeight = 0;
    std::unique_ptr<uint32_t[]> alpha;
    int alphaWidth = 0;
    int alphaHeight = 0;
    if (!LoadImagePixels(colorPath, color, colorWidth, colorHeight, swapRedBlue)) {
        // The alpha file stands in for a missing colour file.
        if (alphaPath.empty() ||
            !LoadImagePixels(alphaPath, color, colorWidth, colorHeight, swapRedBlue))
            return nullptr;
        for (size_t i = 0, n = PixelCount(colorWidth, colorHeight); i < n; ++i)
            color[i] = (color[i] & 0x00FFFFFFu) | FirstByte(color[i]) << 24;
    } else if (!alphaPath.empty() &&
               LoadImagePixels(alphaPath, alpha, alphaWidth, alphaHeight, swapRedBlue) &&
               alphaWidth == colorWidth && alphaHeight == colorHeight) {
        // Both files were loaded with the same swap, so the grey read here matches the colour's
        // byte order.
        for (size_t i = 0, n = PixelCount(colorWidth, colorHeight); i < n; ++i)
            color[i] = (color[i] & 0x00FFFFFFu) | FirstByte(alpha[i]) << 24;
    }
    // When the alpha file fails or differs in size, the colour pixels are returned unchanged.
    width = colorWidth;
    height = colorHeight;
    return color;
}

bool LoadImageWithAlphaInto(const std::string& colorPath, const std::string& alphaPath,
                            ImageLib::PixelTarget& target, int& width, int& height) {
    // The pixels go straight into the target's rows, whose spacing may differ from the width, so
    // they are reached through Row(y).
    std::unique_ptr<ImageLib::Image> color = DecodeImageFile(colorPath, &target);
    if (!color) return false;
    const int w = color->GetWidth();
    const int h = color->GetHeight();
    std::unique_ptr<uint32_t[]> alpha;
    int alphaWidth = 0;
    int alphaHeight = 0;
    if (!alphaPath.empty() && LoadImagePixels(alphaPath, alpha, alphaWidth, alphaHeight, false) &&
        alphaWidth == w && alphaHeight == h) {
        for (int y = 0; y < h; ++y) {
            uint32_t* row = color->Row(y);
            // The alpha pixels are tightly packed, so row y starts w * y words into them.
            const uint32_t* grey = alpha.get() + PixelCount(w, y);
            for (int x = 0; x < w; ++x) row[x] = (row[x] & 0x00FFFFFFu) | FirstByte(grey[x]) << 24;
        }
    }
    width = w;
    height = h;
    return true;
}

}  // namespace Engine
