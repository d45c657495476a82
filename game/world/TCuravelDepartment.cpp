/*
 * Builds a department panel whose slots each stand for one treatment room that the session knows.
 * Init loads the panel's record by clip name, pairs slot children with existing rooms in order and
 * clears them through Reset. SetRoomPatient is the only path that fills a slot. It copies the
 * patient's combo icon into the slots for that room, recomputes the combo over all slots and
 * switches the backgrounds. It calls mOnChanged only when a placed patient completes or keeps the
 * combo.
 */
#include "game/world/TCuravelDepartment.h"

#include <algorithm>

#include "foundation/Color.h"
#include "game/characters/TCharacter.h"
#include "game/config/TConfig.h"
#include "game/config/TCuravelDepartmentConfig.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/shell/ClipHelpers.h"
#include "game/world/TCuravel.h"
#include "game/world/VehicleSteps.h"
#include "scene/Clip.h"

std::shared_ptr<TCuravelDepartment> TCuravelDepartment::Create(const std::shared_ptr<IGame>& game,
                                                               const ClipPtr& clip) {
    auto department = std::make_shared<TCuravelDepartment>();
    if (!department->Init(department, game, clip)) return nullptr;
    return department;
}

TCuravelDepartment::~TCuravelDepartment() = default;

bool TCuravelDepartment::Init(const std::shared_ptr<TCuravelDepartment>& self,
                              const std::shared_ptr<IGame>& game, const ClipPtr& clip) {
    mSelf = self;
    mOwner = game;
    mClip = clip;
    if (!clip || !game) return false;
    const auto store = game->GetConfig();
    mConfig = store ? std::dynamic_pointer_cast<TCuravelDepartmentConfig>(
                          store->GetCustomConfig(clip->GetName()))
                    : nullptr;
    // The record is the game's custom configuration keyed by the panel clip's name.
    if (!mConfig) return false;
    mNormalBackground = clip->FindChild("Background.Normal");
    mActiveBackground = clip->FindChild("Background.Active");
    if (!mNormalBackground || !mActiveBackground) return false;

    const auto session = std::dynamic_pointer_cast<TCuravel>(game);
    std::vector<int32_t> rooms;
    // Rooms the session cannot find are dropped before counting, so the slot count must equal the
    // rooms that exist, not those listed. For example, three listed rooms with one missing need
    // two slot children.
    for (const int room : mConfig->mRooms)
        if (session && session->FindRoom(room)) rooms.push_back(room);

    const ClipPtr slots = clip->FindChild("Slots");
    if (!slots || slots->GetChildCount() == 0 ||
        static_cast<size_t>(slots->GetChildCount()) != rooms.size())
        return false;
    mSlots.clear();
    // Slots take rooms in child order; Reset then clears any leftover icons.
    for (const ClipPtr& child : slots->GetChildren()) {
        auto slot = std::make_shared<TSlot>();
        slot->mIndex = static_cast<int32_t>(mSlots.size());
        slot->mClip = child;
        slot->mRoom = rooms[mSlots.size()];
        mSlots.push_back(slot);
    }
    Reset();
    return true;
}

void TCuravelDepartment::Reset() {
    for (const auto& slot : mSlots) {
        slot->mKind.clear();
        RemoveAllChildClips(slot->mClip);
    }
    ShowCombo(false);
}

void TCuravelDepartment::ShowCombo(bool combo) {
    if (mNormalBackground) mNormalBackground->Show(!combo);
    if (mActiveBackground) mActiveBackground->Show(combo);
}

void TCuravelDepartment::SetRoomPatient(int32_t room, const std::shared_ptr<TCharacter>& patient) {
    const auto config =
        patient ? std::dynamic_pointer_cast<TCuravelPatientConfig>(patient->GetConfig()) : nullptr;
    const ClipPtr patientClip = patient ? patient->GetClip() : nullptr;
    const ClipPtr icon = patientClip ? patientClip->FindChild("ComboIcon") : nullptr;
    bool matched = false;
    for (const auto& slot : mSlots) {
        if (slot->mRoom != room) continue;
        matched = true;
        if (!patient) {
            // A released room keeps its kind and icon, greyed.
            SetClipTreeColor(slot->mClip, Engine::Color(210, 210, 210, 166));
            continue;
        }
        // Old icons are removed first so a slot holds only the newest patient's icon. A patient
        // without a configuration leaves an empty kind, which breaks the combo.
        RemoveAllChildClips(slot->mClip);
        slot->mKind = config ? config->mId : std::string();
        if (!icon) continue;
        if (const ClipPtr copy = slot->mClip->AddChildClip(icon)) {
            copy->Show(true);
            SetClipTreeColor(copy, Engine::Color(255, 255, 255, 255));
        }
    }
    if (mSlots.empty()) return;
    const std::string& first = mSlots.front()->mKind;
    // Kinds A, A, A give a combo; A, A and an empty slot do not, nor does an all-empty panel.
    const bool combo =
        !first.empty() && std::all_of(mSlots.begin(), mSlots.end(),
                                      [&first](const auto& slot) { return slot->mKind == first; });
    ShowCombo(combo);
    // A release re-evaluates the background but never calls back.
    if (matched && combo && mOnChanged && patient) {
        // Copied first so the function stays alive even if the callback replaces mOnChanged
        // through SetOnChanged.
        const OnChanged callback = mOnChanged;
        callback(GetSelf());
    }
}

bool TCuravelDepartment::HasRoom(int32_t room) const {
    return std::any_of(mSlots.begin(), mSlots.end(),
                       [room](const auto& slot) { return slot->mRoom == room; });
}

bool TCuravelDepartment::IsActive() const {
    // Reads back the background's visibility, so it reports the last combo evaluation.
    return mActiveBackground && mActiveBackground->IsVisible();
}

int32_t TCuravelDepartment::GetPoints() const {
    return mConfig ? mConfig->mPoints : 0;
}

void TCuravelDepartment::PlayComboParticles() {
    if (!mClip) return;
    const auto owner = GetOwner();
    // Each particle clip that exists fires by its path; a missing one is skipped.
    for (const char* name : {"Particle.Combo", "Particle.Combo2"})
        if (const ClipPtr particle = mClip->FindChild(name))
            VehicleSteps::FireParticles(owner, particle->GetPath());
}
