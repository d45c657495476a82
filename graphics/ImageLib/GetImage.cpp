/*
 * Loads an image by trying the TGA, JPEG, PNG and GIF readers, in that order, on the path with
 * each extension the path allows. ImageCandidatePaths lists the same paths GetImage would try.
 */
#include <cctype>

#include "graphics/ImageLib/ImageLib.h"

namespace ImageLib {

namespace {

using Reader = std::unique_ptr<Image> (*)(const std::string&, PixelTarget*);

struct Decoder {
    const char* extension;
    Reader read;
};

constexpr Decoder kDecoders[] = {
    {".tga", ReadTgaInto},
    {".jpg", ReadJpegInto},
    {".png", ReadPngInto},
    {".gif", ReadGifInto},
};

// Case-insensitive and whole-string: ".PNG" matches ".png", but ".pn" does not.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && !b[i];
}

// Splits off the extension only when its dot lies in the file name itself,
// not in a folder name.
void SplitExtension(const std::string& path, std::string& base, std::string& extension) {
    // In "data.v2/logo" the dot comes before the last slash, so the whole path is the base and
    // every decoder is tried.
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        base = path.substr(0, dot);
        extension = path.substr(dot);
    } else {
        base = path;
        extension.clear();
    }
}

}  // namespace

// With no extension, gives all four paths in table order. A known extension in any case gives one
// path with the table's lower-case spelling ("a/Logo.PNG" becomes "a/Logo.png"), and an unknown
// extension gives none.
std::vector<std::string> ImageCandidatePaths(const std::string& path) {
    std::string base;
    std::string extension;
    SplitExtension(path, base, extension);
    std::vector<std::string> paths;
    for (const Decoder& decoder : kDecoders) {
        if (extension.empty() || EqualsIgnoringCase(extension, decoder.extension))
            paths.push_back(base + decoder.extension);
    }
    return paths;
}

// The second argument is not read. The first reader that returns an image wins; the result is null
// when none does or the extension is unknown.
std::unique_ptr<Image> GetImage(const std::string& path, int /*flag*/, PixelTarget* target) {
    std::string base;
    std::string extension;
    SplitExtension(path, base, extension);
    for (const Decoder& decoder : kDecoders) {
        if (!extension.empty() && !EqualsIgnoringCase(extension, decoder.extension)) continue;
        if (std::unique_ptr<Image> image = decoder.read(base + decoder.extension, target))
            return image;
    }
    return nullptr;
}

}  // namespace ImageLib
