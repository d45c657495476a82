/*
 * Serves a room's doors, kept as (key, door) pairs sorted by key, highest first. Update ticks each
 * door, then serves the head of the request queue: it runs the opening or closing hook every
 * frame, queues the move on each enabled door not already there or moving, and once all enabled
 * doors have arrived runs the arrival hook and every queued request of that kind at the head.
 * Single-door commands bypass the queue and go straight to the door. Hit tests turn scene
 * coordinates into coordinates local to the room clip.
 */
#include "game/world/TRoomBase.h"

#include <algorithm>

#include "foundation/SaturatingCast.h"
#include "game/characters/TCharacter.h"
#include "game/config/TRoomConfig.h"
#include "game/shell/IGame.h"
#include "game/world/TDoorBase.h"
#include "scene/Clip.h"

TRoomBase::~TRoomBase() = default;

void TRoomBase::Init(const std::shared_ptr<TRoomBase>& self, const std::shared_ptr<IGame>& owner,
                     const ClipPtr& clip, const std::shared_ptr<TRoomConfig>& config) {
    mSelf = self;
    mOwner = owner;
    mClip = clip;
    mConfig = config;
    // Without a clip or parent the lookups are skipped and the three layer fields keep what they
    // held before.
    const ClipPtr parent = clip ? clip->GetParent() : nullptr;
    if (!parent) return;
    const std::string& name = clip->GetName();
    mDoorsLayer = parent->FindChild(name + "Doors");
    mOverlayLayer = parent->FindChild(name + "Overlay");
    mVeryOverlayLayer = parent->FindChild(name + "VeryOverlay");
}

void TRoomBase::Update(float dt) {
    // Doors tick before the queue is checked, so a door arriving in this update already counts
    // below.
    for (const auto& entry : mDoors) entry.second->Update(dt);
    if (mRequests.empty()) return;
    const bool open = mRequests.front().mOpen;
    if (open)
        OnDoorsOpening();
    else
        OnDoorsClosing();
    for (const auto& entry : mDoors) {
        TDoorBase& door = *entry.second;
        if (door.IsDisabled()) continue;
        // Doors already on their way are not queued again; the queue's completion is run here, not
        // by the door.
        if (open && !door.IsOpen() && !door.IsOpening()) door.QueueOpen(nullptr);
        if (!open && !door.IsClosed() && !door.IsClosing()) door.QueueClose(nullptr);
    }
    // With no enabled doors both checks are true, so a request completes on its first update.
    if (!(open ? AreDoorsOpen() : AreDoorsClosed())) return;
    if (open)
        OnDoorsOpened();
    else
        OnDoorsClosed();
    // A completion may queue more requests: each is taken off the head
    // before it runs, and the loop stops at the first of the other kind.
    while (!mRequests.empty() && mRequests.front().mOpen == open) {
        // Queue open, open, close: both opens complete this frame and the close is served from the
        // next update.
        Completion completion = std::move(mRequests.front().mCompletion);
        mRequests.pop_front();
        if (completion) completion();
    }
}

bool TRoomBase::CommandDoor(const std::string& name, bool open, Completion completion) {
    for (const auto& entry : mDoors) {
        TDoorBase& door = *entry.second;
        // A disabled door with the name is passed over, so a later enabled door of the same name
        // can match.
        if (door.IsDisabled() || door.GetName() != name) continue;
        if (open ? door.IsOpen() : door.IsClosed()) {
            if (completion) completion();
        } else if (open) {
            door.QueueOpen(std::move(completion));
        } else {
            door.QueueClose(std::move(completion));
        }
        return true;
    }
    return false;
}

bool TRoomBase::OpenDoor(const std::string& name, Completion completion) {
    return CommandDoor(name, true, std::move(completion));
}

bool TRoomBase::CloseDoor(const std::string& name, Completion completion) {
    return CommandDoor(name, false, std::move(completion));
}

void TRoomBase::QueueOpenDoors(Completion completion) {
    mRequests.push_back({true, std::move(completion)});
}

void TRoomBase::QueueCloseDoors(Completion completion) {
    mRequests.push_back({false, std::move(completion)});
}

// Disabled doors count as meeting the state for the all-check and never for the any-check; no
// doors gives true and false.
bool TRoomBase::AllEnabledDoors(bool (TDoorBase::*state)() const) const {
    return std::all_of(mDoors.begin(), mDoors.end(), [state](const auto& entry) {
        return entry.second->IsDisabled() || ((*entry.second).*state)();
    });
}

bool TRoomBase::AnyEnabledDoor(bool (TDoorBase::*state)() const) const {
    return std::any_of(mDoors.begin(), mDoors.end(), [state](const auto& entry) {
        return !entry.second->IsDisabled() && ((*entry.second).*state)();
    });
}

bool TRoomBase::AreDoorsOpen() const {
    return AllEnabledDoors(&TDoorBase::IsOpen);
}
bool TRoomBase::AreDoorsClosed() const {
    return AllEnabledDoors(&TDoorBase::IsClosed);
}
bool TRoomBase::IsAnyDoorOpening() const {
    // Pending open or close commands count, not only doors visibly moving.
    return AnyEnabledDoor(&TDoorBase::HasPendingOpen);
}
bool TRoomBase::IsAnyDoorClosing() const {
    return AnyEnabledDoor(&TDoorBase::HasPendingClose);
}

void TRoomBase::SetDoorsTag(int32_t tag) {
    mDoorsTag = tag;
    // Doors added after this call do not receive the tag from here.
    for (const auto& entry : mDoors) entry.second->SetTag(tag);
}

void TRoomBase::GetOrigin(int32_t& x, int32_t& y) const {
    // Without a clip the origin is (0, 0).
    x = y = 0;
    if (!mClip) return;
    const Engine::Vector2 position = mClip->GetWorldPositionV();
    // The cast truncates toward zero.
    x = Engine::SaturatingCast<int32_t>(position.x);
    y = Engine::SaturatingCast<int32_t>(position.y);
}

bool TRoomBase::HitTest(int32_t x, int32_t y) {
    int32_t px, py;
    GetOrigin(px, py);
    // Origin (100, 50) and point (130, 70) give the local point (30, 20).
    return HitTestLocal(x - px, y - py);
}

bool TRoomBase::HitTestHover(int32_t x, int32_t y) {
    int32_t px, py;
    GetOrigin(px, py);
    return HitTestHoverLocal(x - px, y - py);
}

TRoomBase::ClipPtr TRoomBase::FindPart(const std::string& name) const {
    // The first place holding a child of that name wins; the "Room" child is searched last.
    for (const ClipPtr& place : {mClip, mDoorsLayer, mOverlayLayer, mVeryOverlayLayer}) {
        if (!place) continue;
        if (ClipPtr part = place->FindChild(name)) return part;
    }
    if (!mClip) return nullptr;
    const ClipPtr room = mClip->FindChild("Room");
    return room ? room->FindChild(name) : nullptr;
}

std::shared_ptr<TDoorBase> TRoomBase::FindDoor(const std::string& name) const {
    for (const auto& entry : mDoors)
        if (entry.second->GetName() == name) return entry.second;
    return nullptr;
}

void TRoomBase::AddDoor(const std::shared_ptr<TDoorBase>& door, int32_t key) {
    if (!door) return;
    // A null door is ignored. Keys 2, 5, 2 added in that order end up as 5, the first 2, the
    // second 2.
    mDoors.emplace_back(std::max(key, 0), door);
    std::stable_sort(mDoors.begin(), mDoors.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
}
