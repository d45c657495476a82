#pragma once
// An RGBA picture in memory, drawn by the sample-data generator and written
// as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace DataGen {

struct Rgba {
    uint8_t r, g, b, a;
};

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0})
        : mWidth(width), mHeight(height), mPixels(size_t(width) * size_t(height), fill) {}

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    void Set(int x, int y, Rgba colour) {
        if (x >= 0 && y >= 0 && x < mWidth && y < mHeight) mPixels[size_t(y) * mWidth + x] = colour;
    }
    Rgba Get(int x, int y) const { return mPixels[size_t(y) * mWidth + x]; }
    void FillRect(int x, int y, int width, int height, Rgba colour) {
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column) Set(column, row, colour);
    }
    // Top-left first, 4 bytes a pixel.
    std::vector<uint8_t> Bytes() const;

private:
    int mWidth;
    int mHeight;
    std::vector<Rgba> mPixels;
};

bool WritePng(const std::string& path, const Canvas& canvas);

}  // namespace DataGen
