/*
 * Keeps the Windows system cursor in step with the engine's cursor kinds. Each frame UpdateCursor
 * chooses between the stock arrow, a hidden cursor, the OS cursor for the current kind or that
 * kind's custom icon. SetCursorImage turns a kind's images into two system cursors, held in mIcons
 * and mSecondIcons. A kind with a first icon is shown through SetCursor; a kind without one hides
 * the system cursor so the software cursor draws instead. The two hand cursors are built from text
 * art by CreateOsCursors, and the ShowCursor display count is kept at 0 or -1 by the show and hide
 * helpers.
 */
#include "app/win32/WinCursorManager.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/IApplication.h"
#include "app/InputManager.h"
#include "app/System.h"
#include "graphics/FloatToInt.h"
#include "graphics/Image.h"

namespace Engine {

namespace {

// Width and height in pixels of both built-in hands, and the size passed to CreateCursor.
constexpr int kHandSize = 32;

// The built-in hands: 'X' black outline, 'o' white fill, anything else
// transparent. Rows not listed are transparent.
const char* const kPointingHand[] = {
    "",
    "",
    "",
    "",
    "...........XX",
    "..........XooX",
    "..........XooX",
    "..........XooX",
    "..........XooX",
    "..........XooXXX",
    "..........XooXooXXX",
    "..........XooXooXooXX",
    "..........XooXooXooXoX",
    "......XXX.XooXooXooXoX",
    "......XooXXoooooooooooX",
    ".......XooXoooooooooooX",
    "........XoXoooooooooooX",
    "........XooooooooooooX",
    ".........XoooooooooooX",
    ".........XooooooooooX",
    "..........XoooooooooX",
    "..........XoooooooooX",
    "...........XXXXXXXXX",
};

const char* const kOpenHand[] = {
    "",
    "",
    "",
    "............XX.XX",
    "...........XooXooX",
    ".........XXXooXooXXX",
    "........XooXooXooXooX",
    "........XooXooXooXooX",
    "........XooXooXooXooX",
    "........XooXooXooXooX",
    "........XooXooXooXooX",
    "........XooXooXooXooX",
    "...XXX..XooXooXooXooX",
    "...XooX.XoooooooooooX",
    "....XooXXoooooooooooX",
    ".....XooXoooooooooooX",
    "......XoooooooooooooX",
    ".......XooooooooooooX",
    "........XoooooooooooX",
    ".........XooooooooooX",
    ".........XoooooooooX",
    "..........XXXXXXXXX",
};

// Windows bit planes for a 32 x 32 cursor drawn as text: AND 1 keeps the
// screen, XOR 1 over AND 0 is white.
template <size_t Rows>
HCURSOR MakeHandCursor(const char* const (&art)[Rows], int hotX, int hotY) {
    // One bit per pixel, most significant bit leftmost, so a 32-pixel row takes four bytes.
    constexpr int kRowBytes = kHandSize / 8;
    uint8_t andPlane[kHandSize * kRowBytes];
    uint8_t xorPlane[kHandSize * kRowBytes];
    // Every pixel starts transparent (AND 1, XOR 0). Both 'X' and 'o' clear the AND bit, and only
    // 'o' also sets the XOR bit, so 'X' ends as AND 0, XOR 0, which is black.
    std::memset(andPlane, 0xFF, sizeof andPlane);
    std::memset(xorPlane, 0x00, sizeof xorPlane);
    // Rows past the art or past 32 stay transparent, and so do columns past a row's terminator or
    // past 32. Empty strings give blank rows at the top.
    for (size_t y = 0; y < Rows && y < static_cast<size_t>(kHandSize); ++y) {
        const char* row = art[y];
        for (int x = 0; x < kHandSize && row[x] != '\0'; ++x) {
            if (row[x] != 'X' && row[x] != 'o') continue;
            // Example: pixel x = 13 of row y = 5 lands in byte 5 * 4 + 1 = 21 under the mask 0x80
            // >> 5 = 0x04.
            const size_t byte = y * kRowBytes + static_cast<size_t>(x) / 8;
            const uint8_t bit = static_cast<uint8_t>(0x80u >> (x % 8));
            andPlane[byte] = static_cast<uint8_t>(andPlane[byte] & ~bit);
            if (row[x] == 'o') xorPlane[byte] = static_cast<uint8_t>(xorPlane[byte] | bit);
        }
    }
    // A null result from Windows is stored as it is; Destroy accepts null.
    return CreateCursor(nullptr, hotX, hotY, kHandSize, kHandSize, andPlane, xorPlane);
}

// Takes the handle by reference so the member is cleared too. A second call, such as
// CreateOsCursors followed by the destructor, then does nothing.
void Destroy(HCURSOR& cursor) {
    if (cursor != nullptr) DestroyCursor(cursor);
    cursor = nullptr;
}

}  // namespace

WinCursorManager::WinCursorManager() = default;

// Icons are destroyed first, then the hands; each step clears the handles it destroys.
WinCursorManager::~WinCursorManager() {
    for (int kind = 0; kind < kKindCount; ++kind) DestroyKindIcons(kind);
    DestroyOsCursors();
}

// Checks run in order of priority. An inactive or input-suspended application, or a pointer
// outside the client area, gets the stock arrow, and a touch session with no mouse hides
// everything. Only after that does the current kind decide. A missing application or input manager
// skips its check rather than failing.
void WinCursorManager::UpdateCursor() {
    const std::shared_ptr<IApplication> application = System::GetApplication();
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    if ((application && (!application->IsActive() || application->IsInputSuspended())) ||
        (input && !input->IsPointerInClient())) {
        ShowArrowCursor();
        return;
    }
    if (input && !input->HasMouse() && input->IsTouchActive()) {
        ForceHideOsCursor();
        return;
    }
    if (ShouldShowOsCursor()) {
        ApplyOsCursor(mCurrentKind);
    } else if (mEnabled) {
        SetCursorKind(mCurrentKind);
    } else {
        ForceHideOsCursor();
    }
}

// A kind with its own first icon is drawn by Windows, so the software cursor counts as hidden;
// otherwise the base class decides.
bool WinCursorManager::IsSoftwareCursorShown() {
    if (IconOf(mCurrentKind) != nullptr) return false;
    return ICursorManager::IsSoftwareCursorShown();
}

// The display count settles at 0 (shown) or -1 (hidden) rather than growing
// by one every frame, so that the opposite change never needs a long run of
// calls.
void WinCursorManager::ShowOsCursor() {
    // ShowCursor returns the new count. Example: from -3 the first loop calls until it reaches 0;
    // from 2 the second loop brings it back down to 0.
    int count = ShowCursor(TRUE);
    while (count < 0) count = ShowCursor(TRUE);
    while (count > 0) count = ShowCursor(FALSE);
}

void WinCursorManager::ForceHideOsCursor() {
    // From 0 one call gives -1 and both loops stop; from -4 the second loop raises the count back
    // to -1.
    int count = ShowCursor(FALSE);
    while (count >= 0) count = ShowCursor(FALSE);
    while (count < -1) count = ShowCursor(TRUE);
}

void WinCursorManager::HideOsCursor() {
    // A kind with a first icon is shown by a system cursor that must stay visible, so hiding is
    // skipped.
    if (IconOf(mCurrentKind) == nullptr) ForceHideOsCursor();
}

void WinCursorManager::ShowArrowCursor() {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    ShowOsCursor();
}

// Kind numbers index this table. Kinds 1 and 2 are the built-in hands, which are null until
// CreateOsCursors runs. Kind 11 gives null, so SetCursor removes the cursor image, and any other
// number, negatives included, gets the help cursor.
HCURSOR WinCursorManager::SystemCursorOf(int kind) const {
    switch (kind) {
        case 0:
            return LoadCursor(nullptr, IDC_ARROW);
        case 1:
            return mPointingHand;
        case 2:
            return mOpenHand;
        case 3:
            return LoadCursor(nullptr, IDC_IBEAM);
        case 4:
            return LoadCursor(nullptr, IDC_NO);
        case 5:
            return LoadCursor(nullptr, IDC_SIZEALL);
        case 6:
            return LoadCursor(nullptr, IDC_SIZENESW);
        case 7:
            return LoadCursor(nullptr, IDC_SIZENS);
        case 8:
            return LoadCursor(nullptr, IDC_SIZENWSE);
        case 9:
            return LoadCursor(nullptr, IDC_SIZEWE);
        case 10:
            return LoadCursor(nullptr, IDC_WAIT);
        case 11:
            return nullptr;
        default:
            return LoadCursor(nullptr, IDC_HELP);
    }
}

void WinCursorManager::ApplyOsCursor(int kind) {
    // A kind's second icon wins over its stock cursor; the first icon is not consulted here. Kinds
    // that IsKnownKind rejects never index the array.
    HCURSOR cursor = IsKnownKind(kind) ? mSecondIcons[kind] : nullptr;
    if (cursor == nullptr) cursor = SystemCursorOf(kind);
    SetCursor(cursor);
    ShowOsCursor();
}

void WinCursorManager::CreateOsCursors() {
    // Destroying first keeps a repeated call from leaking the previous pair.
    DestroyOsCursors();
    // Hot spots are pixel offsets from the top-left of the 32 x 32 art.
    mPointingHand = MakeHandCursor(kPointingHand, 11, 4);
    mOpenHand = MakeHandCursor(kOpenHand, 15, 10);
}

void WinCursorManager::DestroyOsCursors() {
    Destroy(mPointingHand);
    Destroy(mOpenHand);
}

void WinCursorManager::SetUseCustomCursors(bool use) {
    // Re-applies the current kind so the switch between icon and software cursor takes effect at
    // once.
    ICursorManager::SetUseCustomCursors(use);
    SetCursorKind(mCurrentKind);
}

bool WinCursorManager::SetCursorImage(int kind, Image* image, Image* secondImage) {
    // When the base class rejects the change nothing is destroyed and the old icons stay.
    if (!ICursorManager::SetCursorImage(kind, image, secondImage)) return false;
    // Icons of an image that is replaced or removed go with it.
    DestroyKindIcons(kind);
    // The hot spot is half the cell size, truncated with 0 as the fallback, plus an offset read
    // from the image. A null image gives a null icon, so a kind may end up with only one of its
    // two icons.
    const auto makeIcon = [this](Image* source) -> HCURSOR {
        if (source == nullptr) return nullptr;
        const int hotX = TruncateOr(source->GetCellWidth(), 0) / 2 + source->GetHotSpotY();
        const int hotY = TruncateOr(source->GetCellHeight(), 0) / 2 + source->GetHotSpotX();
        return CreateCursorFromImage(source, hotX, hotY);
    };
    mIcons[kind] = makeIcon(image);
    mSecondIcons[kind] = makeIcon(secondImage);
    return true;
}

void WinCursorManager::SetCursorKind(int kind) {
    ICursorManager::SetCursorKind(kind);
    // With custom cursors off only the base state changes; UpdateCursor and ApplyOsCursor then
    // drive the system cursor.
    if (!UsesCustomCursors()) return;
    HCURSOR icon = IconOf(kind);
    if (icon != nullptr) {
        SetCursor(icon);
        ShowOsCursor();
    } else {
        // The software cursor takes over.
        ForceHideOsCursor();
    }
}

bool WinCursorManager::IsOsCursorShown() {
    // The hide call's result is discarded; the show call returns the count as it was before both
    // calls.
    ShowCursor(FALSE);
    return ShowCursor(TRUE) >= 0;
}

// Any image wider or taller than Platform::kSystemCursorSize gets null rather than a scaled
// cursor, which leaves such kinds to the software cursor.
HCURSOR WinCursorManager::CreateCursorFromImage(Image* image, int hotX, int hotY) {
    if (image == nullptr) return nullptr;
    int width = 0;
    int height = 0;
    image->GetTexturedSize(width, height);
    if (width <= 0 || height <= 0) return nullptr;
    if (width > Platform::kSystemCursorSize || height > Platform::kSystemCursorSize) return nullptr;
    // One 32-bit value per pixel, with the buffer size given in bytes. A 24 x 24 image passes 576
    // pixels as 2304 bytes.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!image->GetPixels(pixels.data(), pixels.size() * sizeof(uint32_t))) return nullptr;
    return Platform::CreateColorCursor(pixels.data(), width, height, hotX, hotY);
}

void WinCursorManager::DestroyKindIcons(int kind) {
    // Kinds that IsKnownKind rejects own no slots.
    if (!IsKnownKind(kind)) return;
    Destroy(mIcons[kind]);
    Destroy(mSecondIcons[kind]);
}

}  // namespace Engine
