/*
 * Builds the bytes of small TGA, GIF, PNG and JPEG files in memory for the decoder tests. TGA
 * headers and pixels are assembled by hand with little-endian Put16 and Put32. A GIF is built by a
 * GifBuilder that appends blocks in file order to one vector: the header and palette at
 * construction, then extensions and frames, then Trailer, and finally Get. Frame data comes from
 * LzwEncode, or from LzwRaw through FrameWithData, and SubBlocks wraps it either way. PNG and JPEG
 * go through libpng and libjpeg with in-memory outputs.
 */
#include "ImageLibTestSupport.h"

#include <cstdio>
// The library headers need FILE declared first.
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace ImageLibTest {

// Low byte first, as TGA and GIF store 16-bit fields: 0x1234 becomes 0x34, 0x12.
void Put16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Two little-endian halves, so 0x11223344 becomes 44 33 22 11.
void Put32(Bytes& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

Bytes MakeTga(int width, int height, const Pixels& pixels, int depth, int descriptor, int imageType,
              int idLength) {
    Bytes out = {static_cast<uint8_t>(idLength), 0, static_cast<uint8_t>(imageType)};
    // Five zero bytes of colour-map specification (first entry, length, entry size), then a zero x
    // and y origin.
    Put16(out, 0);
    Put16(out, 0);
    out.push_back(0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(width));
    Put16(out, static_cast<uint32_t>(height));
    out.push_back(static_cast<uint8_t>(depth));
    out.push_back(static_cast<uint8_t>(descriptor));
    // Filler letters cycling from 'a' so the ID field holds exactly idLength bytes.
    for (int i = 0; i < idLength; ++i) out.push_back(static_cast<uint8_t>('a' + i % 26));
    for (uint32_t p : pixels) {
        // Low bytes first, depth/8 of them: at depth 32, 0xAARRGGBB becomes B, G, R, A, and at
        // depth 24 the alpha byte is left out.
        for (int b = 0; b < depth / 8; ++b) out.push_back(static_cast<uint8_t>(p >> (8 * b)));
    }
    return out;
}

namespace {

// Packs codes least significant bit first, as GIF LZW data is stored. Write(4, 3) then Write(5, 3)
// hold 0b101100, so Finish gives the single byte 0x2C.
class BitWriter {
public:
    void Write(int code, int width) {
        mBits |= static_cast<uint64_t>(code) << mHeld;
        mHeld += width;
        while (mHeld >= 8) {
            mBytes.push_back(static_cast<uint8_t>(mBits));
            mBits >>= 8;
            mHeld -= 8;
        }
    }
    Bytes Finish() {
        // A last partial byte goes out with its unused high bits zero.
        if (mHeld > 0) mBytes.push_back(static_cast<uint8_t>(mBits));
        return mBytes;
    }

private:
    Bytes mBytes;
    uint64_t mBits = 0;
    int mHeld = 0;
};

// GIF image data layout. A 300-byte input becomes the code size byte, a block of 255 bytes, a
// block of 45 bytes and a zero terminator. Empty input gives only the code size byte and the
// terminator.
Bytes SubBlocks(int minimumCodeSize, const Bytes& data) {
    Bytes out = {static_cast<uint8_t>(minimumCodeSize)};
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t length = std::min<size_t>(255, data.size() - at);
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), data.begin() + at, data.begin() + at + length);
    }
    out.push_back(0);
    return out;
}

}  // namespace

// Greedy LZW. The table maps a (prefix code, next index) pair to a code. The prefix grows while
// its pair is known; otherwise the prefix is emitted and the pair gets the next free code. With
// minimum code size 2, clear is 4, end is 5, and codes start at 6 with 3-bit width.
Bytes LzwEncode(const std::vector<int>& indices, int minimumCodeSize, bool clearWhenFull) {
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    BitWriter bits;
    std::map<std::pair<int, int>, int> table;
    int next = 0;
    // The width follows the decoder: it adds an entry for every code but the
    // first after a clear and widens when its next free code reaches 2^width.
    int width = 0;
    int decoderNext = 0;
    bool firstAfterClear = true;
    auto reset = [&] {
        table.clear();
        next = clear + 2;
        width = minimumCodeSize + 1;
        decoderNext = clear + 2;
        firstAfterClear = true;
    };
    auto emit = [&](int code) {
        bits.Write(code, width);
        if (code == clear || code == end) return;
        if (firstAfterClear) {
            firstAfterClear = false;
            return;
        }
        ++decoderNext;
        // For code size 2, decoderNext starts at 6, reaches 7 on the second code after a clear and
        // 8 on the third; 8 equals 2^3, so the width becomes 4. The width stops at 12 bits.
        if (decoderNext == (1 << width) && width < 12) ++width;
    };
    reset();
    // The stream opens with a clear at the starting width; empty indices give only clear and end.
    bits.Write(clear, width);
    if (!indices.empty()) {
        int prefix = indices[0];
        for (size_t i = 1; i < indices.size(); ++i) {
            const auto key = std::make_pair(prefix, indices[i]);
            const auto found = table.find(key);
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            emit(prefix);
            // The table holds at most 4096 codes, the 12-bit limit. Once it is full, no more pairs
            // are added.
            if (next < 4096) table[key] = next++;
            // On a full table a clear is written at the current width and all state resets, so the
            // next code is written at minimumCodeSize + 1 bits.
            if (next == 4096 && clearWhenFull) {
                bits.Write(clear, width);
                reset();
            }
            prefix = indices[i];
        }
        // The prefix still pending at the end is the last data code before end.
        emit(prefix);
    }
    bits.Write(end, width);

    return SubBlocks(minimumCodeSize, bits.Finish());
}

// No table and no width tracking: each code is written at exactly the width given with it.
Bytes LzwRaw(int minimumCodeSize, const std::vector<std::pair<int, int>>& codesAndWidths) {
    BitWriter bits;
    for (const auto& [code, width] : codesAndWidths) bits.Write(code, width);
    return SubBlocks(minimumCodeSize, bits.Finish());
}

namespace {

// Gives the GIF table-size field N for a table of 2^(N+1) entries, the smallest N that holds
// `colours`. For example, 2 gives 0, 4 gives 1 and 5 gives 2.
int TableBits(size_t colours) {
    int bits = 0;
    while ((2u << bits) < colours) ++bits;
    return bits;
}

}  // namespace

GifBuilder::GifBuilder(int width, int height, const std::vector<uint32_t>& palette,
                       const char* signature)
    : mGlobalColours(static_cast<int>(palette.size())) {
    // Takes the first six characters of `signature` as the file signature.
    mBytes.assign(signature, signature + 6);
    Put16(mBytes, static_cast<uint32_t>(width));
    Put16(mBytes, static_cast<uint32_t>(height));
    // 0x80 flags a global table and the low three bits give its size field; the colour-resolution
    // and sort bits stay zero. An empty palette writes 0, which means no global table.
    mBytes.push_back(palette.empty() ? 0 : static_cast<uint8_t>(0x80 | TableBits(palette.size())));
    // Background colour index and pixel aspect ratio, both zero.
    mBytes.push_back(0);
    mBytes.push_back(0);
    // Written at its own length, so the size field matches only when the entry count is a power of
    // two.
    PutPalette(mBytes, palette);
}

void GifBuilder::PutPalette(Bytes& out, const std::vector<uint32_t>& palette) {
    for (uint32_t rgb : palette) {
        out.push_back(static_cast<uint8_t>(rgb >> 16));
        out.push_back(static_cast<uint8_t>(rgb >> 8));
        out.push_back(static_cast<uint8_t>(rgb));
    }
}

GifBuilder& GifBuilder::Transparent(int index) {
    // Graphic control extension: '!', label 0xF9, block size 4, packed byte 1 (transparency flag),
    // a two-byte zero delay, the index and the block terminator.
    mBytes.insert(mBytes.end(), {'!', 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(index), 0});
    return *this;
}

GifBuilder& GifBuilder::Comment(const std::string& text) {
    // Comment extension: one sub-block holding the text, then a zero terminator.
    mBytes.insert(mBytes.end(), {'!', 0xFE, static_cast<uint8_t>(text.size())});
    mBytes.insert(mBytes.end(), text.begin(), text.end());
    mBytes.push_back(0);
    return *this;
}

GifBuilder& GifBuilder::Frame(int width, int height, const std::vector<int>& stream,
                              const std::vector<uint32_t>& localPalette, bool interlaced,
                              int minimumCodeSize) {
    mBytes.push_back(',');
    Put16(mBytes, 0);
    Put16(mBytes, 0);
    Put16(mBytes, static_cast<uint32_t>(width));
    Put16(mBytes, static_cast<uint32_t>(height));
    // 0x40 sets the interlace flag; a local palette adds 0x80 and its size field.
    uint8_t packed = interlaced ? 0x40 : 0;
    if (!localPalette.empty()) packed |= 0x80 | TableBits(localPalette.size());
    mBytes.push_back(packed);
    PutPalette(mBytes, localPalette);
    const size_t colours = localPalette.empty() ? mGlobalColours : localPalette.size();
    // Defaults from the palette in use, never below 2: 4 colours give 1 + 1 = 2, 16 give 3 + 1 =
    // 4, and 2 give max(2, 1) = 2.
    if (minimumCodeSize == 0) minimumCodeSize = std::max(2, TableBits(colours) + 1);
    const Bytes data = LzwEncode(stream, minimumCodeSize);
    mBytes.insert(mBytes.end(), data.begin(), data.end());
    return *this;
}

// Packed byte 0 means no local palette and no interlace. `data` must already hold the code size
// byte and the sub-blocks, as LzwEncode and LzwRaw return them.
GifBuilder& GifBuilder::FrameWithData(int width, int height, const Bytes& data) {
    mBytes.push_back(',');
    Put16(mBytes, 0);
    Put16(mBytes, 0);
    Put16(mBytes, static_cast<uint32_t>(width));
    Put16(mBytes, static_cast<uint32_t>(height));
    mBytes.push_back(0);
    mBytes.insert(mBytes.end(), data.begin(), data.end());
    return *this;
}

GifBuilder& GifBuilder::Raw(const Bytes& bytes) {
    mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
    return *this;
}

GifBuilder& GifBuilder::Trailer() {
    // ';' is the GIF trailer.
    mBytes.push_back(';');
    return *this;
}

namespace {

// The io pointer is the Bytes given to png_set_write_fn, so every chunk libpng writes is appended
// to that vector.
void AppendPngBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

}  // namespace

Bytes WritePng(const PngPicture& picture) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendPngBytes, FlushNothing);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colourType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (uint32_t rgb : picture.palette) {
        palette.push_back({static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                           static_cast<png_byte>(rgb)});
    }
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!picture.transparency.empty()) {
        png_set_tRNS(png, info, picture.transparency.data(),
                     static_cast<int>(picture.transparency.size()), nullptr);
    }
    png_write_info(png, info);
    // Rows are taken as equal slices of `rows`: 11 x 9 RGBA at 8 bits is 396 bytes, 44 per row.
    const size_t rowBytes = picture.rows.size() / picture.height;
    // For Adam7, libpng reports 7 passes and takes the full rows in each pass, picking the pass
    // pixels itself; otherwise it reports 1 pass.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < picture.height; ++y)
            png_write_row(png, picture.rows.data() + y * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes WriteJpeg(int width, int height, int components, const Bytes& samples, bool progressive) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    // One component means grey, three mean RGB, and any other count is treated as CMYK.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // No chroma subsampling, so colours stay within a few levels.
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    // Replaces the sequential scans with libjpeg's default progressive script.
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // Row y begins y * width * components bytes into `samples`.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(samples.data()) +
                       static_cast<size_t>(cinfo.next_scanline) * width * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The memory destination fills `buffer` and `size` by jpeg_finish_compress; they are copied
    // here before free.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace ImageLibTest
