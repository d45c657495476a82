#pragma once
// Pixel storage of one surface (a texture level, an offscreen plain surface,
// a back buffer or a depth surface) with the Direct3D 9 locking rules.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9Types.h"

namespace SoftD3D {

class PixelSurface {
public:
    // The caller has validated format and size (see IsValidSize). Depth
    // formats keep no pixels: nothing tests depth.
    PixelSurface(D3DFORMAT format, UINT width, UINT height, DWORD usage, D3DPOOL pool,
                 bool lockable);

    static bool IsColorFormat(D3DFORMAT format);
    static bool IsDepthFormat(D3DFORMAT format);
    // Non-zero size; block-compressed sizes must be whole 4 x 4 blocks.
    static bool IsValidSize(D3DFORMAT format, UINT width, UINT height);

    D3DFORMAT Format() const { return format_; }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    DWORD Usage() const { return usage_; }
    D3DPOOL Pool() const { return pool_; }
    bool IsLocked() const { return locked_; }
    bool IsBlockCompressed() const { return format_ == D3DFMT_DXT5; }
    // Bytes per row (of 4 x 4 blocks for DXT5).
    UINT Pitch() const { return pitch_; }
    const uint8_t* Bits() const { return bits_.data(); }

    // 32-bit formats only.
    uint32_t* Row(UINT y) { return reinterpret_cast<uint32_t*>(bits_.data() + size_t(y) * pitch_); }
    const uint32_t* Row(UINT y) const {
        return reinterpret_cast<const uint32_t*>(bits_.data() + size_t(y) * pitch_);
    }
    // Fills [x0, x1) x [y0, y1) of a 32-bit surface; X8R8G8B8 stores alpha 0xFF.
    void Fill(LONG x0, LONG y0, LONG x1, LONG y1, D3DCOLOR color);
    // Same-sized 32-bit copy.
    void CopyFrom(const PixelSurface& source);

    D3DSURFACE_DESC Desc() const;

    // D3DERR_INVALIDCALL for a null output, a surface that cannot be locked,
    // a second lock, DISCARD without dynamic usage, a rectangle that is empty
    // or leaves the surface, or a DXT rectangle off the 4 x 4 block grid. A
    // read-only lock hands out a copy: what is written there is lost.
    HRESULT Lock(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags);
    HRESULT Unlock();

private:
    D3DFORMAT format_;
    UINT width_;
    UINT height_;
    DWORD usage_;
    D3DPOOL pool_;
    bool lockable_;
    UINT pitch_ = 0;
    std::vector<uint8_t> bits_;
    bool locked_ = false;
    std::vector<uint8_t> readOnlyCopy_;
};

}  // namespace SoftD3D
