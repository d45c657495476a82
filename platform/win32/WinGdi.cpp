/*
 * Keeps GDI handles valid and consistent while nothing is drawn. A window's device context is its
 * live window handle. The screen, black brush and default bitmap are static objects whose
 * addresses serve as handles. Memory DCs and bitmaps live in gObjects, and their handle is the
 * table's key. Each memory DC records the bitmap it holds, and each made bitmap counts the DCs
 * holding it, so DeleteObject can refuse a selected bitmap and DeleteDC releases its hold. Table
 * lookups and link changes all happen under gMutex.
 */
#include "platform/win32/WinGdi.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/HandleTable.h"
#include "platform/win32/WinLastError.h"
#include "platform/win32/WinWindow.h"
#include "platform/win32/WinWindowInternal.h"

namespace {

// Larger bitmaps are refused rather than attempted.
constexpr size_t kMaxBitmapBytes = size_t(1) << 28;

// Kind decides which fields matter; stock objects keep handle equal to their own address, and
// AddObject replaces it with the table key for made ones.
struct GdiObject {
    enum Kind { Screen, MemoryDc, Bitmap, StockBrush, StockBitmap };
    explicit GdiObject(Kind objectKind) : kind(objectKind) {}
    Kind kind;
    // What the caller holds: the address of a stock object, the table's
    // number for a made one.
    void* handle = this;
    // Bitmaps.
    int width = 0;
    int height = 0;
    UINT bitsPerPixel = 0;
    // Holds rowBytes times height bytes, zeroed or copied from the caller's data.
    std::vector<uint8_t> bits;
    int selectedInto = 0;  // memory device contexts holding it
    // Memory device contexts.
    GdiObject* selected = nullptr;
};

// Also guards each object's selected and selectedInto links.
std::mutex gMutex;
Platform::HandleTable<void*, GdiObject> gObjects;  // guarded by gMutex
GdiObject gScreen(GdiObject::Screen);
GdiObject gBlackBrush(GdiObject::StockBrush);
GdiObject gDefaultBitmap(GdiObject::StockBitmap);  // what a new memory DC holds

// The caller must hold gMutex; the three stock addresses are matched before the table is searched.
GdiObject* Known(void* handle) {
    for (GdiObject* stock : {&gScreen, &gBlackBrush, &gDefaultBitmap})
        if (handle == stock) return stock;
    return gObjects.Find(handle);
}

// The reference is taken before the move, because object is empty once the table owns it.
void* AddObject(std::unique_ptr<GdiObject> object) {
    GdiObject& made = *object;
    std::lock_guard<std::mutex> lock(gMutex);
    made.handle = gObjects.Add(std::move(object));
    return made.handle;
}

bool IsDc(HDC dc) {
    // Window DCs are not in the table, so a live window passes without taking the lock.
    if (Platform::Internal::IsLiveWindow(static_cast<HWND>(dc))) return true;
    std::lock_guard<std::mutex> lock(gMutex);
    GdiObject* object = Known(dc);
    return object && (object->kind == GdiObject::Screen || object->kind == GdiObject::MemoryDc);
}

}  // namespace

HDC GetDC(HWND window) {
    // A null window gives the screen DC; a live window serves as its own DC.
    if (!window) return &gScreen;
    if (!Platform::Internal::IsLiveWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return window;
}

int ReleaseDC(HWND, HDC dc) {
    // Nothing is freed; the result is 1 for any known DC and 0 otherwise.
    return IsDc(dc) ? 1 : 0;
}

HWND WindowFromDC(HDC dc) {
    return Platform::Internal::IsLiveWindow(static_cast<HWND>(dc)) ? static_cast<HWND>(dc)
                                                                   : nullptr;
}

int GetDeviceCaps(HDC dc, int index) {
    if (index != BITSPIXEL || !IsDc(dc)) return 0;
    // Every kind of DC reports the desktop mode's depth.
    return Platform::Internal::DesktopMode().bitsPerPixel;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    RECT client;
    if (!paint || !GetClientRect(window, &client)) return nullptr;
    // Zeroing leaves fErase and the other flags FALSE; rcPaint is the whole client rectangle.
    std::memset(paint, 0, sizeof(*paint));
    paint->hdc = window;
    paint->rcPaint = client;
    return window;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    return paint && IsWindow(window) ? TRUE : FALSE;
}

HDC CreateCompatibleDC(HDC dc) {
    // A null dc gives a memory DC compatible with the screen; anything else must be a known DC.
    if (dc && !IsDc(dc)) return nullptr;
    auto object = std::make_unique<GdiObject>(GdiObject::MemoryDc);
    // A new DC holds the stock bitmap, which no count tracks.
    object->selected = &gDefaultBitmap;
    return AddObject(std::move(object));
}

BOOL DeleteDC(HDC dc) {
    std::lock_guard<std::mutex> lock(gMutex);
    GdiObject* object = Known(dc);
    if (!object || object->kind != GdiObject::MemoryDc) return FALSE;
    // Releases the DC's hold on a made bitmap so DeleteObject can then remove it.
    if (object->selected && object->selected->kind == GdiObject::Bitmap)
        --object->selected->selectedInto;
    gObjects.Remove(dc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
    std::lock_guard<std::mutex> lock(gMutex);
    GdiObject* target = Known(dc);
    GdiObject* object = Known(handle);
    if (!target || !object || target->kind != GdiObject::MemoryDc) return nullptr;
    // Brushes are not recorded; selecting the stock brush just returns it.
    if (object->kind == GdiObject::StockBrush) return &gBlackBrush;
    if (object->kind != GdiObject::Bitmap && object->kind != GdiObject::StockBitmap) return nullptr;
    GdiObject* previous = target->selected;
    // The hold moves from the old bitmap to the new one; the stock bitmap is never counted.
    if (previous && previous->kind == GdiObject::Bitmap) --previous->selectedInto;
    if (object->kind == GdiObject::Bitmap) ++object->selectedInto;
    target->selected = object;
    // The previous handle lets the caller select it back before DeleteDC.
    return previous ? previous->handle : nullptr;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1 || bitsPerPixel == 0 || bitsPerPixel > 32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Rows are padded to 16 bits: width 3 at 24 bpp is 72 bits, and (72 + 15) / 16 * 2 gives 10
    // bytes.
    const size_t rowBytes = (size_t(width) * bitsPerPixel + 15) / 16 * 2;
    // Comparing by division keeps rowBytes * height from overflowing while holding the product to
    // at most kMaxBitmapBytes.
    if (rowBytes > kMaxBitmapBytes / size_t(height)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto object = std::make_unique<GdiObject>(GdiObject::Bitmap);
    object->width = width;
    object->height = height;
    object->bitsPerPixel = bitsPerPixel;
    object->bits.assign(rowBytes * size_t(height), 0);
    // bits must hold at least rowBytes * height bytes, since that many are copied.
    if (bits) std::memcpy(object->bits.data(), bits, object->bits.size());
    return AddObject(std::move(object));
}

BOOL DeleteObject(HGDIOBJ handle) {
    std::lock_guard<std::mutex> lock(gMutex);
    GdiObject* object = Known(handle);
    if (!object) return FALSE;
    if (object->kind == GdiObject::StockBrush || object->kind == GdiObject::StockBitmap)
        return TRUE;
    // Only made bitmaps no memory DC holds are removed; memory DCs are freed through DeleteDC
    // instead.
    if (object->kind != GdiObject::Bitmap || object->selectedInto > 0) return FALSE;
    gObjects.Remove(handle);
    return TRUE;
}

HGDIOBJ GetStockObject(int index) {
    return index == BLACK_BRUSH ? &gBlackBrush : nullptr;
}

BOOL StretchBlt(HDC target, int, int, int, int, HDC source, int, int, int, int, DWORD) {
    // Only the two DCs are checked; coordinates and the operation are ignored.
    return IsDc(target) && IsDc(source) ? TRUE : FALSE;
}
