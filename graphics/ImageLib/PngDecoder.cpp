// PNG through libpng. libpng reports errors by longjmp, so the functions
// that call into it hold no objects with destructors; the caller owns every
// resource and releases it whichever way they return.
#include <png.h>

#include <csetjmp>
#include <cstdint>

#include "graphics/ImageLib/ImageLib.h"
#include "graphics/ImageLib/PakFileReader.h"

namespace ImageLib {

namespace {

void ReadThroughPak(png_structp png, png_bytep data, size_t length) {
    auto* file = static_cast<PakFileReader*>(png_get_io_ptr(png));
    if (!file->Read(data, length)) png_error(png, "Read Error");
}

class PngReadStructs {
public:
    explicit PngReadStructs(PakFileReader& file) {
        // The version the headers were built with: libpng refuses any other.
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (!png) return;
        info = png_create_info_struct(png);
        png_set_read_fn(png, &file, ReadThroughPak);
    }
    ~PngReadStructs() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    PngReadStructs(const PngReadStructs&) = delete;
    PngReadStructs& operator=(const PngReadStructs&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

struct PngLayout {
    png_uint_32 width;
    png_uint_32 height;
    size_t rowBytes;
    int passes;
};

// Reads the header and asks for B, G, R, A bytes at 8 bits per channel,
// rows de-interlaced.
bool ReadHeader(png_structp png, png_infop info, PngLayout* layout) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &layout->width, &layout->height, &bitDepth, &colourType, nullptr,
                 nullptr, nullptr);
    png_set_expand(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    layout->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    layout->rowBytes = png_get_rowbytes(png, info);
    return true;
}

// Interlaced files come in several passes over every row; libpng merges
// each pass into what the row already holds.
bool ReadRows(png_structp png, Image* image, const PngLayout* layout) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < layout->passes; ++pass) {
        for (png_uint_32 y = 0; y < layout->height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(image->Row(static_cast<int>(y))),
                         nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::unique_ptr<Image> ReadPng(const std::string& path) {
    return ReadPngInto(path, nullptr);
}

std::unique_ptr<Image> ReadPngInto(const std::string& path, PixelTarget* target) {
    PakFileReader file(path);
    if (!file.IsOpen()) return nullptr;
    PngReadStructs structs(file);
    if (!structs.png || !structs.info) return nullptr;

    PngLayout layout{};
    if (!ReadHeader(structs.png, structs.info, &layout)) return nullptr;
    if (!Image::IsWithinLimits(layout.width, layout.height) ||
        layout.rowBytes != static_cast<size_t>(layout.width) * 4 || layout.passes < 1)
        return nullptr;

    std::unique_ptr<Image> image = Image::Create(static_cast<int>(layout.width),
                                                 static_cast<int>(layout.height), false, target);
    if (!image) return nullptr;
    if (!ReadRows(structs.png, image.get(), &layout)) return nullptr;
    return image;
}

}  // namespace ImageLib
