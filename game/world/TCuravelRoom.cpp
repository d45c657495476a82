/*
 * Builds a treatment room from its configuration and the level scene, then keeps the room's look
 * in step with its state. Init finds the room clip under the scene root and passes it to the base
 * room. It then looks up the def and visitor graph nodes by config name and collects the part
 * clips, doors, bars, hover clip and masks. Missing parts stay empty, and later calls test for
 * them. RefreshMasks derives mask and hover visibility from the occupant, mHighlighted and mHover,
 * so the setter of each of these calls it.
 */
#include "game/world/TCuravelRoom.h"

#include <cctype>
#include <cstdio>

#include "foundation/ConsolePrintf.h"
#include "foundation/SaturatingCast.h"
#include "game/characters/TCharacter.h"
#include "game/characters/TCuravelPatient.h"
#include "game/config/TCuravelRoomConfig.h"
#include "game/shell/TMenuBase.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelProgressBar.h"
#include "game/world/TSlidingDoor.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"

namespace {

// The room clip's world position; the origin without a clip.
Engine::Vector2 WorldPosition(const TRoomBase& room) {
    const auto clip = room.GetClip();
    return clip ? clip->GetWorldPositionV() : Engine::Vector2();
}

// Follows game to screen to scene and returns empty when either link is missing, so callers only
// need to test the scene.
std::shared_ptr<Engine::Scene> SceneOf(const std::shared_ptr<IGame>& game) {
    const auto screen = game ? game->GetScreen() : nullptr;
    return screen ? screen->GetScene() : nullptr;
}

// The two characters at `at` of `name` as a number; -1, with one warning
// naming `what`, when they are not two decimal digits.
int TwoDigits(const std::string& name, size_t at, const char* what) {
    // The size test comes first so name[at + 1] is never read past the end, and the unsigned char
    // cast keeps isdigit defined for negative chars. Example: a name starting "Room07" read at 4
    // gives 0 * 10 + 7 = 7.
    if (name.size() >= at + 2 && std::isdigit(static_cast<unsigned char>(name[at])) &&
        std::isdigit(static_cast<unsigned char>(name[at + 1])))
        return (name[at] - '0') * 10 + (name[at + 1] - '0');
    Engine::ConsolePrintf(3, "Room: \"%s\" carries no %s number", name.c_str(), what);
    return -1;
}

std::string RoomNodeId(int number) {
    char text[32];
    // Zero-pads to two digits, so 7 gives "Room07Def", while -1 gives "Room-1Def".
    std::snprintf(text, sizeof(text), "Room%02dDef", number);
    return text;
}

}  // namespace

std::shared_ptr<TCuravelRoom> TCuravelRoom::Create(
    const std::shared_ptr<IGame>& game, const std::shared_ptr<TCuravelRoomConfig>& config) {
    // Init has no failure result, so Create always returns a room; a missing scene, clip or config
    // leaves parts empty rather than failing.
    auto room = std::make_shared<TCuravelRoom>();
    room->Init(room, game, config);
    return room;
}

TCuravelRoom::~TCuravelRoom() = default;

void TCuravelRoom::Init(const std::shared_ptr<TCuravelRoom>& self,
                        const std::shared_ptr<IGame>& game,
                        const std::shared_ptr<TCuravelRoomConfig>& config) {
    const auto scene = SceneOf(game);
    const ClipPtr root = scene ? scene->GetRootClip() : nullptr;
    // Without a scene root or config the clip stays empty, and the base Init still runs with it.
    const ClipPtr clip = root && config ? root->FindChild(config->mClip) : nullptr;
    TRoomBase::Init(self, game, clip, config);

    // Graph nodes are looked up only when the game is a TCuravel session, under the config name
    // plus "Def" or "Visitor".
    if (const auto session = std::dynamic_pointer_cast<TCuravel>(game); session && config) {
        mDefNode = session->FindGraphNode(config->GetName() + "Def");
        mVisitorNode = session->FindGraphNode(config->GetName() + "Visitor");
    }

    // Each door found becomes a sliding door created with 1 and added with 0; a missing part means
    // no door on that side.
    if (const ClipPtr left = FindPart("LeftDoor")) AddDoor(TSlidingDoor::Create(left, game, 1), 0);
    if (const ClipPtr right = FindPart("RightDoor")) {
        const auto door = TSlidingDoor::Create(right, game, 1);
        // Only the right door shows its closed clip from the start.
        door->SetState(1);
        AddDoor(door, 0);
    }

    mRequestPart = FindPart("Request");
    // Every child of the request bubble except "Background" starts hidden, so the bubble starts
    // with only its background visible.
    if (mRequestPart)
        for (const ClipPtr& child : mRequestPart->GetChildren())
            if (child->GetName() != "Background") child->Show(false);

    mPatientPart = FindPart("Patient");
    mStandPart = FindPart("Stand");
    mVisitorPart = FindPart("Visitor");
    mHealthPart = FindPart("Health");
    mItemPart = FindPart("Item");
    // Fallbacks: the stand point becomes the room clip itself, and the visitor point becomes the
    // patient part, when their own parts are missing. The other parts may stay empty.
    if (!mStandPart) mStandPart = clip;
    if (!mVisitorPart) mVisitorPart = mPatientPart;

    mRequestDeferred = false;

    // Each bar is created hidden. Create gives an empty pointer when the part lacks the bar or the
    // icon, and the room then has no such bar.
    if (const ClipPtr part = FindPart("ProgressBar")) {
        mProgressBar = TCuravelProgressBar::Create(game, part);
        if (mProgressBar) mProgressBar->SetVisible(false);
    }
    if (const ClipPtr part = FindPart("AlarmProgressBar")) {
        mAlarmBar = TCuravelProgressBar::Create(game, part);
        if (mAlarmBar) mAlarmBar->SetVisible(false);
    }

    // The hover clip lives under the scene root, not the room clip, and is named by the room
    // number: room 7 looks up "Room07Over". GetRoomNumber is not called without a clip, so no
    // warning is printed then, and a bad room name gives -1 and no lookup.
    const int number = clip ? GetRoomNumber() : -1;
    if (root && number >= 0) {
        char name[32];
        std::snprintf(name, sizeof(name), "Room%02dOver", number);
        mHoverClip = root->FindChild(name);
        if (mHoverClip) mHoverClip->Show(false);
    }

    mDarkMask = FindPart("DarkMask");
    mBrightMask = FindPart("BrightMask");

    // The flags are cleared before RefreshMasks so the first refresh starts from an unhighlighted,
    // unhovered state.
    mFlowers = false;
    mHover = false;
    mHighlighted = false;
    RefreshMasks();
}

std::shared_ptr<TCuravelRoomConfig> TCuravelRoom::GetRoomConfig() const {
    return std::dynamic_pointer_cast<TCuravelRoomConfig>(GetConfig());
}

std::shared_ptr<TCuravelRoom> TCuravelRoom::GetSelf() const {
    return std::static_pointer_cast<TCuravelRoom>(GetBaseSelf());
}

int TCuravelRoom::GetType() const {
    const auto config = GetRoomConfig();
    // Without a treatment-room config the type falls back to ERoomType::Front.
    return config ? config->mType : ERoomType::Front;
}

int TCuravelRoom::GetRoomNumber() const {
    const ClipPtr clip = GetClip();
    // A room without a clip reads an empty name and so returns -1 with the "room" warning.
    return TwoDigits(clip ? clip->GetName() : std::string(), 4, "room");
}

int TCuravelRoom::GetFloorNumber() const {
    // A missing def node reads as an empty name: -1 with the "floor" warning.
    return TwoDigits(mDefNode ? mDefNode->mName : std::string(), 5, "floor");
}

void TCuravelRoom::SetOccupant(const std::shared_ptr<TCharacter>& occupant) {
    TRoomBase::SetOccupant(occupant);
    RefreshMasks();
}

void TCuravelRoom::SetHighlighted(bool highlighted) {
    mHighlighted = highlighted;
    RefreshMasks();
}

void TCuravelRoom::SetHover(bool hover) {
    mHover = hover;
    RefreshMasks();
}

void TCuravelRoom::RefreshMasks() {
    // A room is free when it has no occupant. A free plain room shows the dark mask, a free
    // highlighted room shows the bright one, and an occupied room shows neither. Hover does not
    // depend on occupancy.
    const bool free = GetOccupant() == nullptr;
    if (mDarkMask) mDarkMask->Show(free && !mHighlighted);
    if (mBrightMask) mBrightMask->Show(free && mHighlighted);
    if (mHoverClip) mHoverClip->Show(mHover);
}

bool TCuravelRoom::HitTestLocal(int32_t x, int32_t y) {
    const auto config = GetRoomConfig();
    // Coordinates are local to the room's rectangle, and without a treatment-room config nothing
    // hits. Example: width 100 accepts x from 0 to 99.
    return config && x >= 0 && y >= 0 && x < config->mWidth && y < config->mHeight;
}

bool TCuravelRoom::HitTestHoverLocal(int32_t x, int32_t y) {
    if (HitTestLocal(x, y)) return true;
    const auto partner = GetPairedRoom();
    if (!partner) return false;
    // The offset between the two rooms, truncated as a whole: truncating
    // each position first is a pixel off for fractional positions.
    const Engine::Vector2 d = WorldPosition(*partner) - WorldPosition(*this);
    // The point is moved into the partner's local frame by subtracting the offset. Saturating
    // arithmetic keeps a large x or offset from overflowing int32_t. Example: a partner 120.6 px
    // to the right and x 130 give 130 - 120 = 10.
    return partner->HitTestLocal(
        Engine::SaturatingSubtract(x, Engine::SaturatingCast<int32_t>(d.x)),
        Engine::SaturatingSubtract(y, Engine::SaturatingCast<int32_t>(d.y)));
}

void TCuravelRoom::SetPairedRoom(const std::shared_ptr<TCuravelRoom>& other) {
    // The old partner's back link is cleared first so it no longer points here; passing null
    // therefore just unpairs.
    if (const auto partner = GetPairedRoom()) partner->mPairedRoom.reset();
    mPairedRoom.reset();
    if (!other) return;
    mPairedRoom = other;
    // GetSelf turns the base's self pointer back into this room, so the partner holds a weak link
    // to it and the pair owns neither member.
    other->mPairedRoom = GetSelf();
}

void TCuravelRoom::SetPet(const std::shared_ptr<TCuravelPet>& pet) {
    // The pet is stored even when it is null; only a non-null pet reaches the patient check.
    mPet = pet;
    if (!pet) return;
    // A foreign pet makes the room's patient ask for it to be taken away.
    const auto patient = std::dynamic_pointer_cast<TCuravelPatient>(GetOccupant());
    // An occupant that is not a patient, or a pet the patient already owns, triggers nothing.
    if (patient && patient->GetPet() != pet) patient->RequestPet(pet);
}

void TCuravelRoom::SetFlowers(bool flowers) {
    mFlowers = flowers;
    // The flag is kept even when the room has no "Flowers" part.
    if (const ClipPtr part = FindPart("Flowers")) part->Show(flowers);
}

void TCuravelRoom::StartWaterSplash() {
    const auto scene = SceneOf(GetOwner());
    const ClipPtr root = scene ? scene->GetRootClip() : nullptr;
    const ClipPtr layer = root ? root->FindChild("WaterSplash") : nullptr;
    // The library clip's name is spelled so in the level data.
    const ClipPtr splashTemplate = scene ? scene->FindClip("_library.WaterSlpash") : nullptr;
    // Without the layer or the template nothing changes, and an earlier splash stays in place.
    if (!layer || !splashTemplate) return;
    // One splash per room: the earlier clip would stay in the scene for good.
    RemoveWaterSplash();
    // The room's node id both names and places the splash: room 7 gives "Room07Def" and a clip
    // named "Room07DefWaterSplash".
    const std::string id = RoomNodeId(GetRoomNumber());
    mWaterSplash = layer->AddChildClip(splashTemplate);
    if (!mWaterSplash) return;
    mWaterSplash->SetName(id + "WaterSplash");
    // Graphs are scanned in order, and the first one holding a node with this id places the splash
    // at that node's position.
    for (const Engine::TGraph& graph : scene->GetGraphs()) {
        const auto nodes = graph.GetNodes(id, 0xFFFFFFFFu);
        if (nodes.empty()) continue;
        mWaterSplash->SetWorldPositionV(Engine::Vector2(nodes.front()->mX, nodes.front()->mY));
        return;
    }
    // No graph has the node, so the new clip is taken out again rather than left unplaced.
    RemoveWaterSplash();
}

void TCuravelRoom::RemoveWaterSplash() {
    if (!mWaterSplash) return;
    // The clip is detached from whatever parent it has before the room's pointer is dropped; with
    // no parent only the pointer is cleared.
    if (const ClipPtr parent = mWaterSplash->GetParent()) parent->RemoveChild(mWaterSplash);
    mWaterSplash.reset();
}
