#pragma once
// Pixel storage of one surface (a texture level, an offscreen plain surface,
// a back buffer or a depth surface) with the Direct3D 9 locking rules.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/ZeroedPixels.h"

namespace SoftD3D {

// Allocates zeroed memory (AllocateZeroedPixels) and leaves value-initialised
// elements unwritten: memory fresh from the system is zero already, so a
// surface the size of the screen costs no page faults until it is drawn into.
// Only vectors sized when made may use it: growing one within its capacity
// would leave old bytes where zeros belong.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        void* memory = AllocateZeroedPixels(count * sizeof(T));
        if (!memory) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t count) noexcept {
        FreeZeroedPixels(memory, count * sizeof(T));
    }
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const ZeroedAllocator<U>&) const noexcept {
        return false;
    }
};

class PixelSurface {
public:
    // The caller has validated format and size (see IsValidSize). Depth
    // formats keep no pixels: nothing tests depth.
    PixelSurface(D3DFORMAT format, UINT width, UINT height, DWORD usage, D3DPOOL pool,
                 bool lockable);
    // A copy would share the content stamp.
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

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

    // What the pixels hold: a stamp no other content of any surface has had,
    // renewed by every write, so that an equal stamp means the same pixels
    // in the same surface. Writers through Row or Fill call MarkWritten once
    // they are done; Lock, Unlock and CopyFrom renew it themselves.
    uint64_t Content() const { return content_; }
    void MarkWritten() { content_ = NewContent(); }

    // Whether every pixel of [x0, x1) x [y0, y1) (inside the surface) has
    // alpha 255: always for X8R8G8B8, never for DXT5 or while locked. The
    // answer for the last rectangle asked is kept until the content changes.
    bool Opaque(UINT x0, UINT y0, UINT x1, UINT y1) const;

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
    static uint64_t NewContent();

    D3DFORMAT format_;
    UINT width_;
    UINT height_;
    DWORD usage_;
    D3DPOOL pool_;
    bool lockable_;
    UINT pitch_ = 0;
    using Bytes = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;
    Bytes bits_;
    bool locked_ = false;
    bool lockedForWriting_ = false;
    Bytes readOnlyCopy_;
    uint64_t content_ = NewContent();
    // The content and rectangle Opaque last looked at, and what it found.
    mutable uint64_t opaqueChecked_ = 0;
    mutable UINT opaqueRect_[4] = {};
    mutable bool opaque_ = false;
};

}  // namespace SoftD3D
