// JPEG through libjpeg. The library leaves by longjmp on errors, so the
// functions that call into it hold no objects with destructors; the caller
// owns the decompressor and destroys it whichever way they return.
#include <cstdio>
// The library headers need FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>

#include "graphics/ImageLib/ImageLib.h"
#include "graphics/ImageLib/PakFileReader.h"

namespace ImageLib {

namespace {

constexpr size_t kChunk = 4096;
// What the library may allocate for one file (its memory manager's limit).
// Only images read in several scans need much: their whole-image coefficient
// buffers, 128 bytes per 8 x 8 block of each component.
constexpr long kLibraryMemoryLimit = 64L * 1024 * 1024;

struct JumpingErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void ExitWithMessage(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    longjmp(reinterpret_cast<JumpingErrors*>(cinfo->err)->jump, 1);
}

struct PakSource {
    jpeg_source_mgr manager;
    PakFileReader* file;
    bool anyRead;
    JOCTET buffer[kChunk];
};

void InitSource(j_decompress_ptr) {}

// A file that ends early gets an end-of-image marker, so what arrived still
// decodes; an empty file is an error.
boolean FillInput(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<PakSource*>(cinfo->src);
    size_t count = source->file->ReadSome(source->buffer, kChunk);
    if (count == 0) {
        if (!source->anyRead) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->anyRead = true;
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    return TRUE;
}

// Skips within the buffer, or seeks past it; a skip beyond the end leaves
// the file at its end, where the next fill supplies the end-of-image marker.
void SkipInput(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    auto* source = reinterpret_cast<PakSource*>(cinfo->src);
    jpeg_source_mgr& manager = source->manager;
    if (static_cast<size_t>(count) <= manager.bytes_in_buffer) {
        manager.next_input_byte += count;
        manager.bytes_in_buffer -= static_cast<size_t>(count);
        return;
    }
    const int64_t beyond = count - static_cast<int64_t>(manager.bytes_in_buffer);
    manager.next_input_byte = source->buffer;
    manager.bytes_in_buffer = 0;
    PakFileReader& file = *source->file;
    const int64_t position = file.Position();
    const int64_t remaining = file.Remaining();
    if (position < 0 || remaining < 0 || !file.Seek(position + std::min(beyond, remaining)))
        ERREXIT(cinfo, JERR_FILE_READ);
}

void TermSource(j_decompress_ptr) {}

struct JpegState {
    jpeg_decompress_struct cinfo;
    JumpingErrors errors;
    PakSource source;
    bool created;
};

// The whole-image coefficient buffers a file read in several scans needs,
// as the library sizes them: each component's blocks rounded up to whole
// sampling units.
int64_t CoefficientBytes(j_decompress_ptr cinfo) {
    int64_t bytes = 0;
    for (int i = 0; i < cinfo->num_components; ++i) {
        const jpeg_component_info& component = cinfo->comp_info[i];
        const int64_t h = component.h_samp_factor, v = component.v_samp_factor;
        const int64_t across = (component.width_in_blocks + h - 1) / h * h;
        const int64_t down = (component.height_in_blocks + v - 1) / v * v;
        bytes += across * down * static_cast<int64_t>(sizeof(JBLOCK));
    }
    return bytes;
}

// Reads the header and starts decompression; refuses any colour layout but
// grey and RGB, sizes beyond the image limits, and files whose coefficient
// buffers would pass the library's memory limit, before the library allocates
// for them.
bool StartDecompress(JpegState* state) {
    j_decompress_ptr cinfo = &state->cinfo;
    cinfo->err = jpeg_std_error(&state->errors.manager);
    state->errors.manager.error_exit = ExitWithMessage;
    if (setjmp(state->errors.jump)) return false;
    jpeg_create_decompress(cinfo);
    state->created = true;

    state->source.manager.init_source = InitSource;
    state->source.manager.fill_input_buffer = FillInput;
    state->source.manager.skip_input_data = SkipInput;
    state->source.manager.resync_to_restart = jpeg_resync_to_restart;
    state->source.manager.term_source = TermSource;
    state->source.manager.next_input_byte = nullptr;
    state->source.manager.bytes_in_buffer = 0;
    cinfo->src = &state->source.manager;

    cinfo->mem->max_memory_to_use = kLibraryMemoryLimit;
    jpeg_read_header(cinfo, TRUE);
    if (!Image::IsWithinLimits(cinfo->image_width, cinfo->image_height)) return false;
    if (jpeg_has_multiple_scans(cinfo) && CoefficientBytes(cinfo) > kLibraryMemoryLimit)
        return false;
    if (cinfo->num_components != 1 && cinfo->num_components != 3) return false;
    if (cinfo->out_color_space != JCS_GRAYSCALE && cinfo->out_color_space != JCS_RGB) return false;
    // libjpeg-turbo writes grey and RGB alike as B, G, R, 0xFF bytes, which
    // are the image's 0xAARRGGBB words: rows go straight into the pixels.
    cinfo->out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(cinfo);
    return cinfo->output_components == 4;
}

bool ReadScanlines(JpegState* state, Image* image) {
    j_decompress_ptr cinfo = &state->cinfo;
    if (setjmp(state->errors.jump)) return false;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(image->Row(static_cast<int>(cinfo->output_scanline)));
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
    }
    return true;
}

class JpegStateOwner {
public:
    explicit JpegStateOwner(PakFileReader& file) : mState(new JpegState{}) {
        mState->source.file = &file;
    }
    ~JpegStateOwner() {
        if (mState->created) jpeg_destroy_decompress(&mState->cinfo);
        delete mState;
    }
    JpegStateOwner(const JpegStateOwner&) = delete;
    JpegStateOwner& operator=(const JpegStateOwner&) = delete;
    JpegState* Get() { return mState; }

private:
    JpegState* mState;
};

}  // namespace

std::unique_ptr<Image> ReadJpeg(const std::string& path) {
    return ReadJpegInto(path, nullptr);
}

std::unique_ptr<Image> ReadJpegInto(const std::string& path, PixelTarget* target) {
    PakFileReader file(path);
    if (!file.IsOpen()) return nullptr;
    JpegStateOwner owner(file);
    JpegState* state = owner.Get();
    if (!StartDecompress(state)) return nullptr;

    std::unique_ptr<Image> image =
        Image::Create(static_cast<int>(state->cinfo.output_width),
                      static_cast<int>(state->cinfo.output_height), false, target);
    if (!image || !ReadScanlines(state, image.get())) return nullptr;
    return image;
}

}  // namespace ImageLib
