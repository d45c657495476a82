/*
 * Checks the picture's size against the byte buffer, then streams it row by row through libpng
 * into a new file, with 8 bits per channel and no interlacing. A libpng error jumps back to the
 * setjmp point, which skips the writing and goes straight to the shared cleanup.
 */
#include "tools/pngwriter/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace PngWriter {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
              bool alpha) {
    if (width <= 0 || height <= 0) return false;
    // Each pixel takes 3 bytes, or 4 with alpha, so a 10-pixel RGBA row is 40 bytes.
    const size_t rowBytes = static_cast<size_t>(width) * (alpha ? 4 : 3);
    if (pixels.size() < rowBytes * static_cast<size_t>(height)) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error longjmps back here with setjmp returning nonzero, so ok is false and the
    // write block is skipped.
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, pixels.data() + static_cast<size_t>(y) * rowBytes);
        png_write_end(png, nullptr);
    }
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    // The file is closed on every path once opened, and a failed close also counts as failure.
    return std::fclose(file) == 0 && ok;
}

}  // namespace PngWriter
