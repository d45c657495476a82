/*
 * Draws, updates, looks up, links and recolours the nodes of the scene graph. Transform changes
 * flow down through OnTransformChanged, which hands the world matrix to the content and, as a
 * parent matrix, to each child. Colour flows down through SetColor, which calls each child's
 * SetClipColor, which calls that child's SetColor in turn. Create must make each clip, because
 * GetSelf depends on the self link it sets. Renames change the name indexes of every holder before
 * mName changes.
 */
#include "scene/Clip.h"

#include "app/IZoomManager.h"
#include "app/System.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "scene/ClipNameIndex.h"
#include "scene/DottedPath.h"
#include "scene/Scene.h"

namespace Engine {

Clip::ClipPtr Clip::Create(const std::string& name, const std::weak_ptr<Scene>& scene) {
    // The self link is weak, so it can only be taken from an owning pointer after make_shared
    // returns.
    auto clip = std::make_shared<Clip>(name, scene);
    clip->mSelf = clip;
    return clip;
}

Clip::ClipPtr Clip::CreateNamed(const std::string& name) {
    return Create(name, std::weak_ptr<Scene>());
}

Clip::Clip(const std::string& name, const std::weak_ptr<Scene>& scene)
    : mName(name), mScene(scene) {}

Clip::~Clip() {
    RemoveAllChildren();
}

void Clip::SetClipColor(const Color& color) {
    // Re-running SetColor with the clip's own colour recomputes the draw colour against the new
    // inherited one and carries it through the whole subtree.
    mInheritedColor = color;
    SetColor(mColor);
}

void Clip::OnTransformChanged() {
    const Transform2D world = GetWorldMatrix();
    if (const std::shared_ptr<TClipContent> content = mContent) content->SetWorldMatrix(world);
    for (size_t i = 0; i < mChildren.size(); ++i) {
        const ClipPtr child = mChildren[i];
        // Children get the world matrix as their parent matrix and build their own world matrix
        // from it.
        child->SetParentMatrixV(world);
    }
}

bool Clip::InActiveGroup() const {
    const std::shared_ptr<Scene> scene = mScene.lock();
    // The two masks only need to share one bit: a scene mask 0x2 passes the default clip mask
    // 0xFFFFFFFF but skips a clip masked 0x1.
    return !scene || (scene->GetGroupMask() & mGroupMask) != 0;
}

void Clip::Draw(Graphics& graphics, const Transform2D& view) {
    // A hidden or inactive clip skips its content, all its children and both render modifier
    // calls.
    if (mVisible == 0 || !InActiveGroup()) return;

    // The world matrix is for the content alone: a clip without content (a
    // group) does not work it out, unless its render modifier may give it one.
    const bool needsWorld = mContent != nullptr || mRenderModifier != nullptr;
    Transform2D world;
    if (const std::shared_ptr<TTransModifer> modifier = mTransModifier) {
        // The modifier acts in the clip's own coordinates. The content and
        // children receive the modified matrix; the clip keeps its own local
        // matrix, so children hold the modified parent matrix until the next
        // change.
        const Transform2D local = GetLocalMatrix();
        Transform2D modified;
        modifier->GetMatrix().Concatenate(local, modified);
        SetLocalMatrix(modified);
        if (needsWorld) world = GetWorldMatrix();
        StoreLocalMatrix(local);
    } else if (needsWorld) {
        world = GetWorldMatrix();
    }
    // Without content or a render modifier, world stays default and is never read.
    if (needsWorld) world.Concatenate(view, world);

    std::shared_ptr<GuiGraphics> recording;
    Graphics* target = &graphics;
    // When set, the content, the children and both render modifier calls draw into the recording
    // graphics instead of the given one.
    if (mDrawAbsolute != 0) {
        recording = GuiGraphics::Acquire(graphics);
        target = recording.get();
    }

    const std::shared_ptr<TRenderModifer> renderModifier = mRenderModifier;
    if (renderModifier) renderModifier->BeforeDraw(*this, *target);
    if (const std::shared_ptr<TClipContent> content = mContent) content->Draw(*target, world);
    for (size_t i = 0; i < mChildren.size(); ++i) {
        const ClipPtr child = mChildren[i];
        // Children get the view, not this clip's world: multiplying in world here would apply this
        // clip's transform twice.
        child->Draw(*target, view);
    }
    if (renderModifier) renderModifier->AfterDraw(*this, *target);
}

void Clip::DrawAt(Graphics& graphics, float x, float y) {
    Transform2D view;
    view.MakeTranslation(x, y);
    Draw(graphics, view);
}

void Clip::DrawSimple(Graphics& graphics) {
    DrawAt(graphics, 0.0f, 0.0f);
}

void Clip::Update(float dt) {
    // Visibility is not tested: hidden clips keep running.
    if (!InActiveGroup()) return;
    if (const std::shared_ptr<TClipContent> content = mContent) content->Update(dt);
    for (size_t i = 0; i < mChildren.size(); ++i) {
        const ClipPtr child = mChildren[i];
        child->Update(dt);
    }
    if (const std::shared_ptr<TTransModifer> modifier = mTransModifier) modifier->Update(dt);
    if (mAbsoluteSize != 0) {
        // Without a zoom manager (tests, tools) the scale stays as it is.
        if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
            // A zoom of 2 makes the scale (2, 2); the local matrix is rebuilt so the new scale
            // takes effect.
            const float scale = zoom->GetViewMatrix().GetScale().x;
            SetScaleXY(scale, scale);
            RebuildLocalMatrix();
        }
    }
}

void Clip::SetVisible(bool visible) {
    mVisible = visible ? 1 : 0;
}

void Clip::Show(bool visible) {
    SetVisible(visible);
}

bool Clip::IsVisible() const {
    return mVisible != 0;
}

Clip::ClipPtr Clip::FindChildByNames(const char* const* names, int32_t count) const {
    // An empty count, a null array or a null first name gives an empty result.
    if (count <= 0 || names == nullptr || names[0] == nullptr) return nullptr;
    const ClipPtr child = FirstChildNamed(names[0]);
    // The search stops at the first level with no match; when count is 1, the child found is the
    // answer.
    if (!child || count == 1) return child;
    return child->FindChildByNames(names + 1, count - 1);
}

Clip::ClipPtr Clip::FindChild(const std::string& path) const {
    if (path.empty()) return nullptr;
    std::string text = path;
    PathComponents components;
    const int32_t count = SplitDottedPath(text, components);
    // For "a.b", child "a" is found here and "b" is then looked up among a's children.
    return FindChildByNames(components.data(), count);
}

std::shared_ptr<TRenderable> Clip::GetRenderable() const {
    // Empty when there is no content or the content is not a TRenderable.
    return std::dynamic_pointer_cast<TRenderable>(mContent);
}

std::shared_ptr<TClipContent> Clip::GetContent() const {
    return mContent;
}

const std::string& Clip::GetName() const {
    return mName;
}

std::shared_ptr<TTransform> Clip::GetSelf() const {
    if (ClipPtr self = mSelf.lock()) return self;
    // Reached for a clip built directly rather than by Create, or when no shared pointer owns it
    // any longer.
    return std::make_shared<TTransform>();
}

Vector2 Clip::GetPositionV() const {
    return GetPosition();
}

Vector2 Clip::GetWorldPositionV() const {
    return GetWorldPosition();
}

std::shared_ptr<Scene> Clip::GetScene() const {
    return mScene.lock();
}

int32_t Clip::GetChildCount() const {
    return static_cast<int32_t>(mChildren.size());
}

Clip::ClipPtr Clip::GetChildAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= mChildren.size()) return nullptr;
    return mChildren[static_cast<size_t>(index)];
}

const Clip::ClipList& Clip::GetChildren() const {
    return mChildren;
}

std::shared_ptr<TTransModifer> Clip::GetTransModifier() const {
    return mTransModifier;
}

std::string Clip::GetPath() const {
    // The path is built by recursing up through the parents: a root "_root" with child "a" and
    // grandchild "b" gives "_root.a.b".
    if (const ClipPtr parent = mParent.lock()) return parent->GetPath() + "." + mName;
    return mName;
}

Color Clip::GetDrawColor() const {
    return ModulateColors(mColor, mInheritedColor);
}

void Clip::SetGroupMask(uint32_t mask) {
    mGroupMask = mask;
}

uint32_t Clip::GetGroupMask() const {
    return mGroupMask;
}

void Clip::SetContent(const std::shared_ptr<TClipContent>& content) {
    mContent = content;
    // The new content gets the current world matrix at once instead of waiting for the next
    // transform change; a null content just clears the slot.
    if (mContent) mContent->SetWorldMatrix(GetWorldMatrix());
}

bool Clip::IsSelfOrBelow(const Clip* clip) const {
    if (clip == this) return true;
    // Walks up clip's parent chain; an expired parent link ends the walk.
    for (ClipPtr c = clip->mParent.lock(); c; c = c->mParent.lock()) {
        if (c.get() == this) return true;
    }
    return false;
}

bool Clip::IsDescendantOf(const ClipPtr& clip) const {
    // The roles are swapped here: clip->IsSelfOrBelow(this) asks whether this clip is clip itself
    // or lies under it.
    return clip && clip->IsSelfOrBelow(this);
}

void Clip::SetParent(const ClipPtr& parent) {
    // Refusing a parent that is this clip or lies below it keeps the tree free of cycles; a null
    // parent just clears the link.
    if (parent && IsSelfOrBelow(parent.get())) return;
    mParent = parent;
}

Clip::ClipPtr Clip::GetParent() const {
    return mParent.lock();
}

void Clip::SetRenderModifier(const std::shared_ptr<TRenderModifer>& modifier) {
    mRenderModifier = modifier;
}

void Clip::SetTransModifier(const std::shared_ptr<TTransModifer>& modifier) {
    mTransModifier = modifier;
}

void Clip::SetDrawCenter(bool drawCenter, uint32_t centerColor) {
    mDrawCenter = drawCenter ? 1 : 0;
    mCenterColor = centerColor;
}

void Clip::ApplyTransModifier() {
    if (!mTransModifier) return;
    // After the local transform, in the parent's coordinates (unlike Draw).
    Transform2D local = GetLocalMatrix();
    // The modifier matrix comes after local, unlike in Draw, and each call compounds onto the
    // previous result.
    local.Concatenate(mTransModifier->GetMatrix(), local);
    SetLocalMatrix(local);
}

void Clip::MoveBy(float dx, float dy) {
    Move(dx, dy);
}

void Clip::SetPositionV(const Vector2& position) {
    SetPosition(position.x, position.y);
}

void Clip::SetWorldPositionV(const Vector2& position) {
    SetWorldPosition(position.x, position.y);
}

void Clip::SetName(const std::string& name) {
    if (name == mName) return;
    // Everything that may fail comes before the name changes.
    std::string newName = name;
    IndexNameInHolders(newName);
    // The old entries are removed only after the new ones are all in, so a failure leaves every
    // index as it was.
    UnindexNameInHolders(mName);
    mName.swap(newName);
}

void Clip::SetColorARGB(uint32_t argb) {
    SetColor(Color(argb));
}

void Clip::SetColor(const Color& color) {
    mColor = color;
    // The draw colour is worked out once and the same value goes to every child and to the
    // content.
    const Color drawColor = ModulateColors(mColor, mInheritedColor);
    for (size_t i = 0; i < mChildren.size(); ++i) {
        const ClipPtr child = mChildren[i];
        child->SetClipColor(drawColor);
    }
    if (const std::shared_ptr<TClipContent> content = mContent) content->SetClipColor(drawColor);
}

void Clip::SetDrawAbsolute(bool on) {
    mDrawAbsolute = on ? 1 : 0;
}

bool Clip::IsDrawAbsolute() const {
    return mDrawAbsolute != 0;
}

void Clip::SetAbsoluteSize(bool on) {
    mAbsoluteSize = on ? 1 : 0;
}

bool Clip::IsAbsoluteSize() const {
    return mAbsoluteSize != 0;
}

void Clip::SetParentMatrixV(const Transform2D& matrix) {
    SetParentMatrix(matrix);
}

}  // namespace Engine
