#pragma once
// A user-interface element: a tree node that can be seen and touched. Adds
// visibility, the disabled state, focus and pointer state, a colour table,
// insets, pointer and key handlers with default behaviour, and the screen's
// resource groups. Widgets are held by shared pointers outside the tree.
//
// Button codes reach the handlers two ways: the signed code of the input road
// (1 left, -1 right, 3 middle) and, after conversion, a button index (0 left,
// 1 right, 2 middle) with a click count.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ViewRect.h"
#include "app/WidgetContainer.h"
#include "foundation/Color.h"

namespace Engine {

class Image;
class ResourceGroup;

// Names a screen hands over to have its groups (or atlases) loaded.
using ResourceNameList = std::vector<std::string>;

class Widget : public WidgetContainer {
public:
    static constexpr int kTabKey = 9;

    Widget();
    // Leaves the tree first, so the manager forgets the widget.
    ~Widget() override;

    // Keeps a weak reference to the owning pointer.
    void SetSelf(const std::shared_ptr<Widget>& self) { mSelf = self; }
    std::shared_ptr<Widget> GetSelf() const { return mSelf.lock(); }

    // The widget draws with a freshly reset state: white, normal blending,
    // linear filtering, clamped wrapping and the default font.
    void Render(Graphics& g) override;

    virtual void OnScreenPushedOver(Widget* /*newScreen*/) {}
    virtual void OnScreenActivated() {}
    virtual void OnRightClickAnywhere() {}
    virtual void OnZOrderChanged() {}
    virtual void SetShown(bool shown);
    // `values` holds `count` quadruples (r, g, b, a).
    virtual void SetPaletteFromInts(const int* values, int count);
    // `values` holds `count` triples (r, g, b), alpha 255.
    virtual void SetPalette(const int* values, int count);
    // Grows the table with opaque black as needed.
    virtual void SetPaletteEntry(int index, const Color& color);
    virtual Color GetPaletteEntryOr(int index, const Color& fallback) const;
    // Opaque black past the end.
    virtual Color GetPaletteEntry(int index) const;
    virtual void SetInactive(bool inactive);
    virtual void UseHandCursor(bool hand);
    virtual void PlaceRect(const IntRect& rect);
    virtual void Place(float x, float y, int width, int height);
    virtual void MoveTo(float x, float y);
    virtual bool AcceptsFocus() const { return mAcceptsFocus; }
    virtual void RenderOverlayAt(Graphics& g, int priority);
    virtual void RenderOverlay(Graphics& /*g*/) {}
    virtual void OnFocusGained() { mHasFocus = true; }
    virtual void OnFocusLost() { mHasFocus = false; }
    virtual void OnCharTyped(wchar_t /*ch*/) {}
    // Tab moves the focus along the tab links (Shift+Tab backwards).
    virtual void OnKeyPressed(int key);
    virtual void OnKeyReleased(int /*key*/) {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerLeave() {}
    virtual void OnPointerMove(int /*x*/, int /*y*/) {}
    // Runs the click callback for the left button.
    virtual void OnPointerDown(int x, int y, int buttonIndex, int clickCount);
    virtual void OnPointerDownButton(int x, int y, int code);
    virtual void OnPointerUp(int /*x*/, int /*y*/, int /*buttonIndex*/, int /*clickCount*/) {}
    virtual void OnPointerUpButton(int x, int y, int code);
    virtual void OnPointerUpPlain(int /*x*/, int /*y*/) {}
    virtual void OnPointerDrag(int /*x*/, int /*y*/) {}
    virtual void OnWheel(int /*delta*/) {}
    // In the widget's own coordinates.
    virtual bool HitTestPoint(int /*x*/, int /*y*/) { return true; }
    virtual void SetHandCursorOnHover(bool hand) { mHandCursorOnHover = hand; }
    virtual bool HasHandCursorOnHover() const { return mHandCursorOnHover; }
    // Decimal digits of `n`; 1 for 0 to 9 and for negative values.
    virtual int CountDigits(int64_t n) const;
    // Draws a value from a strip of the glyphs 0 to 9 in equal cells;
    // negative values draw nothing.
    virtual void DrawDigits(Graphics& g, int64_t value, int x, int y, Image* strip, int spacing);
    // In the parent's coordinates.
    virtual bool ContainsPoint(int x, int y) const;
    // The bounds shrunk by the insets, in the parent's coordinates.
    virtual IntRect GetInnerRect() const;
    virtual bool InnerContainsPoint(int x, int y) const;
    // Maps a game point to the window for widgets that work in window
    // coordinates; others keep the point.
    virtual void GameToWindowPoint(int& x, int& y) const;
    virtual void GetViewTransform(ViewRects& out) const;
    virtual bool HasOwnView() const { return false; }
    virtual void GetResourceGroups(ResourceNameList& /*groups*/, ResourceNameList& /*atlases*/) {}
    virtual void ListResourceGroups(ResourceNameList& /*groups*/, ResourceNameList& /*atlases*/) {}

    // Asks the manager to draw this widget's overlay after the tree.
    void QueueOverlay(int priority);

    // Screen resource groups; the screen manager calls these.
    void LoadResourceGroupsIfNeeded();
    void QueueResourceGroups(const ResourceNameList& groups, const ResourceNameList& atlases);
    void ForgetListedResourceGroups();
    // Whether any held group was loaded; drops every held group.
    bool ReleaseResourceGroups();
    const std::map<std::string, std::shared_ptr<ResourceGroup>>& GetGroupTable() const {
        return mGroups;
    }
    bool AreGroupsPending() const { return mGroupsPending; }

    bool IsVisible() const { return mVisible; }
    bool IsInactive() const { return mInactive; }
    bool HasFocus() const { return mHasFocus; }
    bool IsPressed() const { return mPressed; }
    bool IsHovered() const { return mHovered; }
    bool IsHitTestable() const { return mHitTestable; }
    void SetHitTestable(bool hitTestable) { mHitTestable = hitTestable; }
    bool IsFoundWhileHidden() const { return mFoundWhileHidden; }
    void SetFoundWhileHidden(bool found) { mFoundWhileHidden = found; }
    bool UsesWindowCoordinates() const { return mWindowCoordinates; }
    void SetWindowCoordinates(bool window) { mWindowCoordinates = window; }
    void SetAcceptsFocus(bool accepts) { mAcceptsFocus = accepts; }
    void SetTabLinks(Widget* previous, Widget* next) {
        mTabPrevious = previous;
        mTabNext = next;
    }
    // Left, top, right, bottom.
    void SetInsets(int left, int top, int right, int bottom) {
        mInsets = IntRect(left, top, right, bottom);
    }
    void SetClickCallback(std::function<void(Widget*)> callback) {
        mClickCallback = std::move(callback);
    }
    const std::vector<Color>& GetPalette() const { return mPalette; }

private:
    friend class WidgetManager;

    std::weak_ptr<Widget> mSelf;
    bool mVisible = true;
    bool mHitTestable = true;
    bool mInactive = false;
    bool mHasFocus = false;
    bool mPressed = false;
    bool mHovered = false;
    bool mAcceptsFocus = false;
    bool mHandCursorOnHover = false;
    bool mFoundWhileHidden = false;
    bool mWindowCoordinates = false;
    Widget* mTabPrevious = nullptr;
    Widget* mTabNext = nullptr;
    std::vector<Color> mPalette;
    // x left, y top, width right, height bottom.
    IntRect mInsets;
    std::function<void(Widget*)> mClickCallback;
    std::map<std::string, std::shared_ptr<ResourceGroup>> mGroups;
    bool mGroupsPending = true;
};

}  // namespace Engine
