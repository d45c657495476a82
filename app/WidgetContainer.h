#pragma once
// A node of the widget tree: owns the ordering of its children (bottom
// first, kept in ascending z-priority), their redraw flagging, the update and
// draw walks and the search for the widget under a point. Positions are in
// the parent's coordinates. Children are plain pointers: whoever created a
// widget keeps it alive. Main thread only.
#include <list>

#include "app/WidgetFlagsState.h"
#include "foundation/IntRect.h"
#include "foundation/Transform2D.h"

namespace Engine {

class Graphics;
class Widget;
class WidgetManager;

struct WidgetPoint {
    int x = 0;
    int y = 0;
};

class WidgetContainer {
public:
    using ChildList = std::list<Widget*>;

    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    virtual ~WidgetContainer();

    // Truncated position and size.
    virtual IntRect GetBounds() const;
    // Positive common area; rectangles that only touch do not overlap.
    virtual bool OverlapsWidget(const WidgetContainer& other) const;
    virtual void AttachChild(Widget* widget);
    virtual void DetachChild(Widget* widget);
    virtual bool ContainsChild(const Widget* widget) const;
    // The widget manager forgets the widget; empty in a plain container.
    virtual void DropWidgetReferences(Widget* /*widget*/) {}
    // Detaches every child; `deleteThem` deletes them too, so it is only for
    // children that nothing else owns.
    virtual void DetachAllChildren(bool recursive, bool deleteThem);
    virtual void SetFocusTo(Widget* /*widget*/) {}
    // Depth first in list order: whether `a` comes before `b`.
    virtual bool LiesBelow(const Widget* a, const Widget* b) const;
    virtual void FlagTreeForRedraw();
    virtual void RaiseChild(Widget* widget);
    virtual void LowerChild(Widget* widget);
    // Next to `other`, as far as the z-priority order allows; at the top of
    // its priority when `other` is not a child.
    virtual void PlaceChildBelow(Widget* widget, Widget* other);
    virtual void PlaceChildAbove(Widget* widget, Widget* other);
    virtual WidgetPoint GetScreenPosition() const;
    virtual void FlagChildForRedraw(Widget* child);
    virtual void RequestRedraw();
    virtual void FlagChildForFullRedraw(Widget* child);
    virtual void RequestFullRedraw();
    virtual void OnAttachedToManager(WidgetManager* manager);
    virtual void OnDetachedFromManager(WidgetManager* manager);
    virtual void Tick();
    virtual void TickTree(WidgetFlagsState& state);
    virtual void TickTimed(float /*seconds*/) {}
    virtual void TickTreeTimed(WidgetFlagsState& state, float seconds);
    virtual void Render(Graphics& /*g*/) {}
    virtual void RenderTree(WidgetFlagsState& state, Graphics& g);
    virtual void VisitTree();
    virtual void OnVisit() {}
    virtual void SetDrawTransform(const Transform2D& transform) { mDrawTransform = transform; }

    // The deepest, topmost widget under (x, y), given in this container's
    // coordinates, or null; `localX`, `localY` receive the point in the
    // found widget's own coordinates.
    Widget* FindWidgetAt(int x, int y, int flags, bool& found, int& localX, int& localY);

    const ChildList& GetChildren() const { return mChildren; }
    WidgetContainer* GetParent() const { return mParent; }
    WidgetManager* GetWidgetManager() const { return mWidgetManager; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    bool IsDirty() const { return mDirty; }
    void SetDirty(bool dirty) { mDirty = dirty; }
    int GetUpdateCount() const { return mUpdateCount; }
    int GetAddMask() const { return mAddMask; }
    int GetRemoveMask() const { return mRemoveMask; }
    void SetFlagMasks(int add, int remove) {
        mAddMask = add;
        mRemoveMask = remove;
    }
    bool IsTranslucent() const { return mTranslucent; }
    void SetTranslucent(bool translucent) { mTranslucent = translucent; }
    int GetOverlayPriority() const { return mOverlayPriority; }
    void SetOverlayPriority(int priority) { mOverlayPriority = priority; }
    // Takes effect when the widget is next inserted (attached or moved).
    int GetZPriority() const { return mZPriority; }
    void SetZPriority(int priority) { mZPriority = priority; }
    const Transform2D& GetDrawTransform() const { return mDrawTransform; }

protected:
    // Inserts `widget` by z-priority, walking forward from `start` and, past
    // a higher priority or the end, backward.
    void InsertByPriority(ChildList::iterator start, Widget* widget);
    // Removes a child, first stepping the update walk past it when it stands
    // there, so the walk goes on with the next sibling.
    ChildList::iterator RemoveFromList(ChildList::iterator position);
    // Recursively takes `widget` out of the manager's live tree.
    static void DetachFromManager(Widget* widget);
    bool IsInManagerTree() const { return mWidgetManager != nullptr; }
    bool IsManagerBaseModal(const Widget* widget) const;

    ChildList mChildren;
    WidgetContainer* mParent = nullptr;
    WidgetManager* mWidgetManager = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    int mWidth = 0;
    int mHeight = 0;
    bool mDirty = false;
    int mUpdateCount = 0;
    int mLastTickStamp = 0;
    int mAddMask = 0;
    int mRemoveMask = 0;
    bool mTranslucent = false;
    int mOverlayPriority = 0;
    int mZPriority = 0;
    Transform2D mDrawTransform;

private:
    template <typename Visit>
    void WalkChildren(WidgetFlagsState& state, const Visit& visit);
    enum class Placement { kTop, kBottom, kBelow, kAbove };
    void MoveChild(Widget* widget, Placement placement, Widget* other);

    // The update walks' position; end() while no walk runs.
    ChildList::iterator mUpdateIt = mChildren.end();
    bool mIteratorMoved = false;
};

}  // namespace Engine
