// Editing a clip's child list, and copying clips. An edit that fails to
// allocate changes nothing: what may fail is done before the first change.
#include <algorithm>

#include "scene/Clip.h"
#include "scene/ClipNameIndex.h"
#include "scene/TTimeAnimation.h"

namespace Engine {

namespace {

using ClipList = Clip::ClipList;

// Lists this long get a name index; a shorter one is scanned, which costs
// less than hashing the name.
constexpr size_t kIndexedFrom = 16;

// The index must be at most the list's size; it equals the size only for inserting at the end.
ClipList::iterator At(ClipList& list, size_t index) {
    return list.begin() + static_cast<std::ptrdiff_t>(index);
}

// Room for one more element, growing as push_back would, so that adding it
// cannot fail.
template <class T>
void MakeRoomForOne(std::vector<T>& list) {
    // The reserve is the only step that may throw, and it comes before any change: a full list of
    // 5 grows to 10, and an empty one with no capacity grows to 4.
    if (list.size() == list.capacity()) list.reserve(std::max<size_t>(4, list.size() * 2));
}

}  // namespace

// Matches by address, in list order; -1 for a null pointer or for a clip not in this list.
int32_t Clip::IndexOfChild(const Clip* child) const {
    if (child == nullptr) return -1;
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i].get() == child) return static_cast<int32_t>(i);
    }
    return -1;
}

// The index only tells whether none, one or several children have the name; when several share it,
// the scan below picks the first in list order.
Clip::ClipPtr Clip::FirstChildNamed(const std::string& name) const {
    if (mChildIndex) {
        ClipNameIndex::Match match = mChildIndex->Find(name);
        if (!match.found) return nullptr;
        if (match.only) return std::move(match.only);
        // Several children share the name: the list says which is first.
    }
    for (const ClipPtr& child : mChildren) {
        if (child->mName == name) return child;
    }
    return nullptr;
}

int32_t Clip::IndexOfChildNamed(const std::string& name) const {
    return IndexOfChild(FirstChildNamed(name).get());
}

bool Clip::HasChildNamed(const std::string& name) const {
    if (mChildIndex) return mChildIndex->Has(name);
    return FirstChildNamed(name) != nullptr;
}

// An empty name is never taken, so any number of unnamed children may sit side by side.
bool Clip::NameTaken(const std::string& name) const {
    return !name.empty() && HasChildNamed(name);
}

// A first holder goes into mHolder and needs no allocation; only a further holder takes a slot in
// mOtherHolders, reserved here so that Hold cannot throw.
void Clip::MakeRoomToHold(Clip& child) {
    if (child.mHolder != nullptr) MakeRoomForOne(child.mOtherHolders);
}

void Clip::Hold(Clip& child) {
    if (child.mHolder == nullptr) {
        child.mHolder = this;
    } else {
        child.mOtherHolders.push_back(this);
    }
}

// When this clip is the main holder, the last other holder takes its place, so mHolder is null
// only when there are no holders at all. Only one occurrence of this clip is removed, and a clip
// that never held the child changes nothing.
void Clip::LetGo(Clip& child) {
    std::vector<Clip*>& others = child.mOtherHolders;
    if (child.mHolder == this) {
        child.mHolder = nullptr;
        if (!others.empty()) {
            child.mHolder = others.back();
            others.pop_back();
        }
    } else {
        const auto found = std::find(others.begin(), others.end(), this);
        if (found != others.end()) others.erase(found);
    }
}

// The list itself is left for the caller to swap or clear; letting go allocates nothing.
void Clip::ReleaseAll() {
    mChildIndex.reset();
    for (const ClipPtr& child : mChildren) LetGo(*child);
}

// Built aside, so a failure leaves this clip untouched; `extra` is a child about to be listed.
std::unique_ptr<ClipNameIndex> Clip::IndexWhole(const ClipList& children, const ClipPtr& extra) {
    auto index = std::make_unique<ClipNameIndex>();
    for (const ClipPtr& child : children) index->Add(child->mName, child);
    if (extra) index->Add(extra->mName, extra);
    return index;
}

struct Clip::Room {
    // The child's entry for the index kept now, or a whole index for a list
    // that becomes long enough to keep one.
    ClipNameIndex::Entry entry;
    std::unique_ptr<ClipNameIndex> index;
};

// Every allocation an insertion needs happens here. Example: a growing list of 15 without an index
// gets an index of all 16; a replacement or a move within the list never builds one. Between this
// and Place nothing may be added to this index, or Put could allocate again.
Clip::Room Clip::MakeRoom(const ClipPtr& child, bool listGrows) {
    Room room;
    if (listGrows) MakeRoomForOne(mChildren);
    MakeRoomToHold(*child);
    if (mChildIndex) {
        room.entry = mChildIndex->Prepare(child->mName, child);
    } else if (listGrows && mChildren.size() + 1 >= kIndexedFrom) {
        room.index = IndexWhole(mChildren, child);
    }
    return room;
}

// Nothing here allocates after MakeRoom: the insert fits the reserved capacity, Hold uses the
// reserved slot, and the index is either the new one, which already holds the child, or takes the
// prepared entry.
void Clip::Place(Room& room, size_t index, const ClipPtr& child) {
    mChildren.insert(At(mChildren, index), child);
    Hold(*child);
    if (room.index) {
        mChildIndex = std::move(room.index);
    } else if (mChildIndex) {
        mChildIndex->Put(std::move(room.entry));
    }
}

void Clip::PlaceInstead(Room& room, size_t index, const ClipPtr& child) {
    // Held until the list is consistent again: the old child may die here.
    const ClipPtr old = mChildren[index];
    old->SetParent(nullptr);
    if (mChildIndex) mChildIndex->Remove(old->mName, old.get());
    LetGo(*old);
    mChildren[index] = child;
    Hold(*child);
    if (mChildIndex) mChildIndex->Put(std::move(room.entry));
}

// Only unlists; the parent link is left to the caller, as TakeOut does.
void Clip::UnlistAt(size_t index) {
    const ClipPtr child = mChildren[index];
    if (mChildIndex) mChildIndex->Remove(child->mName, child.get());
    LetGo(*child);
    mChildren.erase(At(mChildren, index));
}

size_t Clip::HolderCount() const {
    return mHolder == nullptr ? 0 : 1 + mOtherHolders.size();
}

// Holder 0 is mHolder and the rest follow mOtherHolders; null when that holder keeps no index.
ClipNameIndex* Clip::HolderIndex(size_t holder) const {
    return (holder == 0 ? mHolder : mOtherHolders[holder - 1])->mChildIndex.get();
}

// On failure the entries already added are removed before rethrowing, so every holder's index is
// as before; the old name's entries stay until UnindexNameInHolders.
void Clip::IndexNameInHolders(const std::string& newName) {
    size_t done = 0;
    try {
        for (; done < HolderCount(); ++done) {
            if (ClipNameIndex* index = HolderIndex(done)) index->CopyEntry(mName, newName, this);
        }
    } catch (...) {
        while (done-- > 0) {
            if (ClipNameIndex* index = HolderIndex(done)) index->Remove(newName, this);
        }
        throw;
    }
}

void Clip::UnindexNameInHolders(const std::string& oldName) {
    for (size_t i = 0; i < HolderCount(); ++i) {
        if (ClipNameIndex* index = HolderIndex(i)) index->Remove(oldName, this);
    }
}

// Links the clip up to this one without listing it; Place does that.
void Clip::Adopt(const ClipPtr& clip) {
    clip->SetParent(mSelf.lock());
    clip->SetParentMatrixV(GetWorldMatrix());
}

// For example a reference at 2 gives 3; a null or unlisted reference gives the end.
size_t Clip::PositionAfter(const ClipPtr& reference) const {
    const int32_t index = IndexOfChild(reference.get());
    return index < 0 ? mChildren.size() : static_cast<size_t>(index) + 1;
}

void Clip::TakeOut(size_t index) {
    mChildren[index]->SetParent(nullptr);
    UnlistAt(index);
}

// `child` may refer to the very element being erased, so it is copied first. The end of the list
// is the front, and the push_back reuses the slot the erase freed.
void Clip::BringChildToFront(const ClipPtr& child) {
    const int32_t index = IndexOfChild(child.get());
    if (index < 0) return;
    const ClipPtr held = child;
    mChildren.erase(At(mChildren, static_cast<size_t>(index)));
    mChildren.push_back(held);
}

// The target is found in the shortened list: for [A, B, C], moving A after C gives [B, C], C is at
// 1, and A goes in at 2. If `other` is the child itself or not a child, it goes to the end.
void Clip::MoveChildAfter(const ClipPtr& child, const ClipPtr& other) {
    const int32_t index = IndexOfChild(child.get());
    if (index < 0) return;
    const ClipPtr held = child;
    mChildren.erase(At(mChildren, static_cast<size_t>(index)));
    mChildren.insert(At(mChildren, PositionAfter(other)), held);
}

void Clip::SendChildToBack(const ClipPtr& child) {
    const int32_t index = IndexOfChild(child.get());
    if (index < 0) return;
    const ClipPtr held = child;
    mChildren.erase(At(mChildren, static_cast<size_t>(index)));
    mChildren.insert(mChildren.begin(), held);
}

// The name is checked before anything is made; if MakeRoom throws, only the new clip is lost.
Clip::ClipPtr Clip::NewChildAfter(const ClipPtr& reference,
                                  const std::shared_ptr<TClipContent>& content,
                                  const std::string& name) {
    if (NameTaken(name)) return nullptr;
    ClipPtr clip = Create(name, mScene);
    Room room = MakeRoom(clip, true);
    Adopt(clip);
    clip->SetContent(content);
    Place(room, PositionAfter(reference), clip);
    return clip;
}

// The copy keeps the source's name, so that is the name checked; the source stays where it is.
Clip::ClipPtr Clip::CopyAfter(const ClipPtr& reference, const ClipPtr& clip) {
    if (!clip || NameTaken(clip->GetName())) return nullptr;
    ClipPtr copy = clip->CloneDeep();
    Room room = MakeRoom(copy, true);
    Adopt(copy);
    Place(room, PositionAfter(reference), copy);
    return copy;
}

Clip::ClipPtr Clip::AddChildNamed(const std::shared_ptr<TClipContent>& content,
                                  const std::string& name) {
    return NewChildAfter(nullptr, content, name);
}

Clip::ClipPtr Clip::AddChildClip(const ClipPtr& clip) {
    return CopyAfter(nullptr, clip);
}

Clip::ClipPtr Clip::InsertChildNamed(const ClipPtr& reference, const ClipPtr& clip) {
    return CopyAfter(reference, clip);
}

Clip::ClipPtr Clip::InsertNewChildAfter(const ClipPtr& reference,
                                        const std::shared_ptr<TClipContent>& content,
                                        const std::string& name) {
    return NewChildAfter(reference, content, name);
}

// Only the TTransform part is copied; OnTransformChanged runs either way.
void Clip::TakeTransform(Clip& replacement, const Clip& old, bool keepTransform) const {
    if (keepTransform) {
        static_cast<TTransform&>(replacement) = static_cast<const TTransform&>(old);
    }
    replacement.OnTransformChanged();
}

// The copy takes the replaced child's name, so the list's names do not change. It is renamed
// before MakeRoom so the prepared entry is under that name, and every change before PlaceInstead
// falls on the copy alone.
Clip::ClipPtr Clip::ReplaceChildWithCopy(const ClipPtr& clip, const std::string& name,
                                         bool keepTransform) {
    if (!clip || clip->GetName().empty()) return nullptr;
    const int32_t index = IndexOfChildNamed(name);
    if (index < 0) return nullptr;
    ClipPtr copy = clip->CloneDeep();
    copy->SetParent(mSelf.lock());
    copy->SetName(name);
    copy->SetParentMatrixV(GetWorldMatrix());
    Room room = MakeRoom(copy, false);
    TakeTransform(*copy, *mChildren[static_cast<size_t>(index)], keepTransform);
    PlaceInstead(room, static_cast<size_t>(index), copy);
    return copy;
}

Clip::ClipPtr Clip::ReplaceChildWithContent(const std::shared_ptr<TClipContent>& content,
                                            const std::string& name, bool keepTransform) {
    if (name.empty()) return nullptr;
    const int32_t index = IndexOfChildNamed(name);
    if (index < 0) return nullptr;
    ClipPtr clip = Create(name, mScene);
    Room room = MakeRoom(clip, false);
    Adopt(clip);
    TakeTransform(*clip, *mChildren[static_cast<size_t>(index)], keepTransform);
    clip->SetContentFrom(content);
    PlaceInstead(room, static_cast<size_t>(index), clip);
    return clip;
}

// Compares addresses; only the first child whose renderable is this content is removed.
bool Clip::RemoveChildByContent(const std::shared_ptr<TClipContent>& content) {
    // An empty content names no child (not the first child without one).
    if (!content) return false;
    for (size_t i = 0; i < mChildren.size(); ++i) {
        const std::shared_ptr<TRenderable> renderable = mChildren[i]->GetRenderable();
        if (renderable && static_cast<TClipContent*>(renderable.get()) == content.get()) {
            TakeOut(i);
            return true;
        }
    }
    return false;
}

bool Clip::RemoveChildByName(const std::string& name) {
    if (name.empty()) return false;
    const int32_t index = IndexOfChildNamed(name);
    if (index < 0) return false;
    TakeOut(static_cast<size_t>(index));
    return true;
}

bool Clip::RemoveChild(const ClipPtr& child) {
    const int32_t index = IndexOfChild(child.get());
    if (index < 0) return false;
    TakeOut(static_cast<size_t>(index));
    return true;
}

// Parent links are cleared first, then the index and holds, and only then are the list and this
// clip's own content moved into locals that release them on return.
void Clip::RemoveAllChildren() {
    for (size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->SetParent(nullptr);
    ReleaseAll();
    // Moved out before they are released, so nothing a dying child or
    // content does can meet a half-emptied list.
    ClipList children;
    children.swap(mChildren);
    std::shared_ptr<TClipContent> content = std::move(mContent);
    mContent = nullptr;
}

bool Clip::MoveIn(const ClipPtr& clip, const ClipPtr& reference, bool after) {
    // A clip cannot go below itself: the tree would own itself and its walks
    // would never end.
    if (IsDescendantOf(clip)) return false;
    const ClipPtr oldParent = clip->GetParent();
    // Room is made before the clip leaves its old parent, so a failure
    // leaves it there. A clip moved within this list does not lengthen it.
    const bool listGrows = oldParent.get() != this || IndexOfChild(clip.get()) < 0;
    Room room = MakeRoom(clip, listGrows);
    if (oldParent) oldParent->RemoveChild(clip);
    Adopt(clip);
    // Looked up after the removal, which may have shifted the reference down by one.
    const int32_t index = IndexOfChild(reference.get());
    Place(room, index < 0 ? mChildren.size() : static_cast<size_t>(index) + (after ? 1 : 0), clip);
    return true;
}

// The clip itself moves in and leaves its old parent, unlike AddChildClip, which adds a copy.
bool Clip::AddChild(const ClipPtr& clip) {
    if (!clip || NameTaken(clip->GetName())) return false;
    return MoveIn(clip, nullptr, true);
}

bool Clip::InsertChildBefore(const ClipPtr& reference, const ClipPtr& clip) {
    // Unlike the other adding operations, an empty name counts here too.
    if (!clip || IndexOfChild(reference.get()) < 0 || HasChildNamed(clip->GetName())) {
        return false;
    }
    return MoveIn(clip, reference, false);
}

bool Clip::InsertChildAfter(const ClipPtr& reference, const ClipPtr& clip) {
    if (!clip || IndexOfChild(reference.get()) < 0 || HasChildNamed(clip->GetName())) {
        return false;
    }
    return MoveIn(clip, reference, true);
}

// The name, child list, index and holder links are left to CopyFrom and CloneDeep; content and
// modifiers are shared with `other`, not cloned.
void Clip::CopyFields(const Clip& other) {
    static_cast<TTransform&>(*this) = static_cast<const TTransform&>(other);
    mContent = other.mContent;
    mTransModifier = other.mTransModifier;
    mRenderModifier = other.mRenderModifier;
    mInheritedColor = other.mInheritedColor;
    mColor = other.mColor;
    mParent = other.mParent;
    mScene = other.mScene;
    mSelf = other.mSelf;
    mVisible = other.mVisible;
    mDrawCenter = other.mDrawCenter;
    mCenterColor = other.mCenterColor;
    mGroupMask = other.mGroupMask;
    mDrawAbsolute = other.mDrawAbsolute;
    mAbsoluteSize = other.mAbsoluteSize;
}

// Afterwards both clips list the same children, each held by both. A child in the old and the new
// list is held twice for a moment and let go once by ReleaseAll, so it stays held.
void Clip::CopyFrom(const Clip& other) {
    if (&other == this) return;
    // First what may fail: the copies of the name, list and index, the
    // children's links to this clip (let go again on failure) and the new
    // name in the holders' indexes.
    std::string name = other.mName;
    ClipList children = other.mChildren;
    std::unique_ptr<ClipNameIndex> index =
        children.size() >= kIndexedFrom ? IndexWhole(children, nullptr) : nullptr;
    const bool renamed = name != mName;
    size_t held = 0;
    try {
        for (; held < children.size(); ++held) {
            MakeRoomToHold(*children[held]);
            Hold(*children[held]);
        }
        if (renamed) IndexNameInHolders(name);
    } catch (...) {
        while (held-- > 0) LetGo(*children[held]);
        throw;
    }
    // From here nothing can fail; after the swap the local list holds the old children, released
    // on return.
    if (renamed) UnindexNameInHolders(mName);
    mName.swap(name);
    CopyFields(other);
    ReleaseAll();
    mChildren.swap(children);
    mChildIndex = std::move(index);
}

// The copy has no parent, refers to itself through mSelf, and has its own modifiers, content and
// children, so changing it leaves the source alone.
Clip::ClipPtr Clip::CloneDeep() const {
    ClipPtr copy = std::make_shared<Clip>(mName, mScene);
    // As CopyFrom, with each child replaced by its deep copy as it is listed.
    copy->CopyFields(*this);
    copy->mSelf = copy;
    copy->mParent.reset();
    copy->mTransModifier =
        mTransModifier ? std::shared_ptr<TTransModifer>(mTransModifier->Clone()) : nullptr;
    copy->mRenderModifier =
        mRenderModifier ? std::shared_ptr<TRenderModifer>(mRenderModifier->Clone()) : nullptr;
    std::shared_ptr<TClipContent> content;
    if (mContent) content = mContent->Clone();
    // An animation of this clip animates the copy, not the source.
    if (auto animation = std::dynamic_pointer_cast<TTimeAnimation>(content))
        animation->RetargetOwner(this, copy);
    copy->SetContent(content);
    // Reserved up front so each MakeRoom finds capacity; each child is placed at i, the end, and
    // the index appears with the 16th.
    copy->mChildren.reserve(mChildren.size());
    for (size_t i = 0; i < mChildren.size(); ++i) {
        ClipPtr child = mChildren[i]->CloneDeep();
        Room room = copy->MakeRoom(child, true);
        copy->Place(room, i, child);
        // The child keeps the parent matrix it was copied with.
        child->SetParent(copy);
    }
    return copy;
}

}  // namespace Engine
