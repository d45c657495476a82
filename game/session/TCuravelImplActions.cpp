// The nurse's action queue: its numbered badges, the badge click, the three
// ways an entry leaves, and the Play update's start of the front entry.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/IApplication.h"
#include "app/IZoomManager.h"
#include "app/InputManager.h"
#include "app/System.h"
#include "foundation/SaturatingCast.h"
#include "game/characters/TCuravelNurse.h"
#include "game/session/TCuravelImpl.h"
#include "game/session/TQueuedAction.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TextClips.h"
#include "scene/Clip.h"
#include "scene/TImageExRenderable.h"

namespace {

// Each owner's group shows at most this many badges; entries from the fifth on in a group stay in
// the queue with hidden badges.
const int kVisibleBadges = 4;
// Gap kept between a badge and the game's right edge when the badge would run past it.
const float kRightMargin = 5.0f;
// Width used for the right-edge clamp when no application is registered.
const float kDefaultGameWidth = 1024.0f;

struct BadgeSize {
    float width = 0.0f;
    float height = 0.0f;
};

// The badge's "Background" image size; 0 x 0 without one.
BadgeSize GetBadgeSize(const TCuravelImpl::ClipPtr& badge) {
    BadgeSize size;
    const auto background = Engine::GetClipContentAs<Engine::TImageExRenderable>(
        badge ? badge->FindChild("Background") : nullptr);
    if (background) {
        size.width = static_cast<float>(background->GetWidth());
        size.height = static_cast<float>(background->GetHeight());
    }
    return size;
}

// The badge must be non-null, since it is dereferenced here. A missing child, or one that is not
// an image, leaves the badge unchanged.
void ShowImage(const TCuravelImpl::ClipPtr& badge, const char* name, bool shown) {
    const auto image =
        Engine::GetClipContentAs<Engine::TImageExRenderable>(badge->FindChild(name));
    if (image) image->SetShown(shown);
}

// Game width in game units, for the same space as the badge positions.
float GetGameWidth() {
    const std::shared_ptr<Engine::IApplication> application = Engine::System::GetApplication();
    return application ? static_cast<float>(application->GetGameWidth()) : kDefaultGameWidth;
}

}  // namespace

// Lays out every badge again from scratch and keeps no state between calls, so it is called after
// any change to mActions or to an entry's mCancelled. The group search is linear, so a refresh
// costs entries times groups.
void TCuravelImpl::RefreshActionBadges() {
    // Groups by live owner in order of first appearance; the entries
    // without one form the group of the empty key.
    std::vector<std::pair<std::shared_ptr<TMenuControl>, std::vector<size_t>>> groups;
    // Null entries and entries whose owner has expired share the null-owner group.
    for (size_t at = 0; at < mActions.size(); ++at) {
        const std::shared_ptr<TMenuControl> owner =
            mActions[at] ? mActions[at]->mOwner.lock() : nullptr;
        auto group = groups.begin();
        while (group != groups.end() && group->first != owner) ++group;
        // Appending keeps the groups in order of first appearance. Each group gets a member at
        // once, so members.back() below is never called on an empty list.
        if (group == groups.end()) group = groups.insert(groups.end(), {owner, {}});
        group->second.push_back(at);
    }
    const float gameWidth = GetGameWidth();
    for (const auto& group : groups) {
        const std::shared_ptr<TMenuControl>& owner = group.first;
        const std::vector<size_t>& members = group.second;
        const size_t last = members.back();
        for (size_t i = 0; i < members.size(); ++i) {
            const TQueuedAction& entry = *mActions[members[i]];
            const ClipPtr& badge = entry.mBadge;
            // An entry without a badge still takes a place i in its group, so later badges of that
            // group stay numbered and stacked as if it were shown.
            if (!badge) continue;
            badge->Show(i < kVisibleBadges);
            // The stored anchor is used when the owner has expired or has no clip. A live clip's
            // world position plus the owner's mOffset replaces it.
            Engine::Vector2 anchor = entry.mAnchor;
            const ClipPtr ownerClip = owner ? owner->GetClip() : nullptr;
            if (ownerClip) {
                const Engine::Vector2 at = ownerClip->GetWorldPositionV();
                anchor = Engine::Vector2(at.x + owner->mOffset.x, at.y + owner->mOffset.y);
            }
            float ow = 0.0f;
            float oh = 0.0f;
            if (owner && owner->mWidget) {
                const IntRect bounds = owner->mWidget->GetBounds();
                ow = static_cast<float>(bounds.width);
                oh = static_cast<float>(bounds.height);
            }
            const BadgeSize size = GetBadgeSize(badge);
            // The badge starts at the widget's horizontal centre, and is itself centred there only
            // when the widget is more than three badges wide. Example: ow 90 and badge width 20
            // give 90 > 60, so x = anchor.x + 45 - 10.
            float x = anchor.x + ow * 0.5f;
            if (ow > 3.0f * size.width) x -= size.width * 0.5f;
            // Same rule vertically, starting half the widget's height above the anchor.
            float y = anchor.y - oh * 0.5f;
            if (oh > 3.0f * size.height) y -= size.height * 0.5f;
            // Example: game width 1024, badge width 30 and x 1010 overflow, so x becomes 1024 - 30
            // - 5 = 989.
            if (x + size.width > gameWidth) x = gameWidth - size.width - kRightMargin;
            const float step = size.height * static_cast<float>(i);
            // Badges stack upward by one badge height each, unless three heights above y would
            // pass 0. In that case they stack downward. Example: height 20 and y 50 give 50 - 60 <
            // 0, so the second badge sits at 70; with y 200 it sits at 180.
            y = y - 3.0f * size.height < 0.0f ? y + step : y - step;
            badge->SetWorldPositionV(Engine::Vector2(x, y));
            ShowImage(badge, "Checked", !entry.mCancelled);
            ShowImage(badge, "Canceled", entry.mCancelled);
            // 1, 2, 3, then the group's last number on the fourth.
            const size_t number = (i < kVisibleBadges - 1 ? members[i] : last) + 1;
            if (const ClipPtr text = badge->FindChild("Number"))
                SetTextClipNarrow(text, std::to_string(number));
        }
    }
}

// Flips the cancel mark of the first entry, in queue order, whose badge rectangle holds the
// pointer, and reports whether one was hit. A cancelled entry is skipped only when it reaches the
// front.
bool TCuravelImpl::ToggleBadgeAtPointer() {
    const std::shared_ptr<Engine::InputManager> input = Engine::System::GetInputManager();
    if (!input) return false;
    // The input manager holds window pixels; badges stand in game units.
    Engine::Vector2 point = input->GetPointerPosition();
    // Without a zoom manager the window position is used as it is.
    if (const std::shared_ptr<Engine::IZoomManager> zoom = Engine::System::GetZoomManager())
        point = zoom->WindowToGame(point.x, point.y);
    const int px = static_cast<int>(point.x);
    const int py = static_cast<int>(point.y);
    for (const std::shared_ptr<TQueuedAction>& entry : mActions) {
        if (!entry || !entry->mBadge) continue;
        const Engine::Vector2 at = entry->mBadge->GetWorldPositionV();
        const BadgeSize size = GetBadgeSize(entry->mBadge);
        // Badge positions are clamped into int range, so a far-off badge cannot overflow the
        // conversion.
        const int left = Engine::SaturatingCast<int>(at.x);
        const int top = Engine::SaturatingCast<int>(at.y);
        // Both edges count as inside. A badge at x 100 with width 20 takes pointer x 100 through
        // 120.
        if (px < left || static_cast<float>(px) > static_cast<float>(left) + size.width ||
            py < top || static_cast<float>(py) > static_cast<float>(top) + size.height)
            continue;
        entry->mCancelled = !entry->mCancelled;
        // Swaps the Checked and Canceled images to match the new mark.
        RefreshActionBadges();
        return true;
    }
    return false;
}

// The only place in this file where an entry leaves the queue. The action runs last, after the pop
// and the refresh, so it sees the queue without this entry. It runs only for a non-null entry that
// is not cancelled.
void TCuravelImpl::CompleteFrontAction(std::function<void()> action) {
    if (mActions.empty()) return;
    // Holding the front keeps the entry alive after pop_front.
    const std::shared_ptr<TQueuedAction> front = mActions.front();
    if (front && front->mBadge)
        if (const ClipPtr parent = front->mBadge->GetParent()) parent->RemoveChild(front->mBadge);
    const bool cancelled = !front || front->mCancelled;
    mActions.pop_front();
    RefreshActionBadges();
    if (!cancelled && action) action();
}

// Marks every entry cancelled but leaves them queued. The stop flag keeps StartNextAction from
// starting any of them, and this file never clears it.
void TCuravelImpl::ClearActions() {
    if (mNurse) {
        mNurse->SetAction(EAction::Deny, 0);
        mNurse->PerformAction(EAction::Idle, nullptr);
    }
    if (const std::shared_ptr<TGameBase> screen = mScreen.lock())
        screen->PlaySound("SOUND_H_CLEAR_ACTIONS");
    for (const std::shared_ptr<TQueuedAction>& entry : mActions)
        if (entry) entry->mCancelled = true;
    mNurseStopFlag = true;
    RefreshActionBadges();
}

void TCuravelImpl::CancelAllActions() {
    // Each entry then leaves with no action run, and the stop flag stays set.
    ClearActions();
    while (!mActions.empty()) CompleteFrontAction(nullptr);
}

// Starts at most the front entry, and only while the nurse is idle, not moving and not stopped. A
// cancelled or null front is dropped instead, one per call.
void TCuravelImpl::StartNextAction() {
    if (!mNurse || mNurse->IsMoving() || mActions.empty() ||
        mNurse->GetAction() != EAction::Idle || mNurseStopFlag)
        return;
    const std::shared_ptr<TQueuedAction> front = mActions.front();
    if (!front || front->mCancelled) {
        CompleteFrontAction(nullptr);
        return;
    }
    // A copy: the start may complete the entry at once, which frees it.
    const std::function<void()> start = front->mStart;
    // The entry stays at the front while it runs; it leaves only through CompleteFrontAction.
    if (start) start();
}

// Empties the queue like CancelAllActions, but without the nurse reset, the sound or the stop
// flag.
void TCuravelImpl::DropAllActions() {
    for (const std::shared_ptr<TQueuedAction>& entry : mActions)
        if (entry) entry->mCancelled = true;
    while (!mActions.empty()) CompleteFrontAction(nullptr);
}
