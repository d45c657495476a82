/*
 * A heart bar over a clip whose children are hearts. Init gathers each heart's "Icon" and hidden
 * "HalfIcon", keeps the clip's position and fills the bar. SetValue and SetValueQuietly show the
 * first count icons, and only SetValue fires particles for hearts lost. AttachTo and ReturnToHome
 * move the clip between parents at the same world position, with the first parent kept as home.
 */
#include "game/characters/TPatience.h"

#include "game/world/VehicleSteps.h"
#include "scene/Clip.h"

std::shared_ptr<TPatience> TPatience::Create(const std::weak_ptr<IGame>& owner,
                                             const ClipPtr& clip) {
    auto bar = std::make_shared<TPatience>(owner, clip);
    // Init runs after construction so the bar can keep a weak pointer to itself.
    bar->Init(bar);
    return bar;
}

TPatience::TPatience(const std::weak_ptr<IGame>& owner, const ClipPtr& clip)
    : mOwner(owner), mClip(clip) {}

TPatience::~TPatience() = default;

void TPatience::Init(const std::weak_ptr<TPatience>& self) {
    mSelf = self;
    mIcons.clear();
    mHalfIcons.clear();
    if (mClip) {
        for (const ClipPtr& heart : mClip->GetChildren()) {
            // A missing "Icon" leaves a null entry, which keeps the indices aligned with the
            // children.
            mIcons.push_back(heart->FindChild("Icon"));
            const ClipPtr half = heart->FindChild("HalfIcon");
            if (half) half->Show(false);
            mHalfIcons.push_back(half);
        }
        mPosition = mClip->GetPositionV();
    }
    mValue = GetMaxValue();
}

void TPatience::SetValue(int count) {
    Apply(count, true);
}

void TPatience::SetValueQuietly(int count) {
    Apply(count, false);
}

void TPatience::Apply(int count, bool effects) {
    // An out-of-range count changes neither the icons nor the value.
    if (count < 0 || count > GetMaxValue()) return;
    for (size_t i = 0; i < mIcons.size(); ++i) {
        if (mHalfIcons[i] && mHalfIcons[i]->IsVisible()) mHalfIcons[i]->Show(false);
        if (mIcons[i]) mIcons[i]->Show(static_cast<int>(i) < count);
    }
    if (effects) {
        const std::shared_ptr<IGame> owner = mOwner.lock();
        // Only losses fire: going from 5 to 3 fires hearts 3 and 4, and a gain runs no loop.
        for (int j = count; j < mValue; ++j) {
            const ClipPtr& icon = mIcons[static_cast<size_t>(j)];
            const ClipPtr heart = icon ? icon->GetParent() : nullptr;
            if (heart) VehicleSteps::FireParticles(owner, heart->GetPath() + ".Particle");
        }
    }
    mValue = count;
}

void TPatience::Show(bool show) {
    if (mClip) mClip->Show(show);
}

void TPatience::MoveClipTo(const Engine::Vector2& point) {
    if (mClip) mClip->SetWorldPositionV(point);
}

void TPatience::AttachTo(const ClipPtr& parent) {
    if (!mClip) return;
    const Engine::Vector2 position = mClip->GetWorldPositionV();
    // If the clip is already attached it goes home first, so home stays the original parent.
    if (mHome) ReturnToHome();
    mHome = mClip->GetParent();
    if (mHome) mHome->RemoveChild(mClip);
    if (parent) parent->AddChild(mClip);
    mClip->SetWorldPositionV(position);
}

void TPatience::ReturnToHome() {
    // At home already: taking the clip off its parent would lose it.
    if (!mClip || !mHome) return;
    const Engine::Vector2 position = mClip->GetWorldPositionV();
    if (const ClipPtr parent = mClip->GetParent()) parent->RemoveChild(mClip);
    mHome->AddChild(mClip);
    mHome.reset();
    mClip->SetWorldPositionV(position);
}
