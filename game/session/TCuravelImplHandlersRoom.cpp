// The nurse's job at a room: flowers, pills, mopping, and the delivery of
// what the patient's active request asks for, with the delivery chains and
// the department bonus.
#include <memory>
#include <string>

#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TCuravelPet.h"
#include "game/characters/TPatience.h"
#include "game/session/TCuravelImpl.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TItem.h"
#include "game/world/TPointEffect.h"
#include "game/world/TVisualRequest.h"
#include "scene/Clip.h"

namespace {

// The top of the patience scale. Pills only add a heart below it.
const int kMaxHearts = 5;
// The flat score for mopping a room that has no active request. The chain length is shown on the
// line but not multiplied in.
const int kMopPoints = 10;
const Engine::Color kOrange(255, 154, 10, 255);
const Engine::Color kWhite(255, 255, 255, 255);

// Item kinds.
enum Kind {
    // Item type numbers as returned by TItem::GetType and used in the nurse's item calls.
    Medicine = 0, Syringe = 1, Clothes = 2, Chart = 4, Visitor = 6, Flowers = 9, Pills = 10,
    Bucket = 12, Heal = 14, Scream = 15, IceCream = 16, Pet = 17
};
// Point-effect kinds.
enum PointKind {
    // Line kinds passed to the point effects to pick which line is drawn.
    ChartLine = 0, MedkitLine = 1, SyringeLine = 4, FlowersLine = 5, SheetsLine = 6,
    MopLine = 7, NoMorePillsLine = 11, MatchingLine = 14
};
// Item categories.
const int kLaundryCategory = 1;
const int kCarriedCategory = 2;

// The nurse plays the action once, then stands idle.
void PlayOnce(const std::shared_ptr<TCuravelNurse>& nurse, uint32_t action) {
    // The second argument of 0 plays the action once, as in this function's name, before she
    // returns to Idle.
    nurse->SetAction(action, 0);
    nurse->PerformAction(EAction::Idle, nullptr);
}

// Returns -1 when there is no patient or no patience, which GivePills treats as not applicable.
int Hearts(const std::shared_ptr<TCuravelPatient>& patient) {
    const auto patience = patient ? patient->GetPatience() : nullptr;
    return patience ? patience->GetValue() : -1;
}

}  // namespace

// Consecutive jobs of the same kind lengthen the chain, and a different kind restarts it at 1.
// Example: Syringe, Syringe, Medicine gives 1, 2, 1. Only mopping passes raiseBest, so deliveries
// do not raise the best combo.
void TCuravelImpl::CountChain(int kind, bool raiseBest) {
    if (mChainKind != kind) {
        mChainKind = kind;
        mChainCount = 0;
    }
    ++mChainCount;
    if (raiseBest && mChainCount > mBestCombo) mBestCombo = mChainCount;
}

// Returns true when the click was handled and false when pills do not apply, so the caller can try
// something else. An in-room patient who already got the bonus gets a "no more pills" line and the
// queue is cleared, with the pills kept.
bool TCuravelImpl::GivePills(const std::shared_ptr<TCuravelPatient>& patient) {
    if (!mNurse || !mNurse->HasItemOfType(Pills) || !patient ||
        patient->GetState() != EPatientState::InRoom)
        return false;
    const int hearts = Hearts(patient);
    if (patient->IsHeartBonusGiven()) {
        const ClipPtr clip = patient->GetClip();
        if (const auto effect = clip ? CreatePointEffectAt(clip->GetWorldPositionV()) : nullptr)
            effect->AddPointLine(NoMorePillsLine, kOrange);
        ClearActions();
        return true;
    }
    // A full patient or one without patience returns false without using the pills.
    if (hearts < 0 || hearts >= kMaxHearts) return false;
    mNurse->UseItem(Pills);
    patient->SetHeartBonusGiven();
    // GetPatience is not null here, because hearts >= 0 means Hearts found one.
    patient->GetPatience()->SetValue(hearts + 1);
    return true;
}

// The room must not be null. The effect appears at the room's overlay layer and is null when there
// is none.
std::shared_ptr<TPointEffect> TCuravelImpl::CreateRoomEffect(
    const std::shared_ptr<TCuravelRoom>& room) {
    const ClipPtr overlay = room->GetOverlayLayer();
    return overlay ? CreatePointEffectAt(overlay->GetWorldPositionV()) : nullptr;
}

// Uses mNurse without checking, so callers must have checked it. CountChain runs before scoring,
// so mChainCount already includes this mop.
std::shared_ptr<TPointEffect> TCuravelImpl::MopRoom(const std::shared_ptr<TCuravelRoom>& room) {
    PlayOnce(mNurse, EAction::Clean);
    mNurse->UseItem(Bucket);
    CountChain(Bucket, true);
    room->RemoveWaterSplash();
    return CreateRoomEffect(room);
}

// Flowers go only into an empty room without flowers. Without a request, pills come before
// mopping. With a request, the item's kind and category decide, in the order below, and pills are
// the last fallback.
void TCuravelImpl::OnRoomAction(const std::shared_ptr<TCuravelRoom>& room) {
    AdvanceTutorialStep();
    if (!room || !mNurse) return;
    if (mNurse->HasItemOfType(Flowers) && !room->HasFlowers() && !room->GetOccupant()) {
        mNurse->UseItem(Flowers);
        room->SetFlowers(true);
        return;
    }
    const auto patient = std::dynamic_pointer_cast<TCuravelPatient>(room->GetOccupant());
    const ClipPtr patientClip = patient ? patient->GetClip() : nullptr;
    const std::shared_ptr<TRequest> request =
        GetActiveRequest(patientClip ? patientClip->GetName() : std::string());

    if (!request) {
        if (GivePills(patient)) return;
        if (!mNurse->HasItemOfType(Bucket) || !room->HasWaterSplash()) {
            ClearActions();
            return;
        }
        const auto effect = MopRoom(room);
        // For example, the third mop in a row adds 10 plus the department bonus; the line shows 10
        // × 3 but only 10 is scored.
        mNurse->AddPoints(kMopPoints + GetDepartmentBonus(patient));
        if (effect) effect->AddMultiplierLine(kMopPoints, mChainCount, MopLine, kOrange);
        return;
    }

    const std::shared_ptr<TItem> item = request->GetItem();
    if (!item || !patient) return;
    const int kind = item->GetType();
    const EPatientState::TYPE state = patient->GetState();
    // These requests are finished without any item being used.
    if ((kind == Heal && state == EPatientState::SpecialEnd) || kind == Scream) {
        request->Finish();
        return;
    }
    if (kind == IceCream) {
        if (!mNurse->HasItemOfType(IceCream)) {
            ClearActions();
            return;
        }
        mNurse->UseItem(IceCream);
        request->Finish();
        return;
    }
    // With a pet request but no pet in the room, the code falls through to the checks below.
    if (kind == Pet && room->GetPet()) {
        PlayOnce(mNurse, EAction::GoOut);
        room->GetPet()->Release();
        if (const auto visual = std::dynamic_pointer_cast<TVisualRequest>(request))
            visual->SetShown(false);
        request->Finish();
        return;
    }
    // An expired visitor request is ended through the patient, not through request->Finish.
    if (kind == Visitor && patient->IsRequestExpired()) {
        PlayOnce(mNurse, EAction::GoOut);
        patient->OnRequestDone();
        return;
    }
    if (kind == Bucket && mNurse->HasItemOfType(Bucket)) {
        if (!room->HasWaterSplash()) {
            ClearActions();
            return;
        }
        const auto effect = MopRoom(room);
        const int slots = GetDepartmentSlotCount(patient);
        // Here the chain multiplies the score. Example: an item worth 15 on the second mop in a
        // row scores 30 plus the bonus.
        const int points = item->GetPoints() * mChainCount;
        const int bonus = GetDepartmentBonus(patient);
        mNurse->AddPoints(points + bonus);
        if (effect && bonus > 0) effect->AddMultiplierLine(bonus, slots, MatchingLine, kWhite);
        if (effect) effect->AddMultiplierLine(points, mChainCount, MopLine, kOrange);
        request->Finish();
        return;
    }
    // A laundry-category item is taken from the room, so it needs a free slot rather than an item
    // in hand.
    if (item->GetCategory() == kLaundryCategory && mNurse->HasFreeSlot()) {
        mNurse->PickUpItem(kind);
        request->Finish();
        return;
    }
    if (item->GetCategory() == kCarriedCategory && mNurse->HasItemOfType(kind)) {
        // The chain is counted before the points are computed, so the first delivery of a kind
        // scores ×1. Example: an item worth 20 as the third Syringe in a row scores 60.
        CountChain(kind, false);
        const int slots = GetDepartmentSlotCount(patient);
        const int points = item->GetPoints() * mChainCount;
        mNurse->UseItem(kind);
        const auto effect = CreateRoomEffect(room);
        const int bonus = GetDepartmentBonus(patient);
        mNurse->AddPoints(points + bonus);
        if (effect) {
            // Maps the delivered kind to its multiplier line. Flowers have no entry and get a
            // plain points line instead.
            static const struct {
                int kind;
                int line;
            } kLines[] = {{Medicine, MedkitLine}, {Syringe, SyringeLine}, {Clothes, SheetsLine},
                          {Chart, ChartLine},     {Bucket, MopLine}};
            for (const auto& line : kLines)
                if (line.kind == kind)
                    effect->AddMultiplierLine(points, mChainCount, line.line, kOrange);
            if (kind == Flowers) effect->AddPointsLine(points, FlowersLine, kOrange);
            if (bonus > 0) effect->AddMultiplierLine(bonus, slots, MatchingLine, kWhite);
        }
        request->Finish();
        return;
    }
    // Nothing else matched, so pills are the last try before the queue is cleared.
    if (!GivePills(patient)) ClearActions();
}
