// The treatment room's display of its current request: the icon in the
// request bubble, laundry on the item shelf, the progress bar a deferred
// request waits for, and the alarm bar.
#include "game/world/TCuravelProgressBar.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TItem.h"
#include "game/world/TVisualRequest.h"
#include "game/world/VehicleSteps.h"
#include "scene/Clip.h"

namespace {

// Item types that change how a request is shown: laundry-out fires its own particle, and heal and
// scream let the alarm bar follow elapsed time.
constexpr int32_t kLaundryOut = 8;
constexpr int32_t kHeal = 14;
constexpr int32_t kScream = 15;

// Only a visual request can be shown. Any other kind counts as not shown, so AddRequest takes it
// over again.
bool IsShown(const std::shared_ptr<TRequest>& request) {
    const auto visual = std::dynamic_pointer_cast<TVisualRequest>(request);
    return visual && visual->IsShown();
}

// 1 - left / total; callers make sure the total is not 0.
float Elapsed(const TRequest& request) {
    // Example: an active time of 10 with 4 left gives 1 - 0.4 = 0.6.
    return 1.0f - request.GetActiveTimeLeft() / request.GetActiveTime();
}

void RemoveNamedChild(const std::shared_ptr<Engine::Clip>& place,
                      const std::shared_ptr<Engine::Clip>& clip) {
    if (!place || !clip) return;
    // The child is looked up by the clip's name, so the copy that AddChildClip placed under
    // `place` is the one removed.
    if (const auto child = place->FindChild(clip->GetName())) place->RemoveChild(child);
}

}  // namespace

bool TCuravelRoom::RequestParentPath(std::string& path) const {
    const ClipPtr parent = mRequestPart ? mRequestPart->GetParent() : nullptr;
    if (!parent) return false;
    path = parent->GetPath();
    return true;
}

void TCuravelRoom::AddRequest(const std::shared_ptr<TRequest>& request, bool deferred) {
    if (!request) return;
    // Re-adding the current request does nothing only while it is shown. A hidden or deferred
    // current request is recorded again with the new deferred flag.
    if (GetCurrentRequest() == request && IsShown(request)) return;
    mCurrentRequest = request;
    mRequestDeferred = deferred;
    const auto item = request->GetItem();
    const ClipPtr requestClip = item ? item->GetRequestClip() : nullptr;
    // A copy whose name the bubble already holds is refused.
    if (!deferred && requestClip && mRequestPart) mRequestPart->AddChildClip(requestClip);

    std::string path;
    // Without a request parent, the particles, sounds, alarm bar and laundry shelf are all
    // skipped, though the request is already recorded.
    if (!RequestParentPath(path)) return;
    const auto owner = GetOwner();
    // Laundry-out fires its particle and sound even when deferred. Other requests do so only when
    // shown now, since ShowDeferredRequest fires them later.
    if (item && item->GetType() == kLaundryOut) {
        VehicleSteps::FireParticles(owner, path + ".RequestParticle.NewLaundryParticle");
        VehicleSteps::PlaySound(owner, "SOUND_H_NEW_REQUEST");
    } else if (!deferred) {
        VehicleSteps::FireParticles(owner, path + ".RequestParticle.NewRequestParticle");
        VehicleSteps::PlaySound(owner, "SOUND_H_NEW_REQUEST");
    }
    // The alarm bar catches up with time already spent; an untimed request leaves it as it was.
    if (mAlarmBar && request->GetActiveTime() != 0.0f) mAlarmBar->SetProgress(Elapsed(*request));
    if (item && item->IsLaundryCategory() && item->GetItemClip() && mItemPart)
        mItemPart->AddChildClip(item->GetItemClip());
}

void TCuravelRoom::ShowDeferredRequest() {
    const auto request = GetCurrentRequest();
    // Only a deferred current request is revealed. The flag is cleared first so UpdateBars cannot
    // reveal it a second time.
    if (!request || !mRequestDeferred) return;
    mRequestDeferred = false;
    const auto item = request->GetItem();
    const ClipPtr requestClip = item ? item->GetRequestClip() : nullptr;
    if (requestClip && mRequestPart) mRequestPart->AddChildClip(requestClip);
    std::string path;
    if (!RequestParentPath(path)) return;
    const auto owner = GetOwner();
    VehicleSteps::PlaySound(owner, "SOUND_H_NEW_REQUEST");
    VehicleSteps::FireParticles(owner, path + ".RequestParticle.NewRequestParticle");
    // The wait is over, so the progress bar that measured it is hidden.
    if (mProgressBar) mProgressBar->SetVisible(false);
}

void TCuravelRoom::RemoveRequest(const std::shared_ptr<TRequest>& request) {
    // Clips are removed by name from the bubble and, for laundry, from the item shelf. The current
    // request is cleared whatever request, or null, was passed.
    const auto item = request ? request->GetItem() : nullptr;
    if (item) {
        RemoveNamedChild(mRequestPart, item->GetRequestClip());
        if (item->IsLaundryCategory()) RemoveNamedChild(mItemPart, item->GetItemClip());
    }
    if (mAlarmBar) mAlarmBar->SetVisible(false);
    mCurrentRequest.reset();
}

void TCuravelRoom::ShowProgressBar(bool show) {
    if (!mProgressBar) return;
    mProgressBar->SetVisible(show);
    // Progress is reset on hide too, so the next show starts from empty.
    mProgressBar->SetProgress(0.0f);
}

bool TCuravelRoom::IsProgressBarShown() const {
    return mProgressBar && mProgressBar->IsVisible();
}

void TCuravelRoom::StartAlarm() {
    if (mAlarmBar) mAlarmBar->SetVisible(true);
    VehicleSteps::PlaySound(GetOwner(), "SOUND_H_SIREN");
}

bool TCuravelRoom::IsAlarmOn() const {
    return mAlarmBar && mAlarmBar->IsVisible();
}

void TCuravelRoom::Update(float dt) {
    TRoomBase::Update(dt);
    // The bars are refreshed after the base has advanced the doors and the request queue.
    UpdateBars();
}

void TCuravelRoom::UpdateBars() {
    const auto request = GetCurrentRequest();
    // A request with active time 0 counts as untimed, which also keeps Elapsed from dividing by
    // zero.
    const bool timed = request && request->GetActiveTime() != 0.0f;
    if (mProgressBar) {
        mProgressBar->SetProgress(timed ? Elapsed(*request) : 0.0f);
        // The deferred request is revealed once a visible bar reaches 0.99, for example 9.9 of 10
        // seconds elapsed.
        if (mProgressBar->IsVisible() && mProgressBar->GetProgress() >= 0.99f && mRequestDeferred)
            ShowDeferredRequest();
    }
    if (mAlarmBar) {
        float progress = 0.0f;
        if (timed) {
            const auto item = request->GetItem();
            const int32_t kind = item ? item->GetType() : 0;
            // Heal and scream requests, and any request with an expiry count of 0, show elapsed
            // time; other timed requests show a full alarm bar. With no request, or an untimed
            // one, the bar shows 0.
            const bool follows = kind == kHeal || kind == kScream || request->GetExpiryCount() == 0;
            progress = follows ? Elapsed(*request) : 1.0f;
        }
        mAlarmBar->SetProgress(progress);
    }
}
