// Decoding a 1024x768 PNG and JPEG through ImageLib (files read through the
// pak file functions) against libpng and libjpeg-turbo called plainly on a
// FILE into a buffer of the same B, G, R, A pixels: the bound. The pictures
// are generated at start into a temporary folder. Prints the time ratios.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
// The library headers need FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchRatioReporter.h"
#include "graphics/ImageLib/ImageLib.h"
#include "tools/pngwriter/PngWriter.h"

namespace {

// Every generated picture and every decoded buffer has this size, and both plain decoders reject
// any other size.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Quality given to libjpeg when it writes the test JPEG.
constexpr int kJpegQuality = 90;

// Photo-like RGB: smooth gradients and soft shapes with some grain, so both
// formats compress it about as they would a real picture.
std::vector<uint8_t> MakePicture() {
    // A fixed seed makes the same picture, and so the same file sizes, on every run.
    std::mt19937 random(2024);
    // Grain with a spread of 6 levels, drawn independently for each channel of each pixel.
    std::normal_distribution<float> grain(0.0f, 6.0f);
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float fx = static_cast<float>(x) / kWidth;
            const float fy = static_cast<float>(y) / kHeight;
            const float dx = fx - 0.6f, dy = fy - 0.4f;
            // A soft bright spot centred at 60 percent across and 40 percent down. It is 90 at the
            // centre and 45 where the squared distance is 0.04, and it falls off toward the
            // corners.
            const float glow = 90.0f / (1.0f + 25.0f * (dx * dx + dy * dy));
            // Red rises downwards, green rises to the right and blue falls downwards, each lifted
            // by part of the spot. At the top-left corner the spot is about 6.4, which gives about
            // 46, 63 and 182.
            const float base[3] = {40 + 150 * fy + glow, 60 + 120 * fx + 0.5f * glow,
                                   180 - 110 * fy + 0.3f * glow};
            for (int c = 0; c < 3; ++c) {
                const float v = base[c] + grain(random);
                // Each value is clamped to 0..255 before the cast, because converting a float
                // outside that range to uint8_t is undefined.
                rgb[(static_cast<size_t>(y) * kWidth + x) * 3 + c] =
                    static_cast<uint8_t>(v < 0     ? 0
                                         : v > 255 ? 255
                                                   : v);
            }
        }
    }
    return rgb;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb) {
    return PngWriter::WritePng(path, kWidth, kHeight, rgb, false);
}

bool WriteJpeg(const std::string& path, const std::vector<uint8_t>& rgb) {
    // Writes the picture as a JPEG at kJpegQuality through libjpeg's stdio destination; it returns
    // false if the file cannot be opened or closed.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);  // errors here exit: a broken setup
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Writes one scanline per call; next_scanline advances as each row is accepted.
    while (cinfo.next_scanline < cinfo.image_height) {
        // The row starts next_scanline x 1024 x 3 bytes in. The const_cast is needed because
        // JSAMPROW points to non-const samples.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data()) +
                       static_cast<size_t>(cinfo.next_scanline) * kWidth * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Returning fclose's result makes a failed final flush count as a failed write.
    return std::fclose(file) == 0;
}

// Owns the temporary folder holding the two test pictures; ok tells main whether both were
// written.
struct Pictures {
    std::filesystem::path root;
    std::string png, jpeg;
    bool ok = false;

    Pictures() {
        std::random_device seed;
        // A random number in the folder name keeps concurrent runs apart.
        root = std::filesystem::temp_directory_path() /
               ("engine-bench-decode-" + std::to_string(seed()));
        std::filesystem::create_directories(root);
        png = (root / "picture.png").string();
        jpeg = (root / "picture.jpg").string();
        const std::vector<uint8_t> rgb = MakePicture();
        ok = WritePng(png, rgb) && WriteJpeg(jpeg, rgb);
    }
    // Removes the folder and both pictures; the error_code overload keeps a failing removal from
    // throwing during destruction.
    ~Pictures() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

const Pictures& Files() {
    // Built on the first call, which main makes before any benchmark runs, and destroyed at exit,
    // so the folder lasts through all runs.
    static Pictures pictures;
    return pictures;
}

// One 32-bit word per pixel, four bytes in B, G, R, A order; the plain benchmarks allocate it
// inside each timed iteration.
std::unique_ptr<uint32_t[]> NewPixels() {
    return std::unique_ptr<uint32_t[]>(new uint32_t[static_cast<size_t>(kWidth) * kHeight]);
}

// libpng on a FILE with the transforms that give B, G, R, A bytes.
bool PlainPng(const std::string& path, uint32_t* pixels) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    png_bytep rows[kHeight];
    // libpng reports errors by jumping back to this setjmp, which makes ok false; a missing struct
    // makes it false directly.
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, file);
        png_read_info(png, info);
        // These transforms bring any input to 8-bit B, G, R, A. Palette and low-depth data are
        // expanded, 16-bit samples are cut to 8 and grey is copied into three channels. An opaque
        // filler byte 0xFF is added after the colours, and the order is swapped to blue first.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        // Applies the transforms to info, so the size checked next is the output's.
        png_read_update_info(png, info);
        // A picture of another size would not fit the rows, so it fails instead of being read.
        ok = png_get_image_width(png, info) == kWidth && png_get_image_height(png, info) == kHeight;
        if (ok) {
            for (int y = 0; y < kHeight; ++y)
                rows[y] = reinterpret_cast<png_bytep>(pixels + static_cast<size_t>(y) * kWidth);
            png_read_image(png, rows);
            png_read_end(png, nullptr);
        }
    }
    // info is destroyed only when it was created.
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::fclose(file);
    return ok;
}

// The standard error manager comes first, so the err pointer that libjpeg holds can be cast back
// to the whole struct in JumpOut.
struct JpegJump {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Replaces libjpeg's default error exit, which ends the process, with a jump back into PlainJpeg.
void JumpOut(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegJump*>(cinfo->err)->jump, 1);
}

// libjpeg-turbo on a FILE writing B, G, R, A rows straight into the buffer.
bool PlainJpeg(const std::string& path, uint32_t* pixels) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    jpeg_decompress_struct cinfo;
    JpegJump errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOut;
    // Any libjpeg error after this point lands back here with ok false.
    bool ok = !setjmp(errors.jump);
    if (ok) {
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        // libjpeg-turbo's extended colour space writes four bytes per pixel in B, G, R, A order,
        // matching the buffer.
        cinfo.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&cinfo);
        ok = cinfo.output_width == kWidth && cinfo.output_height == kHeight;
        while (ok && cinfo.output_scanline < cinfo.output_height) {
            // Reads up to four rows per call, each pointing into the buffer at its own scanline.
            JSAMPROW rows[4];
            for (int i = 0; i < 4; ++i)
                rows[i] = reinterpret_cast<JSAMPROW>(
                    pixels + static_cast<size_t>(cinfo.output_scanline + i) * kWidth);
            // Trims the request at the bottom; 768 rows divide by four, so every call here asks
            // for 4.
            const JDIMENSION wanted = std::min<JDIMENSION>(4, kHeight - cinfo.output_scanline);
            // A call that returns no rows ends the loop as a failure.
            ok = jpeg_read_scanlines(&cinfo, rows, wanted) > 0;
        }
        if (ok) jpeg_finish_decompress(&cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return ok;
}

// Marks the run as failed when the image is missing or has the wrong size.
void CheckImage(benchmark::State& state, const std::unique_ptr<ImageLib::Image>& image) {
    if (!image || image->GetWidth() != kWidth || image->GetHeight() != kHeight)
        state.SkipWithError("decode failed");
}

// Counts pixels, iterations x 786432, so the report shows pixels per second.
void SetPixelsProcessed(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
}

// ImageLib's side: GetImage decodes the file by path into a new image on each iteration.
void BM_ImageLibPng(benchmark::State& state) {
    const Pictures& files = Files();
    for (auto _ : state) {
        std::unique_ptr<ImageLib::Image> image = ImageLib::GetImage(files.png);
        CheckImage(state, image);
        benchmark::DoNotOptimize(image->GetBits());
    }
    SetPixelsProcessed(state);
}

// The plain libpng side, with a new buffer on each iteration.
void BM_PlainLibpng(benchmark::State& state) {
    const Pictures& files = Files();
    for (auto _ : state) {
        std::unique_ptr<uint32_t[]> pixels = NewPixels();
        if (!PlainPng(files.png, pixels.get())) state.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(pixels.get());
    }
    SetPixelsProcessed(state);
}

void BM_ImageLibJpeg(benchmark::State& state) {
    const Pictures& files = Files();
    for (auto _ : state) {
        std::unique_ptr<ImageLib::Image> image = ImageLib::GetImage(files.jpeg);
        CheckImage(state, image);
        benchmark::DoNotOptimize(image->GetBits());
    }
    SetPixelsProcessed(state);
}

void BM_PlainLibjpeg(benchmark::State& state) {
    const Pictures& files = Files();
    for (auto _ : state) {
        std::unique_ptr<uint32_t[]> pixels = NewPixels();
        if (!PlainJpeg(files.jpeg, pixels.get())) state.SkipWithError("libjpeg failed");
        benchmark::DoNotOptimize(pixels.get());
    }
    SetPixelsProcessed(state);
}

BENCHMARK(BM_ImageLibPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageLibJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLibjpeg)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Generates the pictures before any timing; if either one could not be written, nothing is
    // run.
    const Pictures& files = Files();
    if (!files.ok) {
        std::fprintf(stderr, "cannot write the test pictures in %s\n", files.root.c_str());
        return 1;
    }
    BenchPrintf("picture: %dx%d, png %ju bytes, jpeg %ju bytes (quality %d)\n", kWidth, kHeight,
                static_cast<uintmax_t>(std::filesystem::file_size(files.png)),
                static_cast<uintmax_t>(std::filesystem::file_size(files.jpeg)), kJpegQuality);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints the ratio of ImageLib's time to the plain decoder's time for each format.
    reporter.PrintRatio("BM_ImageLibPng", "BM_PlainLibpng", "goal <= 1.10");
    reporter.PrintRatio("BM_ImageLibJpeg", "BM_PlainLibjpeg", "goal <= 1.10");
    benchmark::Shutdown();
    return 0;
}
