// Editing a clip's child list, and copying clips.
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

ClipList::iterator At(ClipList& list, size_t index) {
    return list.begin() + static_cast<std::ptrdiff_t>(index);
}

}  // namespace

int32_t Clip::IndexOfChild(const Clip* child) const {
    if (child == nullptr) return -1;
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i].get() == child) return static_cast<int32_t>(i);
    }
    return -1;
}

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

bool Clip::NameTaken(const std::string& name) const {
    return !name.empty() && HasChildNamed(name);
}

void Clip::Hold(const ClipPtr& child) {
    if (child->mHolder == nullptr) {
        child->mHolder = this;
    } else {
        child->mOtherHolders.push_back(this);
    }
    if (mChildIndex) mChildIndex->Add(child->mName, child);
}

void Clip::Release(Clip& child) {
    if (mChildIndex) mChildIndex->Remove(child.mName, &child);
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

void Clip::ReleaseAll() {
    mChildIndex.reset();
    for (const ClipPtr& child : mChildren) Release(*child);
}

void Clip::IndexWhenLong() {
    if (mChildIndex || mChildren.size() < kIndexedFrom) return;
    mChildIndex = std::make_unique<ClipNameIndex>();
    for (const ClipPtr& child : mChildren) mChildIndex->Add(child->mName, child);
}

void Clip::ListAt(size_t index, const ClipPtr& child) {
    mChildren.insert(At(mChildren, index), child);
    Hold(child);
    IndexWhenLong();
}

void Clip::UnlistAt(size_t index) {
    // Held until the list is consistent again: the child may die here.
    const ClipPtr child = mChildren[index];
    Release(*child);
    mChildren.erase(At(mChildren, index));
}

void Clip::ListInstead(size_t index, const ClipPtr& child) {
    const ClipPtr old = mChildren[index];
    Release(*old);
    mChildren[index] = child;
    Hold(child);
}

void Clip::RenamedFrom(const std::string& oldName) {
    if (mHolder != nullptr && mHolder->mChildIndex)
        mHolder->mChildIndex->Rename(oldName, mName, this);
    for (Clip* holder : mOtherHolders) {
        if (holder->mChildIndex) holder->mChildIndex->Rename(oldName, mName, this);
    }
}

void Clip::Adopt(const ClipPtr& clip) {
    clip->SetParent(mSelf.lock());
    clip->SetParentMatrixV(GetWorldMatrix());
}

size_t Clip::PositionAfter(const ClipPtr& reference) const {
    const int32_t index = IndexOfChild(reference.get());
    return index < 0 ? mChildren.size() : static_cast<size_t>(index) + 1;
}

void Clip::TakeOut(size_t index) {
    mChildren[index]->SetParent(nullptr);
    UnlistAt(index);
}

void Clip::BringChildToFront(const ClipPtr& child) {
    const int32_t index = IndexOfChild(child.get());
    if (index < 0) return;
    const ClipPtr held = child;
    mChildren.erase(At(mChildren, static_cast<size_t>(index)));
    mChildren.push_back(held);
}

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

Clip::ClipPtr Clip::AddChildNamed(const std::shared_ptr<TClipContent>& content,
                                  const std::string& name) {
    if (NameTaken(name)) return nullptr;
    ClipPtr clip = Create(name, mScene);
    Adopt(clip);
    clip->SetContent(content);
    ListAt(mChildren.size(), clip);
    return clip;
}

Clip::ClipPtr Clip::AddChildClip(const ClipPtr& clip) {
    if (!clip || NameTaken(clip->GetName())) return nullptr;
    ClipPtr copy = clip->CloneDeep();
    Adopt(copy);
    ListAt(mChildren.size(), copy);
    return copy;
}

Clip::ClipPtr Clip::InsertChildNamed(const ClipPtr& reference, const ClipPtr& clip) {
    if (!clip || NameTaken(clip->GetName())) return nullptr;
    ClipPtr copy = clip->CloneDeep();
    Adopt(copy);
    ListAt(PositionAfter(reference), copy);
    return copy;
}

Clip::ClipPtr Clip::InsertNewChildAfter(const ClipPtr& reference,
                                        const std::shared_ptr<TClipContent>& content,
                                        const std::string& name) {
    if (NameTaken(name)) return nullptr;
    ClipPtr clip = Create(name, mScene);
    Adopt(clip);
    clip->SetContent(content);
    ListAt(PositionAfter(reference), clip);
    return clip;
}

void Clip::TakeTransform(Clip& replacement, const Clip& old, bool keepTransform) const {
    if (keepTransform) {
        static_cast<TTransform&>(replacement) = static_cast<const TTransform&>(old);
    }
    replacement.OnTransformChanged();
}

void Clip::PutInPlace(const ClipPtr& replacement, size_t index) {
    mChildren[index]->SetParent(nullptr);
    ListInstead(index, replacement);
}

Clip::ClipPtr Clip::ReplaceChildWithCopy(const ClipPtr& clip, const std::string& name,
                                         bool keepTransform) {
    if (!clip || clip->GetName().empty()) return nullptr;
    const int32_t index = IndexOfChildNamed(name);
    if (index < 0) return nullptr;
    ClipPtr copy = clip->CloneDeep();
    copy->SetParent(mSelf.lock());
    copy->SetName(name);
    copy->SetParentMatrixV(GetWorldMatrix());
    TakeTransform(*copy, *mChildren[static_cast<size_t>(index)], keepTransform);
    PutInPlace(copy, static_cast<size_t>(index));
    return copy;
}

Clip::ClipPtr Clip::ReplaceChildWithContent(const std::shared_ptr<TClipContent>& content,
                                            const std::string& name, bool keepTransform) {
    if (name.empty()) return nullptr;
    const int32_t index = IndexOfChildNamed(name);
    if (index < 0) return nullptr;
    ClipPtr clip = Create(name, mScene);
    Adopt(clip);
    TakeTransform(*clip, *mChildren[static_cast<size_t>(index)], keepTransform);
    clip->SetContentFrom(content);
    PutInPlace(clip, static_cast<size_t>(index));
    return clip;
}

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
    if (const ClipPtr oldParent = clip->GetParent()) oldParent->RemoveChild(clip);
    Adopt(clip);
    const int32_t index = IndexOfChild(reference.get());
    if (index < 0) {
        ListAt(mChildren.size(), clip);
    } else {
        ListAt(static_cast<size_t>(index) + (after ? 1 : 0), clip);
    }
    return true;
}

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

void Clip::CopyAllButChildren(const Clip& other) {
    static_cast<TTransform&>(*this) = static_cast<const TTransform&>(other);
    if (mName != other.mName) {
        const std::string oldName = mName;
        mName = other.mName;
        RenamedFrom(oldName);
    }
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

void Clip::CopyFrom(const Clip& other) {
    CopyAllButChildren(other);
    if (&other == this) return;
    ReleaseAll();
    mChildren = other.mChildren;
    for (const ClipPtr& child : mChildren) Hold(child);
    IndexWhenLong();
}

Clip::ClipPtr Clip::CloneDeep() const {
    ClipPtr copy = std::make_shared<Clip>(mName, mScene);
    // As CopyFrom, with each child replaced by its deep copy as it is listed.
    copy->CopyAllButChildren(*this);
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
    copy->mChildren.reserve(mChildren.size());
    for (size_t i = 0; i < mChildren.size(); ++i) {
        ClipPtr child = mChildren[i]->CloneDeep();
        copy->ListAt(i, child);
        // The child keeps the parent matrix it was copied with.
        child->SetParent(copy);
    }
    return copy;
}

}  // namespace Engine
