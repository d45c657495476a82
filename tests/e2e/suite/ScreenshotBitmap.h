#pragma once
// The program's screenshot as the test reads it back: a 24-bit bottom-up
// BMP, its pixels looked up by window position.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "e2e/suite/GameRunSupport.h"

namespace E2e {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Box {
    int left, top, right, bottom;  // inclusive
};

class ScreenshotBitmap {
public:
    // False while the file is not yet written whole.
    bool Load(const std::filesystem::path& path) {
        mBytes = ReadBytes(path);
        if (mBytes.size() < 54 || mBytes[0] != 'B' || mBytes[1] != 'M') return false;
        mOffset = Word(10);
        mWidth = static_cast<int32_t>(Word(18));
        mHeight = static_cast<int32_t>(Word(22));
        mRow = (static_cast<size_t>(mWidth) * 3 + 3) / 4 * 4;
        return mWidth > 0 && mHeight > 0 &&
               mBytes.size() >= mOffset + mRow * static_cast<size_t>(mHeight);
    }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    Rgb At(int x, int y) const {
        const size_t at = mOffset + mRow * static_cast<size_t>(mHeight - 1 - y) + x * 3u;
        return {Byte(at + 2), Byte(at + 1), Byte(at)};
    }
    int Count(const Box& box, const std::function<bool(const Rgb&)>& test) const {
        int count = 0;
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
                if (test(At(x, y))) ++count;
        return count;
    }
    // The first and last columns of the box holding a matching pixel; -1
    // when none does.
    std::pair<int, int> Columns(const Box& box, const std::function<bool(const Rgb&)>& test) const {
        int first = -1, last = -1;
        for (int x = box.left; x <= box.right; ++x)
            for (int y = box.top; y <= box.bottom; ++y)
                if (test(At(x, y))) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }

private:
    int Byte(size_t at) const { return static_cast<unsigned char>(mBytes[at]); }
    uint32_t Word(size_t at) const {
        return Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16 |
               static_cast<uint32_t>(Byte(at + 3)) << 24;
    }
    std::string mBytes;
    size_t mOffset = 0;
    size_t mRow = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

}  // namespace E2e
