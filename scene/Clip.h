#pragma once
// One node of the scene graph: a named transform with one optional content,
// an optional motion modifier and render modifier, a colour, a visibility
// flag, a group mask and an ordered list of children (list order is draw
// order: the first child is drawn first, lowest).
//
// A parent owns its children; the parent, scene and self links are weak.
// Clips are made with Create, so GetSelf yields the owning pointer.
//
// Orders the game relies on:
//   Draw    visible? -> group mask (with a scene) -> modifier step -> W x V
//           -> draw-absolute graphics -> render modifier before -> content
//           -> children (same V) -> render modifier after
//   Update  group mask (hidden clips update) -> content -> children
//           -> modifier -> absolute size
//   Colour  children first, then the content; adding a child pushes nothing
//
// Child loops read the count before every step and hold the child they call:
// callbacks run inside an update may remove it (a sibling that moves into
// its place then waits for the next pass). Main thread only, except
// that lookups in an unchanging tree may run on several threads.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/Vector2.h"
#include "scene/ClipBase.h"
#include "scene/TClipContent.h"
#include "scene/TRenderModifer.h"
#include "scene/TTransModifer.h"

namespace Engine {

class ClipNameIndex;
class Graphics;
class Scene;

class Clip : public ClipBase {
public:
    using ClipPtr = std::shared_ptr<Clip>;
    using ClipList = std::vector<ClipPtr>;

    static ClipPtr Create(const std::string& name, const std::weak_ptr<Scene>& scene);
    static ClipPtr CreateNamed(const std::string& name);

    // Prefer Create: a clip made directly has no self link.
    Clip(const std::string& name, const std::weak_ptr<Scene>& scene);
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;
    // Removes every child (children held elsewhere survive, unparented).
    ~Clip() override;

    // Content operations. A clip as content: it pushes a new inherited
    // colour down; its Draw and Update are the clip's own below.
    void SetClipColor(const Color& color) override;
    // Pushes the world matrix to the content and every child.
    void OnTransformChanged() override;

    // The content is drawn with W x V, children with V itself: each child
    // composes its world matrix from its stored parent matrix.
    void Draw(Graphics& graphics, const Transform2D& view) override;
    virtual void DrawAt(Graphics& graphics, float x, float y);
    virtual void DrawSimple(Graphics& graphics);
    void Update(float dt) override;
    virtual void SetVisible(bool visible);
    virtual void Show(bool visible);
    virtual bool IsVisible() const;
    // Resolves names level by level below this clip; the first child of a
    // name wins.
    virtual ClipPtr FindChildByNames(const char* const* names, int32_t count) const;
    // The first component names a child of this clip, not the clip itself.
    virtual ClipPtr FindChild(const std::string& path) const;
    virtual std::shared_ptr<TRenderable> GetRenderable() const;
    virtual std::shared_ptr<TClipContent> GetContent() const;
    // The content without a shared copy, for per-frame checks; null when none.
    TClipContent* GetContentPointer() const { return mContent.get(); }
    virtual const std::string& GetName() const;
    // The owning pointer; a fresh default transform, never empty, for a
    // clip that no shared pointer owns.
    virtual std::shared_ptr<TTransform> GetSelf() const;
    virtual Vector2 GetPositionV() const;
    virtual Vector2 GetWorldPositionV() const;
    virtual std::shared_ptr<Scene> GetScene() const;
    virtual int32_t GetChildCount() const;
    // Empty outside [0, count).
    virtual ClipPtr GetChildAt(int32_t index) const;
    virtual const ClipList& GetChildren() const;
    virtual std::shared_ptr<TTransModifer> GetTransModifier() const;
    // Names from the top of the tree joined by ".", e.g. "_root.a".
    virtual std::string GetPath() const;
    // Own colour modulated by the inherited one.
    virtual Color GetDrawColor() const;
    virtual void SetGroupMask(uint32_t mask);
    virtual uint32_t GetGroupMask() const;
    // Hit tests. Only an image content can be hit (an image without a hit
    // map answers true everywhere); visibility and group masks do not count,
    // and the world matrix leaves out the view matrix given to Draw.
    virtual bool HitTest(float x, float y) const;
    virtual bool HitTestWorld(float x, float y) const;
    // This clip when its content is hit, else the first hit found among the
    // children, lowest drawn first.
    virtual ClipPtr FindClipAtLocal(float x, float y) const;
    virtual ClipPtr FindClipAt(float x, float y) const;

    // Reordering: no links or matrices change.
    virtual void BringChildToFront(const ClipPtr& child);
    // Directly after `other`, or at the end when `other` is not (any longer)
    // in the list; (a, a) moves a to the end.
    virtual void MoveChildAfter(const ClipPtr& child, const ClipPtr& other);
    virtual void SendChildToBack(const ClipPtr& child);

    // Stores the content and hands it the world matrix.
    virtual void SetContent(const std::shared_ptr<TClipContent>& content);
    template <class T>
    void SetContentFrom(const std::shared_ptr<T>& content) {
        SetContent(std::static_pointer_cast<TClipContent>(content));
    }
    // Ignored when `parent` is this clip or lies below it. The child list
    // is not touched.
    virtual void SetParent(const ClipPtr& parent);
    virtual ClipPtr GetParent() const;
    virtual void SetRenderModifier(const std::shared_ptr<TRenderModifer>& modifier);
    virtual void SetTransModifier(const std::shared_ptr<TTransModifer>& modifier);
    // Stored and copied only.
    virtual void SetDrawCenter(bool drawCenter, uint32_t centerColor);
    // local := local x modifier matrix, once, until the next rebuild.
    virtual void ApplyTransModifier();

    // Child list editing. Adding refuses a second child with the same
    // non-empty name; an entering clip gets its parent link, then the
    // parent's world matrix, before it is placed; a leaving one loses its
    // parent link. Results that are clips are empty on refusal.
    virtual ClipPtr AddChildNamed(const std::shared_ptr<TClipContent>& content,
                                  const std::string& name);
    // Adds a deep copy of `clip`.
    virtual ClipPtr AddChildClip(const ClipPtr& clip);
    template <class T>
    ClipPtr AddChildForward(const std::shared_ptr<T>& content, const std::string& name) {
        return AddChildNamed(std::static_pointer_cast<TClipContent>(content), name);
    }
    // A deep copy of `clip` directly after `reference`, or at the end.
    virtual ClipPtr InsertChildNamed(const ClipPtr& reference, const ClipPtr& clip);
    virtual ClipPtr InsertNewChildAfter(const ClipPtr& reference,
                                        const std::shared_ptr<TClipContent>& content,
                                        const std::string& name);
    // A deep copy of `clip`, renamed `name`, takes the place of the child
    // named `name`; with keepTransform it takes that child's whole transform.
    virtual ClipPtr ReplaceChildWithCopy(const ClipPtr& clip, const std::string& name,
                                         bool keepTransform);
    virtual ClipPtr ReplaceChildWithContent(const std::shared_ptr<TClipContent>& content,
                                            const std::string& name, bool keepTransform);
    // The first child whose renderable content is `content`.
    virtual bool RemoveChildByContent(const std::shared_ptr<TClipContent>& content);
    virtual bool RemoveChildByName(const std::string& name);
    virtual bool RemoveChild(const ClipPtr& child);
    // Also releases the content.
    virtual void RemoveAllChildren();
    // Moves `clip` itself here (from its old parent), keeping its local
    // transform. Refused for this clip or one of its ancestors.
    virtual bool AddChild(const ClipPtr& clip);
    // Refused when `reference` is not a child, when any child has the clip's
    // name (an empty one too), or for this clip or one of its ancestors.
    virtual bool InsertChildBefore(const ClipPtr& reference, const ClipPtr& clip);
    virtual bool InsertChildAfter(const ClipPtr& reference, const ClipPtr& clip);

    virtual void MoveBy(float dx, float dy);
    virtual void SetPositionV(const Vector2& position);
    virtual void SetWorldPositionV(const Vector2& position);
    virtual void SetName(const std::string& name);
    // 0xAARRGGBB.
    virtual void SetColorARGB(uint32_t argb);
    // Pushes the new draw colour to the children, then the content.
    virtual void SetColor(const Color& color);
    // Draws the content and children into the shared recording graphics,
    // replayed over the frame.
    virtual void SetDrawAbsolute(bool on);
    virtual bool IsDrawAbsolute() const;
    // Scales the clip by the view's x scale after every update.
    virtual void SetAbsoluteSize(bool on);
    virtual bool IsAbsoluteSize() const;
    // A copy that shares only the scene link: contents and modifiers are
    // cloned (a content that cannot be cloned is left out), children are
    // deep-copied. The copy has no parent.
    virtual ClipPtr CloneDeep() const;
    virtual void SetParentMatrixV(const Transform2D& matrix);
    // True when `clip` is this clip or one of its ancestors.
    virtual bool IsDescendantOf(const ClipPtr& clip) const;

    // Index of the first child named `name`, -1 when none.
    int32_t IndexOfChildNamed(const std::string& name) const;
    // Copies every field, sharing content, modifiers, links and children.
    void CopyFrom(const Clip& other);

private:
    bool IsSelfOrBelow(const Clip* clip) const;
    // Group mask test against the scene; passes without a scene.
    bool InActiveGroup() const;
    int32_t IndexOfChild(const Clip* child) const;
    // The name rule: a non-empty name already used by a child.
    bool NameTaken(const std::string& name) const;
    bool HasChildNamed(const std::string& name) const;
    // The first child named `name` in list order; empty when none.
    ClipPtr FirstChildNamed(const std::string& name) const;
    // Where a clip placed directly after `reference` goes: the end when it
    // is not a child.
    size_t PositionAfter(const ClipPtr& reference) const;

    // Every change of who is in the child list goes through these (whole
    // lists, in CopyFrom and RemoveAllChildren, through Hold and ReleaseAll),
    // so that the name index and the children's holder links follow the
    // list. Reordering moves children within the list and needs neither.
    // Each change is all or nothing: what may fail to allocate (room in the
    // list, the index's entry or a whole new index, room for a holder link)
    // is made first by MakeRoom, and Place or PlaceInstead cannot fail.
    struct Room;
    // `listGrows`: false for a clip that leaves this list before it is placed.
    Room MakeRoom(const ClipPtr& child, bool listGrows);
    void Place(Room& room, size_t index, const ClipPtr& child);
    void PlaceInstead(Room& room, size_t index, const ClipPtr& child);
    void UnlistAt(size_t index);
    static std::unique_ptr<ClipNameIndex> IndexWhole(const ClipList& children,
                                                     const ClipPtr& extra);
    // Holder links only. `child` entered or left this clip's list (once; a
    // clip may be listed more than once, by this clip or by a copy sharing
    // the list). Hold cannot fail after MakeRoomToHold.
    static void MakeRoomToHold(Clip& child);
    void Hold(Clip& child);
    void LetGo(Clip& child);
    void ReleaseAll();
    // A rename in the indexes of the clips listing this one: the entries
    // under the new name are added in every index or in none (this may
    // fail), then the old ones taken out (this cannot).
    void IndexNameInHolders(const std::string& newName);
    void UnindexNameInHolders(const std::string& oldName);
    size_t HolderCount() const;
    ClipNameIndex* HolderIndex(size_t holder) const;
    // CopyFrom without the name and the child list.
    void CopyFields(const Clip& other);
    // Parent link, then parent matrix.
    void Adopt(const ClipPtr& clip);
    // The common end of the replacing operations: takes the old child's
    // transform when asked and refreshes the subtree.
    void TakeTransform(Clip& replacement, const Clip& old, bool keepTransform) const;
    // Unlinks the child at `index` and takes it out of the list.
    void TakeOut(size_t index);
    // A new clip of `name` with `content`, or a deep copy of `clip`, placed
    // directly after `reference` (appended when that is no child).
    ClipPtr NewChildAfter(const ClipPtr& reference, const std::shared_ptr<TClipContent>& content,
                          const std::string& name);
    ClipPtr CopyAfter(const ClipPtr& reference, const ClipPtr& clip);
    // Moves `clip` itself in from its old parent, before or after
    // `reference` (appended when that is no child); false for this clip or
    // one of its ancestors.
    bool MoveIn(const ClipPtr& clip, const ClipPtr& reference, bool after);

    std::string mName;
    std::shared_ptr<TClipContent> mContent;
    std::shared_ptr<TTransModifer> mTransModifier;
    std::shared_ptr<TRenderModifer> mRenderModifier;
    Color mInheritedColor{255, 255, 255, 255};
    Color mColor{255, 255, 255, 255};
    std::weak_ptr<Clip> mParent;
    std::weak_ptr<Scene> mScene;
    std::weak_ptr<Clip> mSelf;
    ClipList mChildren;
    // The children by name; only for a list long enough to be worth it.
    std::unique_ptr<ClipNameIndex> mChildIndex;
    // The clips whose lists hold this one, for renames: the parent, and
    // rarely more (a copy made by CopyFrom shares its source's children).
    // A holder lets go of its children before it dies.
    Clip* mHolder = nullptr;
    std::vector<Clip*> mOtherHolders;
    uint8_t mVisible = 1;
    uint8_t mDrawCenter = 0;
    uint32_t mCenterColor = 0xFF000000u;
    uint32_t mGroupMask = 0xFFFFFFFFu;
    uint8_t mDrawAbsolute = 0;
    uint8_t mAbsoluteSize = 0;
};

// The clip's content as T; empty for an empty clip or a content of another
// class.
template <class T>
std::shared_ptr<T> GetClipContentAs(const std::shared_ptr<Clip>& clip) {
    if (!clip) return nullptr;
    return std::dynamic_pointer_cast<T>(clip->GetContent());
}

}  // namespace Engine
