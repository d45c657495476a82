/*
 * Keeps a widget tree ordered, in step with its widget manager and redrawn where needed, and walks
 * it for ticks, drawing and pointer search. Children sit in a list kept in ascending z-priority,
 * and each z-order move reinserts through InsertByPriority. Attaching and detaching copy the
 * manager pointer through the whole subtree and make the manager forget detached widgets. Each
 * walk applies a node's add and remove masks to the state on entry and restores the two masks on
 * exit. The update walk runs through mUpdateIt, which RemoveFromList steps past a removed child so
 * a child can leave during its own tick.
 */
#include "app/WidgetContainer.h"

#include <algorithm>
#include <vector>

#include "app/Widget.h"
#include "app/WidgetApplication.h"
#include "app/WidgetManager.h"
#include "foundation/SaturatingCast.h"
#include "graphics/Graphics.h"

namespace Engine {

namespace {

// 0 when neither was met, 1 when `a` came first, 2 when `b` did.
int FindFirstOf(const WidgetContainer& node, const Widget* a, const Widget* b) {
    // A child is checked before its own subtree, and the subtree before later siblings, so the
    // answer follows drawing order: with root children [P, Q], `a` inside P and `b` equal to Q,
    // the result is 1.
    for (const Widget* child : node.GetChildren()) {
        if (child == a) return 1;
        if (child == b) return 2;
        const int inChild = FindFirstOf(*child, a, b);
        if (inChild != 0) return inChild;
    }
    return 0;
}

}  // namespace

WidgetContainer::~WidgetContainer() = default;

IntRect WidgetContainer::GetBounds() const {
    return IntRect(SaturatingCast<int>(mX), SaturatingCast<int>(mY), mWidth, mHeight);
}

bool WidgetContainer::OverlapsWidget(const WidgetContainer& other) const {
    const IntRect a = GetBounds();
    const IntRect b = other.GetBounds();
    // 64-bit sums: widget sizes are arbitrary integers.
    const long long left = std::max<long long>(a.x, b.x);
    const long long top = std::max<long long>(a.y, b.y);
    const long long right = std::min<long long>(static_cast<long long>(a.x) + a.width,
                                                static_cast<long long>(b.x) + b.width);
    const long long bottom = std::min<long long>(static_cast<long long>(a.y) + a.height,
                                                 static_cast<long long>(b.y) + b.height);
    return right > left && bottom > top;
}

bool WidgetContainer::ContainsChild(const Widget* widget) const {
    return std::find(mChildren.begin(), mChildren.end(), widget) != mChildren.end();
}

void WidgetContainer::InsertByPriority(ChildList::iterator start, Widget* widget) {
    const int z = widget->GetZPriority();
    auto it = start;
    for (; it != mChildren.end(); ++it) {
        const int other = (*it)->GetZPriority();
        // An equal priority met going forward takes the widget in front of it, so starting at
        // begin() puts it at the bottom of its group.
        if (other == z) {
            mChildren.insert(it, widget);
            return;
        }
        // The first higher priority ends the forward walk; the backward walk below finds the spot.
        if (other > z) break;
    }
    // Backward: after the last child at or below `z`. Inserting 1 from end() into priorities [0,
    // 0, 1, 2] gives [0, 0, 1, 1*, 2].
    while (it != mChildren.begin()) {
        --it;
        if ((*it)->GetZPriority() <= z) {
            mChildren.insert(std::next(it), widget);
            return;
        }
    }
    // No child at or below `z`, or an empty list: the widget becomes the bottom child.
    mChildren.push_front(widget);
}

WidgetContainer::ChildList::iterator WidgetContainer::RemoveFromList(ChildList::iterator position) {
    // The walk now stands on the next sibling; mIteratorMoved stops WalkChildren from stepping
    // again and skipping it.
    if (mUpdateIt == position) {
        ++mUpdateIt;
        mIteratorMoved = true;
    }
    return mChildren.erase(position);
}

void WidgetContainer::AttachChild(Widget* widget) {
    // Null and an existing child are ignored, so attaching twice adds no duplicate.
    if (widget == nullptr || ContainsChild(widget)) return;
    // A widget lives in one container at a time.
    if (widget->mParent != nullptr) widget->mParent->DetachChild(widget);
    // Started from end(), so the new child goes on top of the children with its z-priority.
    InsertByPriority(mChildren.end(), widget);
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    // Only in a live tree: descendants get the manager, the covered area is redrawn in full, and
    // the hover state is checked again.
    if (IsInManagerTree()) {
        WidgetManager* manager = mWidgetManager;
        widget->OnAttachedToManager(manager);
        widget->RequestFullRedraw();
        manager->RecheckHover();
    }
    RequestRedraw();
}

void WidgetContainer::DetachFromManager(Widget* widget) {
    WidgetManager* manager = widget->mWidgetManager;
    if (manager == nullptr) return;
    // The manager forgets the widget before its subtree does, and the pointer is cleared last,
    // after the redraw request.
    manager->DropWidgetReferences(widget);
    widget->OnDetachedFromManager(manager);
    widget->RequestFullRedraw();
    widget->mWidgetManager = nullptr;
}

void WidgetContainer::DetachChild(Widget* widget) {
    auto position = std::find(mChildren.begin(), mChildren.end(), widget);
    if (position == mChildren.end()) return;
    // Runs while mParent still points here, so the full redraw it requests reaches this container
    // and the siblings the widget covered.
    if (widget->IsInManagerTree()) DetachFromManager(widget);
    widget->mParent = nullptr;
    // The manager's handlers may have reordered the list meanwhile.
    position = std::find(mChildren.begin(), mChildren.end(), widget);
    if (position != mChildren.end()) RemoveFromList(position);
}

void WidgetContainer::DetachAllChildren(bool recursive, bool deleteThem) {
    while (!mChildren.empty()) {
        Widget* child = mChildren.front();
        DetachChild(child);
        // The subtree is handled after the child leaves this list; with `deleteThem` a child's own
        // children are deleted before it.
        if (recursive) child->DetachAllChildren(recursive, deleteThem);
        if (deleteThem) delete child;
    }
}

void WidgetContainer::OnAttachedToManager(WidgetManager* manager) {
    // Over a copy: the children's handlers may change the list.
    const std::vector<Widget*> children(mChildren.begin(), mChildren.end());
    for (Widget* child : children) {
        // Set before the call, so the child's handlers and its own subtree see the manager.
        child->mWidgetManager = manager;
        child->OnAttachedToManager(manager);
    }
    RequestRedraw();
}

void WidgetContainer::OnDetachedFromManager(WidgetManager* manager) {
    const std::vector<Widget*> children(mChildren.begin(), mChildren.end());
    for (Widget* child : children) {
        manager->DropWidgetReferences(child);
        child->OnDetachedFromManager(manager);
        child->mWidgetManager = nullptr;
    }
    // dynamic_cast gives null when this node is not a Widget.
    manager->ClearPopupIf(dynamic_cast<const Widget*>(this));
}

bool WidgetContainer::LiesBelow(const Widget* a, const Widget* b) const {
    return FindFirstOf(*this, a, b) == 1;
}

void WidgetContainer::MoveChild(Widget* widget, Placement placement, Widget* other) {
    auto position = std::find(mChildren.begin(), mChildren.end(), widget);
    if (position == mChildren.end()) return;
    // Removed first, so the search for `other` and the insertion never meet the widget itself; if
    // `other` is the widget, it is not found and the widget goes to the top of its priority.
    RemoveFromList(position);
    ChildList::iterator start = mChildren.end();
    if (placement == Placement::kBottom) {
        start = mChildren.begin();
    } else if (placement != Placement::kTop) {
        auto at = std::find(mChildren.begin(), mChildren.end(), other);
        if (at != mChildren.end()) start = placement == Placement::kAbove ? std::next(at) : at;
    }
    InsertByPriority(start, widget);
    // Called even when the position ends up unchanged.
    widget->OnZOrderChanged();
}

void WidgetContainer::RaiseChild(Widget* widget) {
    MoveChild(widget, Placement::kTop, nullptr);
}

void WidgetContainer::LowerChild(Widget* widget) {
    MoveChild(widget, Placement::kBottom, nullptr);
}

void WidgetContainer::PlaceChildBelow(Widget* widget, Widget* other) {
    MoveChild(widget, Placement::kBelow, other);
}

void WidgetContainer::PlaceChildAbove(Widget* widget, Widget* other) {
    MoveChild(widget, Placement::kAbove, other);
}

WidgetPoint WidgetContainer::GetScreenPosition() const {
    // Adds each ancestor's position, the root's included: a child at (5, 7) in a parent at (100,
    // 50) under a root at (0, 0) gives (105, 57).
    WidgetPoint point{SaturatingCast<int>(mX), SaturatingCast<int>(mY)};
    if (mParent != nullptr) {
        const WidgetPoint parent = mParent->GetScreenPosition();
        point.x = SaturatingAdd(point.x, parent.x);
        point.y = SaturatingAdd(point.y, parent.y);
    }
    return point;
}

void WidgetContainer::RequestRedraw() {
    if (mParent != nullptr)
        mParent->FlagChildForRedraw(static_cast<Widget*>(this));
    else
        mDirty = true;
}

void WidgetContainer::RequestFullRedraw() {
    if (mParent != nullptr)
        mParent->FlagChildForFullRedraw(static_cast<Widget*>(this));
    else
        mDirty = true;
}

void WidgetContainer::FlagChildForRedraw(Widget* child) {
    // An already dirty child stops here, which also ends the recursion over overlapping siblings.
    if (child->IsDirty()) return;
    RequestRedraw();
    child->SetDirty(true);
    // Sibling spreading happens only at the root; deeper containers just mark the child.
    if (mParent != nullptr) return;
    // Whatever lies beneath a translucent child shows through, so it takes the full path.
    if (child->IsTranslucent()) {
        FlagChildForFullRedraw(child);
        return;
    }
    // Visible siblings above that overlap it are drawn over it again.
    const std::vector<Widget*> children(mChildren.begin(), mChildren.end());
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end()) return;
    for (++it; it != children.end(); ++it) {
        Widget* sibling = *it;
        // A sibling flagged here flags the overlapping siblings above it in turn.
        if (sibling->IsVisible() && sibling->OverlapsWidget(*child)) FlagChildForRedraw(sibling);
    }
}

void WidgetContainer::FlagChildForFullRedraw(Widget* child) {
    RequestFullRedraw();
    child->SetDirty(true);
    if (mParent != nullptr) return;
    const std::vector<Widget*> children(mChildren.begin(), mChildren.end());
    auto at = std::find(children.begin(), children.end(), child);
    if (at == children.end()) return;

    // The child's bounds clipped to the root's own rectangle.
    const IntRect bounds = child->GetBounds();
    // Inclusive corners: a child at x -5 with width 30 in a root 20 wide gives left 0 and right
    // 19.
    const int left = std::max(bounds.x, 0);
    const int top = std::max(bounds.y, 0);
    const int right = static_cast<int>(
        std::min<long long>(static_cast<long long>(bounds.x) + bounds.width, mWidth) - 1);
    const int bottom = static_cast<int>(
        std::min<long long>(static_cast<long long>(bounds.y) + bounds.height, mHeight) - 1);

    // Below: everything the child showed through, down to a sibling that
    // covers it completely.
    for (auto it = at; it != children.begin();) {
        --it;
        Widget* sibling = *it;
        if (!sibling->IsVisible()) continue;
        // A visible opaque sibling holding both corners hides everything under it, so the walk
        // ends there.
        if (!sibling->IsTranslucent() && sibling->ContainsPoint(left, top) &&
            sibling->ContainsPoint(right, bottom)) {
            sibling->RequestRedraw();
            break;
        }
        if (sibling->OverlapsWidget(*child)) sibling->RequestRedraw();
    }
    // Siblings above are redrawn whatever their opacity.
    for (auto it = std::next(at); it != children.end(); ++it) {
        Widget* sibling = *it;
        if (sibling->IsVisible() && sibling->OverlapsWidget(*child)) sibling->RequestRedraw();
    }
}

void WidgetContainer::FlagTreeForRedraw() {
    RequestRedraw();
    for (Widget* child : mChildren) {
        // Marked dirty before recursing, so the child's own RequestRedraw stops at
        // FlagChildForRedraw's dirty check and only the first node's request climbs the tree.
        child->SetDirty(true);
        child->FlagTreeForRedraw();
    }
}

void WidgetContainer::Tick() {
    ++mUpdateCount;
}

bool WidgetContainer::IsManagerBaseModal(const Widget* widget) const {
    return mWidgetManager != nullptr && mWidgetManager->GetBaseModalWidget() == widget;
}

template <typename Visit>
void WidgetContainer::WalkChildren(WidgetFlagsState& state, const Visit& visit) {
    // The walk runs through a member iterator that detaching and z-order
    // moves step past a child they take out, so a child may remove, raise or
    // lower itself (or a sibling) during its tick without the walk skipping
    // or revisiting the wrong sibling.
    const ChildList::iterator outerIt = mUpdateIt;
    // Saved and restored, so a walk started inside another walk over this same container leaves
    // the outer one where it stood.
    const bool outerMoved = mIteratorMoved;
    mUpdateIt = mChildren.begin();
    while (mUpdateIt != mChildren.end()) {
        Widget* child = *mUpdateIt;
        mIteratorMoved = false;
        if (!child->IsInactive()) {
            // Checked before the visit, so the base modal child and everything walked after it see
            // atOrAboveModal set.
            if (IsManagerBaseModal(child)) state.atOrAboveModal = true;
            visit(*child);
        }
        if (mIteratorMoved) continue;
        ++mUpdateIt;
    }
    mUpdateIt = outerIt;
    mIteratorMoved = outerMoved;
}

void WidgetContainer::TickTree(WidgetFlagsState& state) {
    // Only the two masks are restored at the end; atOrAboveModal, once set, stays set for the rest
    // of the pass.
    const WidgetFlagsState saved = state;
    state.normalMask = ApplyMasks(state.normalMask, mAddMask, mRemoveMask);
    state.belowModalMask = ApplyMasks(state.belowModalMask, mAddMask, mRemoveMask);
    const int mask = state.Effective();
    if ((mask & WidgetFlags::kRedrawEachUpdate) != 0) RequestRedraw();
    if (IsInManagerTree() && (mask & WidgetFlags::kUpdate) != 0) {
        const int stamp = mWidgetManager->GetUpdateCount();
        // The stamp keeps Tick to once for each manager update count, even if the walk reaches the
        // node twice.
        if (stamp != mLastTickStamp) {
            mLastTickStamp = stamp;
            Tick();
        }
    }
    WalkChildren(state, [&state](Widget& child) { child.TickTree(state); });
    state.normalMask = saved.normalMask;
    state.belowModalMask = saved.belowModalMask;
}

void WidgetContainer::TickTreeTimed(WidgetFlagsState& state, float seconds) {
    const WidgetFlagsState saved = state;
    state.normalMask = ApplyMasks(state.normalMask, mAddMask, mRemoveMask);
    state.belowModalMask = ApplyMasks(state.belowModalMask, mAddMask, mRemoveMask);
    const int mask = state.Effective();
    if ((mask & WidgetFlags::kRedrawEachUpdate) != 0) RequestRedraw();
    // Unlike TickTree there is no stamp check, and it also runs outside a manager tree.
    if ((mask & WidgetFlags::kUpdate) != 0) TickTimed(seconds);
    WalkChildren(state, [&state, seconds](Widget& child) { child.TickTreeTimed(state, seconds); });
    state.normalMask = saved.normalMask;
    state.belowModalMask = saved.belowModalMask;
}

void WidgetContainer::RenderTree(WidgetFlagsState& state, Graphics& g) {
    WidgetManager* manager = mWidgetManager;
    Widget* self = dynamic_cast<Widget*>(this);
    // The widget's own view is set before its overlays and its drawing.
    if (self != nullptr && self->HasOwnView() && manager != nullptr &&
        manager->GetApplication() != nullptr)
        manager->GetApplication()->ApplyWidgetView(self);
    // Overlays the manager holds for this node's overlay priority are drawn before the node
    // itself.
    if (manager != nullptr && manager->HasOverlaysBelow(mOverlayPriority))
        manager->DrawQueuedOverlays(mOverlayPriority);

    const WidgetFlagsState saved = state;
    state.normalMask = ApplyMasks(state.normalMask, mAddMask, mRemoveMask);
    state.belowModalMask = ApplyMasks(state.belowModalMask, mAddMask, mRemoveMask);
    if ((state.Effective() & WidgetFlags::kDraw) != 0) Render(g);
    for (Widget* child : mChildren) {
        // Hidden children are skipped with their whole subtree; inactive ones are still drawn.
        if (!child->IsVisible()) continue;
        if (IsManagerBaseModal(child)) state.atOrAboveModal = true;
        // A copy for each child, so one child's origin move never reaches its siblings; the
        // offsets add up down the tree.
        Graphics copy(g);
        copy.MoveOrigin(child->GetX(), child->GetY());
        child->RenderTree(state, copy);
        child->SetDirty(false);
    }
    state.normalMask = saved.normalMask;
    state.belowModalMask = saved.belowModalMask;
}

void WidgetContainer::VisitTree() {
    // Visits this node before its children in list order, with no check of masks, visibility or
    // activity.
    OnVisit();
    for (Widget* child : mChildren) child->VisitTree();
}

Widget* WidgetContainer::FindWidgetAt(int x, int y, int flags, bool& found, int& localX,
                                      int& localY) {
    const int own = ApplyMasks(flags, mAddMask, mRemoveMask);
    bool belowModal = false;
    // Top child first, so the topmost hit wins.
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        Widget* child = *it;
        int mask = ApplyMasks(own, child->GetAddMask(), child->GetRemoveMask());
        // Children below the base modal child get the manager's below-modal masks; the modal child
        // itself keeps the normal ones, since belowModal is set after its mask.
        if (belowModal && mWidgetManager != nullptr)
            mask = ApplyMasks(mask, mWidgetManager->GetBelowModalAddMask(),
                              mWidgetManager->GetBelowModalRemoveMask());
        if (IsManagerBaseModal(child)) belowModal = true;
        if ((mask & WidgetFlags::kAllowMouse) == 0) continue;
        if (!child->IsVisible() && !child->IsFoundWhileHidden()) continue;
        if (child->IsInactive()) continue;

        const int childX = SaturatingCast<int>(child->GetX());
        const int childY = SaturatingCast<int>(child->GetY());
        // Descendants are searched first, so a hit deep inside wins over the child; a point x of
        // 120 with the child at x 100 arrives as 20.
        Widget* inner = child->FindWidgetAt(SaturatingSubtract(x, childX), SaturatingSubtract(y, childY), mask, found, localX, localY);
        if (found) return inner;

        int px = x;
        int py = y;
        // Only the child's own test uses the converted point; its descendants got the unconverted
        // one.
        child->GameToWindowPoint(px, py);
        if (child->IsHitTestable() && child->InnerContainsPoint(px, py) &&
            child->HitTestPoint(SaturatingSubtract(px, childX), SaturatingSubtract(py, childY))) {
            found = true;
            localX = SaturatingSubtract(px, childX);
            localY = SaturatingSubtract(py, childY);
            return child;
        }
    }
    found = false;
    return nullptr;
}

}  // namespace Engine
