// Editing a clip's child list, and copying clips.
#include "scene/Clip.h"
#include "scene/TTimeAnimation.h"

namespace Engine {

namespace {

using ClipList = Clip::ClipList;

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

int32_t Clip::IndexOfChildNamed(const std::string& name) const {
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i]->GetName() == name) return static_cast<int32_t>(i);
    }
    return -1;
}

bool Clip::NameTaken(const std::string& name) const {
    return !name.empty() && IndexOfChildNamed(name) >= 0;
}

void Clip::Adopt(const ClipPtr& clip) {
    clip->SetParent(mSelf.lock());
    clip->SetParentMatrixV(GetWorldMatrix());
}

void Clip::PlaceAfter(const ClipPtr& reference, const ClipPtr& clip) {
    const int32_t index = IndexOfChild(reference.get());
    if (index < 0) {
        mChildren.push_back(clip);
    } else {
        mChildren.insert(At(mChildren, static_cast<size_t>(index) + 1), clip);
    }
}

void Clip::TakeOut(size_t index) {
    // Held until the list is consistent again: the child may die here.
    const ClipPtr child = mChildren[index];
    child->SetParent(nullptr);
    mChildren.erase(At(mChildren, index));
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
    PlaceAfter(other, held);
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
    mChildren.push_back(clip);
    return clip;
}

Clip::ClipPtr Clip::AddChildClip(const ClipPtr& clip) {
    if (!clip || NameTaken(clip->GetName())) return nullptr;
    ClipPtr copy = clip->CloneDeep();
    Adopt(copy);
    mChildren.push_back(copy);
    return copy;
}

Clip::ClipPtr Clip::InsertChildNamed(const ClipPtr& reference, const ClipPtr& clip) {
    if (!clip || NameTaken(clip->GetName())) return nullptr;
    ClipPtr copy = clip->CloneDeep();
    Adopt(copy);
    PlaceAfter(reference, copy);
    return copy;
}

Clip::ClipPtr Clip::InsertNewChildAfter(const ClipPtr& reference,
                                        const std::shared_ptr<TClipContent>& content,
                                        const std::string& name) {
    if (NameTaken(name)) return nullptr;
    ClipPtr clip = Create(name, mScene);
    Adopt(clip);
    clip->SetContent(content);
    PlaceAfter(reference, clip);
    return clip;
}

void Clip::TakeTransform(Clip& replacement, const Clip& old, bool keepTransform) const {
    if (keepTransform) {
        static_cast<TTransform&>(replacement) = static_cast<const TTransform&>(old);
    }
    replacement.OnTransformChanged();
}

void Clip::PutInPlace(const ClipPtr& replacement, size_t index) {
    const ClipPtr old = mChildren[index];
    old->SetParent(nullptr);
    mChildren[index] = replacement;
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
        mChildren.push_back(clip);
    } else {
        mChildren.insert(At(mChildren, static_cast<size_t>(index) + (after ? 1 : 0)), clip);
    }
    return true;
}

bool Clip::AddChild(const ClipPtr& clip) {
    if (!clip || NameTaken(clip->GetName())) return false;
    return MoveIn(clip, nullptr, true);
}

bool Clip::InsertChildBefore(const ClipPtr& reference, const ClipPtr& clip) {
    // Unlike the other adding operations, an empty name counts here too.
    if (!clip || IndexOfChild(reference.get()) < 0 || IndexOfChildNamed(clip->GetName()) >= 0) {
        return false;
    }
    return MoveIn(clip, reference, false);
}

bool Clip::InsertChildAfter(const ClipPtr& reference, const ClipPtr& clip) {
    if (!clip || IndexOfChild(reference.get()) < 0 || IndexOfChildNamed(clip->GetName()) >= 0) {
        return false;
    }
    return MoveIn(clip, reference, true);
}

void Clip::CopyFrom(const Clip& other) {
    static_cast<TTransform&>(*this) = static_cast<const TTransform&>(other);
    mName = other.mName;
    mContent = other.mContent;
    mTransModifier = other.mTransModifier;
    mRenderModifier = other.mRenderModifier;
    mInheritedColor = other.mInheritedColor;
    mColor = other.mColor;
    mParent = other.mParent;
    mScene = other.mScene;
    mSelf = other.mSelf;
    mChildren = other.mChildren;
    mVisible = other.mVisible;
    mDrawCenter = other.mDrawCenter;
    mCenterColor = other.mCenterColor;
    mGroupMask = other.mGroupMask;
    mDrawAbsolute = other.mDrawAbsolute;
    mAbsoluteSize = other.mAbsoluteSize;
}

Clip::ClipPtr Clip::CloneDeep() const {
    ClipPtr copy = std::make_shared<Clip>(mName, mScene);
    copy->CopyFrom(*this);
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
    for (size_t i = 0; i < mChildren.size(); ++i) {
        ClipPtr child = mChildren[i]->CloneDeep();
        copy->mChildren[i] = child;
        // The child keeps the parent matrix it was copied with.
        child->SetParent(copy);
    }
    return copy;
}

}  // namespace Engine
