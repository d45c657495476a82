/*
 * Owns one surface's pixel bytes and applies the Direct3D 9 locking rules to them. The constructor
 * sizes the buffer by format (16-byte 4 x 4 blocks for DXT5, 4 bytes a pixel for the 32-bit colour
 * formats, nothing for depth). Fill and CopyFrom write the buffer directly, and Lock hands out a
 * pointer into it, or into a throwaway copy for read-only locks, until Unlock. Each change draws a
 * new stamp from one process-wide counter, and Opaque caches its answer against that stamp.
 */
#include "platform/d3d9/PixelSurface.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace SoftD3D {

PixelSurface::PixelSurface(D3DFORMAT format, UINT width, UINT height, DWORD usage, D3DPOOL pool,
                           bool lockable)
    : format_(format),
      width_(width),
      height_(height),
      usage_(usage),
      pool_(pool),
      lockable_(lockable) {
    if (IsBlockCompressed()) {
        // Example: 8 x 8 gives 2 blocks a row, pitch 32, and 2 block rows, 64 bytes; the max keeps
        // at least one block.
        pitch_ = std::max(1u, (width + 3) / 4) * 16;
        bits_ = Bytes(size_t(pitch_) * std::max(1u, (height + 3) / 4));
    } else if (IsColorFormat(format)) {
        pitch_ = width * 4;
        bits_ = Bytes(size_t(pitch_) * height);
    }
}

uint64_t PixelSurface::NewContent() {
    // Shared by every surface and thread; the first stamp handed out is 1.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

bool PixelSurface::IsColorFormat(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

bool PixelSurface::IsDepthFormat(D3DFORMAT format) {
    return format == D3DFMT_D16 || format == D3DFMT_D24S8 || format == D3DFMT_D24X8;
}

bool PixelSurface::IsValidSize(D3DFORMAT format, UINT width, UINT height) {
    if (width == 0 || height == 0) return false;
    if (format == D3DFMT_DXT5) return width % 4 == 0 && height % 4 == 0;
    return true;
}

void PixelSurface::Fill(LONG x0, LONG y0, LONG x1, LONG y1, D3DCOLOR color) {
    if (!IsColorFormat(format_)) return;
    if (format_ == D3DFMT_X8R8G8B8) color |= 0xFF000000u;
    x0 = std::max<LONG>(x0, 0);
    y0 = std::max<LONG>(y0, 0);
    x1 = std::min<LONG>(x1, LONG(width_));
    y1 = std::min<LONG>(y1, LONG(height_));
    // std::max(x0, x1) turns a range reversed by the clamping, such as x0 beyond the right edge,
    // into an empty one instead of a negative one.
    for (LONG y = y0; y < y1; ++y)
        std::fill(Row(UINT(y)) + x0, Row(UINT(y)) + std::max(x0, x1), color);
}

bool PixelSurface::Opaque(UINT x0, UINT y0, UINT x1, UINT y1) const {
    if (format_ == D3DFMT_X8R8G8B8) return true;
    if (format_ != D3DFMT_A8R8G8B8 || locked_) return false;
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    const UINT rect[4] = {x0, y0, x1, y1};
    // opaqueChecked_ starts at 0 and stamps start at 1, so the first call always scans.
    if (opaqueChecked_ != content_ || !std::equal(rect, rect + 4, opaqueRect_)) {
        uint32_t all = 0xFF000000u;
        // The outer loop stops after the first row holding a pixel whose alpha is not 255, since
        // all can then no longer equal 0xFF000000.
        for (UINT y = y0; y < y1 && all == 0xFF000000u; ++y) {
            const uint32_t* row = Row(y);
            for (UINT x = x0; x < x1; ++x) all &= row[x];
            all &= 0xFF000000u;
        }
        opaque_ = all == 0xFF000000u;
        opaqueChecked_ = content_;
        std::copy(rect, rect + 4, opaqueRect_);
    }
    return opaque_;
}

void PixelSurface::CopyFrom(const PixelSurface& source) {
    // A source of another size leaves the pixels and the stamp unchanged.
    if (source.bits_.size() != bits_.size()) return;
    bits_ = source.bits_;
    MarkWritten();
}

D3DSURFACE_DESC PixelSurface::Desc() const {
    D3DSURFACE_DESC desc{};
    desc.Format = format_;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = usage_;
    desc.Pool = pool_;
    desc.MultiSampleType = D3DMULTISAMPLE_NONE;
    desc.MultiSampleQuality = 0;
    desc.Width = width_;
    desc.Height = height_;
    return desc;
}

HRESULT PixelSurface::Lock(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    if (!lockedRect || !lockable_ || locked_ || bits_.empty()) return D3DERR_INVALIDCALL;
    if ((flags & D3DLOCK_DISCARD) && !(usage_ & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
    RECT r = rect ? *rect : RECT{0, 0, LONG(width_), LONG(height_)};
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom ||
        r.right > LONG(width_) || r.bottom > LONG(height_))
        return D3DERR_INVALIDCALL;
    size_t offset;
    if (IsBlockCompressed()) {
        bool rightOk = r.right % 4 == 0 || r.right == LONG(width_);
        bool bottomOk = r.bottom % 4 == 0 || r.bottom == LONG(height_);
        if (r.left % 4 != 0 || r.top % 4 != 0 || !rightOk || !bottomOk) return D3DERR_INVALIDCALL;
        // Blocks are 16 bytes and block rows are pitch_ apart: left 8, top 4 on a 16-wide surface
        // gives 1 * 64 + 2 * 16 = 96.
        offset = size_t(r.top / 4) * pitch_ + size_t(r.left / 4) * 16;
    } else {
        offset = size_t(r.top) * pitch_ + size_t(r.left) * 4;
    }
    uint8_t* base = bits_.data();
    if (flags & D3DLOCK_READONLY) {
        // The caller gets a copy of the whole surface at the same offset, so writes through it
        // never reach bits_.
        readOnlyCopy_ = bits_;
        base = readOnlyCopy_.data();
    }
    // The pixels may change from now until the unlock.
    lockedForWriting_ = !(flags & D3DLOCK_READONLY);
    if (lockedForWriting_) MarkWritten();
    lockedRect->Pitch = INT(pitch_);
    lockedRect->pBits = base + offset;
    locked_ = true;
    return D3D_OK;
}

HRESULT PixelSurface::Unlock() {
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    if (lockedForWriting_) MarkWritten();
    lockedForWriting_ = false;
    // shrink_to_fit releases the copy's memory so no surface-sized buffer is kept between locks.
    readOnlyCopy_.clear();
    readOnlyCopy_.shrink_to_fit();
    return D3D_OK;
}

}  // namespace SoftD3D
