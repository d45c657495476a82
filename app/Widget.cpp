/*
 * Base widget behaviour: placement and hit tests, redraw requests on visibility and activity
 * changes, and a colour palette. It also handles tab focus, button-code decoding, drawing numbers
 * from a digit strip, and holding resource groups for loading. Zoom, input, cursor, font and
 * resource-group services are read from the current WidgetServices at call time, and each step
 * that needs an absent service does nothing. Parent, child and widget-manager links are raw
 * pointers, and the destructor unlinks the parent and child links both ways.
 */
#include "app/Widget.h"

#include <climits>
#include <string>

#include "app/CursorKindControl.h"
#include "app/DefaultFontSource.h"
#include "app/IZoomManager.h"
#include "app/InputManager.h"
#include "app/ResourceGroup.h"
#include "app/ResourceGroupSource.h"
#include "app/WidgetManager.h"
#include "app/WidgetServices.h"
#include "foundation/SaturatingCast.h"
#include "graphics/FloatToInt.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace Engine {

namespace {

// Opaque black, returned for missing entries and used to pad a grown palette.
const Color kDefaultPaletteColor(0, 0, 0, 255);

// Signed code of the input road -> button index and click count.
void ConvertButtonCode(int code, int& index, int& clickCount) {
    // Code 3 stands on its own as button index 2 with a single click.
    if (code == 3) {
        index = 2;
        clickCount = 1;
        return;
    }
    index = code < 0 ? 1 : 0;
    // Codes 2 and -2 give (0, 2) and (1, 2). INT_MIN has no positive negation in int, so its count
    // becomes INT_MAX.
    clickCount = code >= 0 ? code : (code == INT_MIN ? INT_MAX : -code);
}

bool RectContains(const IntRect& r, int x, int y) {
    // The sums are done in 64 bits so x + width near INT_MAX cannot wrap. The range is half-open:
    // x 10 with width 5 contains 10 to 14.
    return x >= r.x && static_cast<long long>(x) < static_cast<long long>(r.x) + r.width &&
           y >= r.y && static_cast<long long>(y) < static_cast<long long>(r.y) + r.height;
}

}  // namespace

Widget::Widget() {
    mInsets.SetEmpty();
}

Widget::~Widget() {
    if (mParent != nullptr) mParent->DetachChild(this);
    // The children outlive us in their owners' hands; they must not keep
    // pointing at a parent that is gone.
    for (Widget* child : mChildren) child->mParent = nullptr;
    mChildren.clear();
}

void Widget::Render(Graphics& g) {
    // Every render starts from the same graphics state. The font is the fonts service's default,
    // or none without that service.
    g.SetDrawColor(Color(255, 255, 255, 255));
    g.SetBlendMode(0);
    g.SetAuxFlag(true);
    g.SetBlendingEnabled(true);
    g.SetLinearFiltering(true);
    g.SetPixelSnapping(false);
    g.SetWrapMode(1);
    const auto& fonts = WidgetServices::Current().fonts;
    g.SetCurrentFont(fonts ? fonts->GetDefaultFont() : nullptr);
}

void Widget::SetShown(bool shown) {
    // An unchanged visibility requests no redraw and no hover recheck.
    if (shown == mVisible) return;
    mVisible = shown;
    if (shown)
        RequestRedraw();
    else
        RequestFullRedraw();
    // The widget under the pointer can change when this one appears or disappears.
    if (mWidgetManager != nullptr) mWidgetManager->RecheckHover();
}

void Widget::SetPaletteFromInts(const int* values, int count) {
    mPalette.clear();
    // Four ints (r, g, b, a) per colour, so the caller supplies 4 * count values. A null array
    // leaves the palette empty.
    for (int i = 0; values != nullptr && i < count; ++i) {
        const int* c = values + 4 * i;
        mPalette.push_back(Color(c[0], c[1], c[2], c[3]));
    }
    RequestRedraw();
}

void Widget::SetPalette(const int* values, int count) {
    mPalette.clear();
    for (int i = 0; values != nullptr && i < count; ++i) {
        // Three ints (r, g, b) per colour with alpha 255, so 3 * count values.
        const int* c = values + 3 * i;
        mPalette.push_back(Color(c[0], c[1], c[2], 255));
    }
    RequestRedraw();
}

void Widget::SetPaletteEntry(int index, const Color& color) {
    if (index < 0) return;
    // Growing pads with opaque black: setting index 5 on a 2-entry palette leaves entries 2 to 4
    // black. A negative index changes nothing and requests no redraw.
    if (static_cast<size_t>(index) >= mPalette.size())
        mPalette.resize(static_cast<size_t>(index) + 1, kDefaultPaletteColor);
    mPalette[static_cast<size_t>(index)] = color;
    RequestRedraw();
}

Color Widget::GetPaletteEntryOr(int index, const Color& fallback) const {
    if (index < 0 || static_cast<size_t>(index) >= mPalette.size()) return fallback;
    return mPalette[static_cast<size_t>(index)];
}

Color Widget::GetPaletteEntry(int index) const {
    return GetPaletteEntryOr(index, kDefaultPaletteColor);
}

void Widget::SetInactive(bool inactive) {
    if (inactive != mInactive) {
        mInactive = inactive;
        // Becoming inactive lets the manager drop what it holds for this widget.
        if (inactive && mWidgetManager != nullptr) mWidgetManager->DropWidgetReferences(this);
        RequestRedraw();
    }
    // This runs even when the widget was already active. When the last pointer position lies
    // inside, it is sent again so the manager's hover state catches up.
    if (!inactive && mWidgetManager != nullptr) {
        const WidgetPoint pointer = mWidgetManager->GetLastPointerPosition();
        if (ContainsPoint(pointer.x, pointer.y)) mWidgetManager->SetPointerAt(pointer.x, pointer.y);
    }
}

void Widget::UseHandCursor(bool hand) {
    if (mWidgetManager == nullptr) return;
    const auto& cursor = WidgetServices::Current().cursor;
    // Kind 1 for the hand and 0 otherwise. A widget with no manager changes no cursor.
    if (cursor) cursor->SetCursorKind(hand ? 1 : 0);
}

void Widget::PlaceRect(const IntRect& rect) {
    Place(static_cast<float>(rect.x), static_cast<float>(rect.y), rect.width, rect.height);
}

void Widget::Place(float x, float y, int width, int height) {
    // An exact compare, so an unchanged placement requests no redraw.
    if (x == mX && y == mY && width == mWidth && height == mHeight) return;
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    RequestRedraw();
}

void Widget::MoveTo(float x, float y) {
    Place(x, y, mWidth, mHeight);
}

void Widget::RenderOverlayAt(Graphics& g, int /*priority*/) {
    RenderOverlay(g);
}

void Widget::OnKeyPressed(int key) {
    // Only Tab moves focus, and only for a managed widget. Shift picks the previous link, and an
    // empty link leaves focus where it is.
    if (key != kTabKey || mWidgetManager == nullptr) return;
    const auto& input = WidgetServices::Current().inputManager;
    const bool backwards = input && input->IsShiftHeld();
    Widget* target = backwards ? mTabPrevious : mTabNext;
    if (target != nullptr) mWidgetManager->SetFocusTo(target);
}

void Widget::OnPointerDown(int /*x*/, int /*y*/, int buttonIndex, int /*clickCount*/) {
    // Only button index 0 fires the callback, and it does so on every click count.
    if (mClickCallback && buttonIndex == 0) mClickCallback(this);
}

void Widget::OnPointerDownButton(int x, int y, int code) {
    int index = 0;
    int clickCount = 0;
    ConvertButtonCode(code, index, clickCount);
    OnPointerDown(x, y, index, clickCount);
}

void Widget::OnPointerUpButton(int x, int y, int code) {
    int index = 0;
    int clickCount = 0;
    ConvertButtonCode(code, index, clickCount);
    // The plain release runs before the detailed one.
    OnPointerUpPlain(x, y);
    OnPointerUp(x, y, index, clickCount);
}

int Widget::CountDigits(int64_t n) const {
    int digits = 1;
    // Values below 10, negatives included, count as one digit: 0 gives 1 and 12345 gives 5.
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

void Widget::DrawDigits(Graphics& g, int64_t value, int x, int y, Image* strip, int spacing) {
    if (strip == nullptr || value < 0) return;
    // The strip holds the digits 0 to 9 side by side in equal cells, so a 200-pixel strip has
    // 20-pixel cells.
    const int cellWidth = strip->GetPixelWidth() / 10;
    const int cellHeight = strip->GetPixelHeight();
    const std::string digits = std::to_string(value);
    long long offset = 0;
    for (char c : digits) {
        const int digit = c - '0';
        const float cellX = static_cast<float>(x + offset);
        // A copy, so each digit's clip stays off g and off the next digit.
        Graphics cell(g);
        cell.IntersectClip(cellX, static_cast<float>(y), static_cast<float>(cellWidth),
                           static_cast<float>(cellHeight));
        // The strip is shifted left by digit cells so only that digit's cell lands in the clip.
        // For digit 3 at x 100 with 20-pixel cells, it is drawn at 40, and strip pixels 60 to 80
        // show at 100 to 120.
        cell.DrawImageAt(strip, cellX - static_cast<float>(cellWidth * digit),
                         static_cast<float>(y));
        // Spacing is added after each cell; a negative value makes the cells overlap.
        offset += cellWidth + spacing;
    }
}

bool Widget::ContainsPoint(int x, int y) const {
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    // A half-open test against the float position, as in RectContains.
    return px >= mX && px < mX + static_cast<float>(mWidth) && py >= mY &&
           py < mY + static_cast<float>(mHeight);
}

IntRect Widget::GetInnerRect() const {
    // The insets' x and y shrink the left and top, and their width and height shrink the right and
    // bottom. The float position is clamped into int range first.
    return IntRect(SaturatingCast<int>(mX) + mInsets.x, SaturatingCast<int>(mY) + mInsets.y,
                   mWidth - mInsets.x - mInsets.width, mHeight - mInsets.y - mInsets.height);
}

bool Widget::InnerContainsPoint(int x, int y) const {
    return RectContains(GetInnerRect(), x, y);
}

void Widget::GameToWindowPoint(int& x, int& y) const {
    // Only widgets flagged for window coordinates are converted; others keep the game point, as
    // does any widget when there is no zoom manager.
    if (!mWindowCoordinates) return;
    const auto& zoom = WidgetServices::Current().zoomManager;
    if (!zoom) return;
    const Vector2 window = zoom->GameToWindow(static_cast<float>(x), static_cast<float>(y));
    x = TruncateOr(window.x, x);
    y = TruncateOr(window.y, y);
}

void Widget::GetViewTransform(ViewRects& out) const {
    const auto& zoom = WidgetServices::Current().zoomManager;
    // Without a zoom manager, out keeps whatever the caller put there.
    if (zoom) out = zoom->GetDefaultViewRects();
}

void Widget::QueueOverlay(int priority) {
    if (mWidgetManager != nullptr) mWidgetManager->QueueOverlay(this, priority);
}

void Widget::LoadResourceGroupsIfNeeded() {
    ResourceNameList groups;
    ResourceNameList atlases;
    const auto& source = WidgetServices::Current().resourceGroups;
    const bool skipsListed = source && source->SkipsListedResourceGroups();
    // ListResourceGroups contributes only while mGroupsPending is set and the source does not skip
    // listed groups; otherwise the flag is cleared. GetResourceGroups then adds to the same lists
    // either way.
    if (!skipsListed && mGroupsPending)
        ListResourceGroups(groups, atlases);
    else
        mGroupsPending = false;
    GetResourceGroups(groups, atlases);
    QueueResourceGroups(groups, atlases);
}

void Widget::QueueResourceGroups(const ResourceNameList& groups, const ResourceNameList& atlases) {
    const std::shared_ptr<ResourceGroupSource> source = WidgetServices::Current().resourceGroups;
    if (!source) return;
    bool allLoaded = true;
    for (const std::string& name : groups) {
        std::shared_ptr<ResourceGroup> group;
        auto held = mGroups.find(name);
        // A held group is reused; a held empty entry is looked up again.
        if (held != mGroups.end() && held->second) {
            group = held->second;
        } else {
            group = source->GetGroupByName(name);
            mGroups[name] = group;
            // An undeclared group: load nothing rather than half a screen.
            if (!group) return;
        }
        if (!group->IsLoaded()) {
            group->QueueHeld();
            allLoaded = false;
        }
    }
    // With every group loaded, or no groups at all, no atlases are loaded and the loader is not
    // started.
    if (allLoaded) return;
    for (const std::string& atlas : atlases) source->LoadAtlases(atlas);
    source->StartResourceLoader();
}

void Widget::ForgetListedResourceGroups() {
    mGroupsPending = false;
    ResourceNameList groups;
    ResourceNameList atlases;
    ListResourceGroups(groups, atlases);
    // The dropped names are looked up again the next time QueueResourceGroups sees them.
    for (const std::string& name : groups) mGroups.erase(name);
}

bool Widget::ReleaseResourceGroups() {
    bool anyLoaded = false;
    for (const auto& entry : mGroups) {
        // The result reports whether any held group was loaded, but every hold is dropped
        // regardless.
        if (entry.second && entry.second->IsLoaded()) {
            anyLoaded = true;
            break;
        }
    }
    mGroups.clear();
    return anyLoaded;
}

}  // namespace Engine
