/*
 * Runs one elevator shaft built from the scene. ReadLayout finds the numbered floors with their
 * door pairs and the cabin's places, and commits them only when all are present. Each Update first
 * updates every door, then steps the state machine: idle, closing, moving, opening and serving.
 * Requests wait in a deque, and their callbacks receive the elevator and the floor number. Board
 * moves a character clip into a cabin slot, leaving a placeholder clip in its old parent;
 * ReleasePlace puts the clip back there. Create sets the self pointer that callbacks receive.
 */
#include "game/world/TElevator.h"

#include <algorithm>
#include <climits>

#include "foundation/ConsolePrintf.h"
#include "game/config/TConfig.h"
#include "game/config/TElevatorConfig.h"
#include "game/shell/IGame.h"
#include "game/shell/TMenuBase.h"
#include "game/world/TSlidingDoor.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/sVar.h"

namespace {

// A text shorter than the prefix compares unequal, so it gives false.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// The elevator must be owned by a shared pointer before Init, so that mSelf can later be locked
// and passed to request callbacks.
std::shared_ptr<TElevator> TElevator::Create(const std::string& name,
                                             const std::shared_ptr<IGame>& owner) {
    auto elevator = std::make_shared<TElevator>();
    elevator->Init(elevator, name, owner);
    return elevator;
}

void TElevator::Init(const std::shared_ptr<TElevator>& self, const std::string& name,
                     const std::shared_ptr<IGame>& owner) {
    mSelf = self;
    mOwner = owner;
    mName = name;
    mNumber = NumberFromName(name);
    ReadLayout();
}

// Only the length and the last two characters are checked: "ElevatorShaft07" gives 0 * 10 + 7 = 7,
// as does any 15-character name ending in "07".
int32_t TElevator::NumberFromName(const std::string& name) {
    if (name.size() != 15 || !IsDigit(name[13]) || !IsDigit(name[14])) return 0;
    return (name[13] - '0') * 10 + (name[14] - '0');
}

// "Floor12" gives 12. "Floor" alone is refused without a warning. "FloorA" or "Floor-1" is refused
// with a warning. Digits past INT32_MAX are refused too, checked after each digit while `value` is
// still a long long that cannot overflow.
bool TElevator::ParseFloorName(const std::string& name, int32_t& number) {
    if (name.size() < 6 || !StartsWith(name, "Floor")) return false;
    const std::string digits = name.substr(5);
    bool valid = std::all_of(digits.begin(), digits.end(), IsDigit);
    long long value = 0;
    for (size_t i = 0; valid && i < digits.size(); ++i) {
        value = value * 10 + (digits[i] - '0');
        if (value > INT32_MAX) valid = false;
    }
    if (!valid) {
        Engine::ConsolePrintf(3, "Elevator: \"%s\" is not a floor number, the clip is skipped",
                              name.c_str());
        return false;
    }
    number = static_cast<int32_t>(value);
    return true;
}

// Returns empty when the floor clip has no "LeftDoor" child, and that floor then has no left door.
std::shared_ptr<TDoorBase> TElevator::CreateLeftDoor(const ClipPtr& floorClip) {
    const ClipPtr door = floorClip ? floorClip->FindChild("LeftDoor") : nullptr;
    if (!door) return nullptr;
    return TSlidingDoor::Create(door, mOwner.lock(), 1);
}

std::shared_ptr<TDoorBase> TElevator::CreateRightDoor(const ClipPtr& floorClip) {
    const ClipPtr door = floorClip ? floorClip->FindChild("RightDoor") : nullptr;
    if (!door) return nullptr;
    return TSlidingDoor::Create(door, mOwner.lock(), 1);
}

// Everything is cleared first, so any early return leaves an elevator with no floors and mCurrent
// -1. Update then only updates doors, and requests are refused because no floor number matches.
void TElevator::ReadLayout() {
    mRoot.reset();
    mWidth = mHeight = 0;
    mCabin.reset();
    mFloors.clear();
    mPlaces.clear();
    mRequests.clear();
    mState = 0;
    mCabinY = 0.0f;
    mCurrent = -1;

    const std::shared_ptr<IGame> owner = mOwner.lock();
    if (!owner || mName.empty()) return;
    const std::shared_ptr<TMenuBase> screen = owner->GetScreen();
    const std::shared_ptr<Engine::Scene> scene = screen ? screen->GetScene() : nullptr;
    if (!scene) return;
    const auto symbol = scene->GetVariables().find(mName);
    if (symbol == scene->GetVariables().end() || !symbol->second) return;
    int width = 0;
    int height = 0;
    // Width and height come from the scene variable named after the elevator and stay 0 when it
    // lacks them.
    symbol->second->GetInt("Width", width, 0);
    symbol->second->GetInt("Height", height, 0);
    const ClipPtr root = scene->FindClip("_root." + mName);
    if (!root) return;

    std::vector<TElevatorFloor> floors;
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        const ClipPtr child = root->GetChildAt(i);
        int32_t number = 0;
        if (!child || !ParseFloorName(child->GetName(), number)) continue;
        TElevatorFloor floor;
        floor.mClip = child;
        floor.mNumber = number;
        floor.mLeftDoor = CreateLeftDoor(child);
        floor.mRightDoor = CreateRightDoor(child);
        floors.push_back(std::move(floor));
    }
    if (floors.empty()) return;
    // A stable sort keeps scene order among floors with equal numbers, and FindFloorIndex then
    // picks the first of them. Ascending numbers make a higher index a higher floor, which
    // ChooseDirection and UpdateMoving rely on.
    std::stable_sort(floors.begin(), floors.end(),
                     [](const TElevatorFloor& a, const TElevatorFloor& b) {
                         return a.mNumber < b.mNumber;
                     });
    const ClipPtr cabin = root->FindChild("Elevator");
    if (!cabin) return;
    std::vector<TElevatorPlace> places;
    for (int32_t i = 0; i < cabin->GetChildCount(); ++i) {
        const ClipPtr child = cabin->GetChildAt(i);
        if (!child || child->GetName().size() < 4 || !StartsWith(child->GetName(), "Slot")) continue;
        TElevatorPlace place;
        // mIndex equals the place's position in mPlaces, so Board and ReleasePlace can index
        // mPlaces with it.
        place.mIndex = static_cast<int32_t>(places.size());
        place.mSlot = child;
        places.push_back(std::move(place));
    }
    if (places.empty()) return;

    mRoot = root;
    mWidth = width;
    mHeight = height;
    mCabin = cabin;
    mFloors = std::move(floors);
    mPlaces = std::move(places);
    // The cabin starts at the lowest floor, with that floor's doors set to state 0 (open) to match
    // the idle state.
    mCurrent = 0;
    MoveCabinToFloor(0);
    for (const auto& door : {mFloors[0].mLeftDoor, mFloors[0].mRightDoor})
        if (door) door->SetState(0);
}

// Looked up by the shaft number on each call; without a config, Update does nothing at all, not
// even for the doors.
std::shared_ptr<TElevatorConfig> TElevator::GetElevatorConfig() const {
    const std::shared_ptr<IGame> owner = mOwner.lock();
    const std::shared_ptr<TConfig> config = owner ? owner->GetConfig() : nullptr;
    return config ? config->GetElevatorConfig(mNumber) : nullptr;
}

void TElevator::Update(float dt) {
    const std::shared_ptr<TElevatorConfig> config = GetElevatorConfig();
    if (!config) return;
    const float doorSpeed = config->GetDoorSpeed();
    for (const TElevatorFloor& floor : mFloors) {
        for (const auto& door : {floor.mLeftDoor, floor.mRightDoor}) {
            if (!door) continue;
            // Speed is pushed to every door on each frame, so a config change takes effect at
            // once.
            door->SetSpeed(doorSpeed);
            door->Update(dt);
        }
    }
    if (mCurrent < 0) return;
    switch (mState) {
    case 0:
        UpdateIdle();
        break;
    case 4:
        if (DriveDoors(false)) ChooseDirection();
        break;
    case 1:
    case 2:
        UpdateMoving(dt, config->GetLiftSpeed());
        break;
    case 3:
        if (DriveDoors(true)) ServeFloor();
        break;
    default:
        break;
    }
}

// When the cabin is full, rides are moved ahead of calls first. If the front request is for
// another floor, the doors start closing. Otherwise every request for this floor is removed before
// any callback runs, so one a callback queues for this floor waits for the next frame. Callbacks
// run only for the front's priority, which AddRequest always sets to 0.
void TElevator::UpdateIdle() {
    if (mRequests.empty()) return;
    PrioritiseRides();
    const RequestPtr front = mRequests.front();
    const int32_t floor = GetCurrentFloor();
    if (front->mFloor != floor) {
        mState = 4;
        return;
    }
    // Callbacks queue requests, board and leave: run them from a copy.
    const std::deque<RequestPtr> queued = mRequests;
    mRequests.erase(std::remove_if(mRequests.begin(), mRequests.end(),
                                   [floor](const RequestPtr& r) { return r->mFloor == floor; }),
                    mRequests.end());
    const std::shared_ptr<TElevator> self = mSelf.lock();
    for (const RequestPtr& request : queued) {
        if (request->mFloor == floor && request->mCallback &&
            request->mPriority == front->mPriority)
            request->mCallback(self, floor);
    }
}

// A door already moving the right way is not given another command. A floor without doors counts
// as at rest at once.
bool TElevator::DriveDoors(bool open) {
    bool atRest = true;
    for (const auto& door : {mFloors[mCurrent].mLeftDoor, mFloors[mCurrent].mRightDoor}) {
        if (!door) continue;
        if (open) {
            if (!door->IsOpen() && !door->IsOpening()) door->QueueOpen(nullptr);
            atRest = atRest && door->IsOpen();
        } else {
            if (!door->IsClosed() && !door->IsClosing()) door->QueueClose(nullptr);
            atRest = atRest && door->IsClosed();
        }
    }
    return atRest;
}

// An empty queue leads to state 3, reopening the doors on the same floor.
void TElevator::ChooseDirection() {
    const int32_t target = mRequests.empty() ? GetCurrentFloor() : mRequests.front()->mFloor;
    if (target < GetCurrentFloor())
        mState = 2;
    else if (target > GetCurrentFloor())
        mState = 1;
    else
        mState = 3;  // nothing to travel to: open again rather than close for ever
}

// Up lowers y. Example: cabin y 500, lift speed 100, dt 0.1 gives 490; with the next floor at y
// 480, 480 >= 490 is false, so it keeps moving. Once past it, the cabin snaps to 480. At the top
// or bottom, `next` clamps to mCurrent and counts as reached. The cabin stops only for a ride to
// this floor, or a call here with a free place; otherwise it stays in state 1 or 2 and heads on to
// the next floor.
void TElevator::UpdateMoving(float dt, float liftSpeed) {
    const bool up = mState == 1;
    SetCabinY(mCabinY + (up ? -dt * liftSpeed : dt * liftSpeed));
    const int32_t last = static_cast<int32_t>(mFloors.size()) - 1;
    const int32_t next = std::max(0, std::min(last, mCurrent + (up ? 1 : -1)));
    const float nextY = GetFloorY(next);
    const bool reached = next == mCurrent || (up ? nextY >= mCabinY : nextY <= mCabinY);
    if (!reached) return;
    SetCabinY(nextY);
    mCurrent = next;
    const int32_t floor = GetCurrentFloor();
    if (HasRideRequest(floor, 0) || (HasCallRequest(floor, 0) && HasFreePlaces(1))) {
        // Snaps both coordinates to the floor clip's position, not just y.
        MoveCabinToFloor(mCurrent);
        mState = 3;
    }
}

void TElevator::ServeFloor() {
    // Idle is set before the callbacks, because Board requires state 0 and ReleasePlace without
    // force does too.
    mState = 0;
    const int32_t floor = GetCurrentFloor();
    const int32_t priority = mRequests.empty() ? 0 : mRequests.front()->mPriority;
    std::vector<RequestPtr> served;
    for (auto it = mRequests.begin(); it != mRequests.end();) {
        if ((*it)->mFloor == floor && (*it)->mPriority == priority) {
            served.push_back(*it);
            it = mRequests.erase(it);
        } else {
            ++it;
        }
    }
    const std::shared_ptr<TElevator> self = mSelf.lock();
    // Riders leave before waiting characters board.
    for (bool rides : {true, false}) {
        for (const RequestPtr& request : served)
            if (request->mKind == rides && request->mCallback) request->mCallback(self, floor);
    }
}

// Only a full cabin reorders. Rides move ahead of calls, and stable_partition keeps the order
// within each group, so the cabin heads for a rider's floor rather than a call it could not take.
void TElevator::PrioritiseRides() {
    if (HasFreePlaces(1)) return;
    std::stable_partition(mRequests.begin(), mRequests.end(),
                          [](const RequestPtr& r) { return r->mKind; });
}

void TElevator::SetCabinY(float y) {
    mCabinY = y;
    if (!mCabin) return;
    const Engine::Vector2 position = mCabin->GetPositionV();
    mCabin->SetPositionV(Engine::Vector2(position.x, y));
}

void TElevator::MoveCabinToFloor(int32_t index) {
    if (!mCabin || mFloors.empty()) return;
    index = std::max(0, std::min(static_cast<int32_t>(mFloors.size()) - 1, index));
    const Engine::Vector2 position = mFloors[index].mClip->GetPositionV();
    mCabin->SetPositionV(position);
    mCabinY = position.y;
}

// Requests for an unknown floor are dropped. Priority is always 0 here, so the priority arguments
// of AddRequestKind0 and AddRequestKind1 are ignored.
void TElevator::AddRequest(bool kind, int32_t floor, Callback callback) {
    if (FindFloorIndex(floor) < 0) return;
    auto request = std::make_shared<TRequest>();
    request->mKind = kind;
    request->mFloor = floor;
    request->mCallback = std::move(callback);
    request->mPriority = 0;
    mRequests.push_back(std::move(request));
}

void TElevator::AddRequestKind0(int32_t floor, int32_t /*priority*/, Callback callback) {
    AddRequest(false, floor, std::move(callback));
}

void TElevator::AddRequestKind1(int32_t floor, int32_t /*priority*/, Callback callback) {
    AddRequest(true, floor, std::move(callback));
}

bool TElevator::HasFreePlaces(int32_t count) const {
    // A count below 1 gives false, so Board with count 0 also fails.
    if (count < 1) return false;
    const auto free = std::count_if(mPlaces.begin(), mPlaces.end(),
                                    [](const TElevatorPlace& p) { return !p.mOccupant; });
    return free >= count;
}

// The clip takes `count` places. Only the first place gets a release function; the others just
// record the clip as occupant, and ReleasePlace clears them all together.
int32_t TElevator::Board(const ClipPtr& clip, int32_t count) {
    if (!clip || !HasFreePlaces(count) || mState != 0 || FindPlaceOfClip(clip) >= 0) return -1;
    const int32_t index = FindFreePlace();
    TElevatorPlace& place = mPlaces[index];
    ClipPtr placeholder;
    const ClipPtr parent = clip->GetParent();
    if (parent) {
        // The placeholder, named after the clip plus the elevator root, marks where the clip sat
        // in its parent. If a child of that name already exists, none is made, and releasing then
        // only removes the clip from its slot.
        const std::string name = clip->GetName() + mRoot->GetName();
        if (parent->IndexOfChildNamed(name) < 0)
            placeholder = parent->InsertNewChildAfter(clip, nullptr, name);
    }
    // If the slot refuses the clip, the placeholder just made is removed, so a failed Board leaves
    // the old parent as it was.
    if (!place.mSlot->AddChild(clip)) {
        if (placeholder) parent->RemoveChild(placeholder);
        return -1;
    }
    place.mOccupant = clip;
    clip->SetPositionV(Engine::Vector2(0.0f, 0.0f));
    SetCabinY(mCabinY);
    TElevator* self = this;
    place.mRelease = [self, clip, placeholder] { self->RestoreClip(clip, placeholder); };
    for (int32_t more = 1; more < count; ++more) {
        const int32_t other = FindFreePlace();
        if (other < 0) break;
        mPlaces[other].mOccupant = clip;
    }
    return index;
}

// The clip returns next to its placeholder, keeping its screen position, and the placeholder is
// removed. If it cannot go home, it is only taken out of its slot and left in no parent.
void TElevator::RestoreClip(const ClipPtr& clip, const ClipPtr& placeholder) {
    const ClipPtr home = placeholder ? placeholder->GetParent() : nullptr;
    if (home) {
        // The tree keeps local transforms: keep the clip's place on the screen.
        const Engine::Vector2 world = clip->GetWorldPositionV();
        if (home->InsertChildAfter(placeholder, clip)) clip->SetWorldPositionV(world);
        home->RemoveChild(placeholder);
        if (clip->GetParent() == home) return;
    }
    if (const ClipPtr slot = clip->GetParent()) {
        for (const TElevatorPlace& place : mPlaces)
            if (place.mSlot == slot) slot->RemoveChild(clip);
    }
}

// `force` skips the idle check, but not the range or occupant checks. The release function is
// copied before it is called. Every place holding the same clip is cleared, so a clip that took
// several places frees them all.
bool TElevator::ReleasePlace(int32_t place, bool force) {
    if (!force && mState != 0) return false;
    if (place < 0 || place >= static_cast<int32_t>(mPlaces.size())) return false;
    if (!mPlaces[place].mOccupant || !mPlaces[place].mRelease) return false;
    const ClipPtr clip = mPlaces[place].mOccupant;
    const std::function<void()> release = mPlaces[place].mRelease;
    release();
    for (TElevatorPlace& other : mPlaces) {
        if (other.mOccupant != clip) continue;
        other.mOccupant.reset();
        other.mRelease = nullptr;
    }
    return true;
}

// Linear search; with duplicate numbers, the first (scene-ordered) floor wins.
int32_t TElevator::FindFloorIndex(int32_t number) const {
    for (size_t i = 0; i < mFloors.size(); ++i)
        if (mFloors[i].mNumber == number) return static_cast<int32_t>(i);
    return -1;
}

int32_t TElevator::GetFloorNumber(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(mFloors.size())) return -1;
    return mFloors[index].mNumber;
}

int32_t TElevator::GetCurrentFloor() const {
    return GetFloorNumber(mCurrent);
}

// The index is clamped, so -1 gives the lowest floor's y; with no floors the result is 0.
float TElevator::GetFloorY(int32_t index) const {
    if (mFloors.empty()) return 0.0f;
    index = std::max(0, std::min(static_cast<int32_t>(mFloors.size()) - 1, index));
    return mFloors[index].mClip->GetPositionV().y;
}

int32_t TElevator::FindFreePlace() const {
    for (const TElevatorPlace& place : mPlaces)
        if (!place.mOccupant) return place.mIndex;
    return -1;
}

// A null clip never matches, even against empty places.
int32_t TElevator::FindPlaceOfClip(const ClipPtr& clip) const {
    for (const TElevatorPlace& place : mPlaces)
        if (clip && place.mOccupant == clip) return place.mIndex;
    return -1;
}

// All three fields must match; with priorities always 0, callers pass 0.
bool TElevator::HasRequest(bool kind, int32_t floor, int32_t priority) const {
    return std::any_of(mRequests.begin(), mRequests.end(), [&](const RequestPtr& r) {
        return r->mKind == kind && r->mFloor == floor && r->mPriority == priority;
    });
}

bool TElevator::HasCallRequest(int32_t floor, int32_t priority) const {
    return HasRequest(false, floor, priority);
}

bool TElevator::HasRideRequest(int32_t floor, int32_t priority) const {
    return HasRequest(true, floor, priority);
}
