// Patient arrivals from the stage's list and the pairing of waiting
// patients in paired rooms.
#include <set>
#include <utility>

#include "foundation/CRandom.h"
#include "foundation/Strings.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TPatience.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/GameplayLog.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TTutorial.h"
#include "game/world/TCuravelAmbulance.h"
#include "game/world/TCuravelHelicopter.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TItem.h"
#include "game/world/TReception.h"
#include "game/world/TRequest.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"

namespace {

// Tutorial step action that lets an arrival through while its step is on screen.
const char kSpawnPatientStep[] = "SpawnPatient";
// Request list that the first patient of a new pair receives.
const char kPairRequests[] = "PatientPair";
// Delay given to the command manager before a delivery retries after TakeFreeSlot failed.
const float kRetryDelay = 0.05f;
// Reception indexes that route a delivery through the ambulance or the helicopter.
const int kAmbulanceReception = 0;
const int kHelicopterReception = 1;
// Request kinds that rule a patient out of a pair: Surgery, Visitor, ADHD
// and Heal.
const int kUnpairedKinds[] = {5, 6, 13, 14};

// Unspecified when the patient's config is missing or not a patient config. The patient must be
// non-null.
int GenderOf(const std::shared_ptr<TCuravelPatient>& patient) {
    const auto config = std::dynamic_pointer_cast<TCuravelPatientConfig>(patient->GetConfig());
    return config ? config->mGender : EPatientGender::Unspecified;
}

// A patient with no stay target, or a target without an item, is not ruled out.
bool HasUnpairedRequest(const std::shared_ptr<TCuravelPatient>& patient) {
    const std::shared_ptr<TRequest> request = patient->GetStayTarget();
    const std::shared_ptr<TItem> item = request ? request->GetItem() : nullptr;
    if (!item) return false;
    for (const int kind : kUnpairedKinds)
        if (item->GetType() == kind) return true;
    return false;
}

// A missing patience object counts as none left.
bool HasPatienceLeft(const std::shared_ptr<TCuravelPatient>& patient) {
    const std::shared_ptr<TPatience> patience = patient->GetPatience();
    return patience && patience->GetValue() > 0;
}

// Both waiting in their rooms, unpaired, a man and a woman, with patience
// left and a request that a pair treatment may replace.
bool CanPair(const std::shared_ptr<TCuravelPatient>& a, const std::shared_ptr<TCuravelPatient>& b) {
    // A patient who already has a partner never pairs again, so each patient is in at most one
    // pair.
    if (!a || !b || a->GetPartner() || b->GetPartner()) return false;
    if (a->GetState() != EPatientState::InRoom || b->GetState() != EPatientState::InRoom)
        return false;
    const int genders[] = {GenderOf(a), GenderOf(b)};
    // Unspecified or equal genders never form a couple.
    const bool couple =
        (genders[0] == EPatientGender::Male && genders[1] == EPatientGender::Female) ||
        (genders[0] == EPatientGender::Female && genders[1] == EPatientGender::Male);
    if (!couple || HasUnpairedRequest(a) || HasUnpairedRequest(b)) return false;
    return HasPatienceLeft(a) && HasPatienceLeft(b);
}

void RemoveFromParent(const Engine::Clip::ClipPtr& clip) {
    if (const auto parent = clip ? clip->GetParent() : nullptr) parent->RemoveChild(clip);
}

}  // namespace

// While a tutorial step is on screen, arrivals pause unless that step is the spawn step. The step
// is then hidden and advanced after one attempt, even when no arrival could start.
void TCuravelImpl::UpdateSpawning() {
    const bool stepShowing =
        mTutorial && mTutorial->HasCurrentStep() && !mTutorial->IsCurrentStepHidden();
    const bool tutorialArrival =
        stepShowing && mTutorial->GetActiveStepAction() == kSpawnPatientStep;
    if (stepShowing && !tutorialArrival) return;
    StartNextArrival(tutorialArrival);
    if (tutorialArrival && mTutorial) mTutorial->HideAndAdvance(nullptr);
}

// A tutorial arrival skips the level-time and due-time checks. It still needs a front record and a
// free reception slot.
void TCuravelImpl::StartNextArrival(bool tutorialArrival) {
    // In career play, arrivals stop once the elapsed time reaches the level time; endless play has
    // no cutoff.
    if (!tutorialArrival && !IsEndless() && mTimeElapsed >= GetLevelTime()) return;
    // Strictly first in, first out: only the front record counts.
    if (mPatientsToCome.empty()) return;
    const std::shared_ptr<TCuravelPatientInfo> info = mPatientsToCome.front();
    const std::shared_ptr<TReception> reception =
        info ? GetReception(info->mReceptionIndex) : nullptr;
    if (!reception || !reception->HasFreeSlot()) return;
    // A record is due at clock plus its delay. Example: delays 5 and 3 from clock 0 give the first
    // at 5 (clock becomes 5) and the second at 8. mStarted stops a second start while a delivery
    // is under way.
    if (!tutorialArrival && (mTimeElapsed < mSpawnClock + info->mDelay || info->mStarted)) return;
    // Due times add up through the clock, whenever the arrivals started.
    mSpawnClock += info->mDelay;
    info->mStarted = true;
    MakeDelivery(info)();
}

// Builds a delivery that holds the session weakly, so it does nothing once the session is gone. A
// present vehicle for the record's reception gets the spawn as its callback; otherwise the patient
// is spawned at once.
std::function<void()> TCuravelImpl::MakeDelivery(const std::shared_ptr<TCuravelPatientInfo>& info) {
    const std::weak_ptr<TCuravelImpl> weak = mSelf;
    const std::function<void()> spawn = [weak, info] {
        if (const auto session = weak.lock()) session->SpawnPatient(info);
    };
    return [weak, info, spawn] {
        const auto session = weak.lock();
        if (!session) return;
        if (info->mReceptionIndex == kHelicopterReception && session->mHelicopter)
            session->mHelicopter->Arrive(spawn);
        else if (info->mReceptionIndex == kAmbulanceReception && session->mAmbulance)
            session->mAmbulance->Arrive(spawn);
        else
            spawn();
    };
}

// Null for any index outside mReceptions.
std::shared_ptr<TReception> TCuravelImpl::GetReception(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= mReceptions.size()) return nullptr;
    return mReceptions[static_cast<size_t>(index)];
}

// Ends in one of four outcomes. A missing template or a refused patient drops the record. A full
// reception clears mStarted so StartNextArrival tries again. A failed slot take schedules a retry.
// Otherwise the patient is placed and the record leaves the list.
void TCuravelImpl::SpawnPatient(const std::shared_ptr<TCuravelPatientInfo>& info) {
    if (!info) return;
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const ClipPtr library = scene ? scene->FindClip("_library") : nullptr;
    const ClipPtr patientTemplate = library ? library->FindChild(info->mTemplateName) : nullptr;
    if (!patientTemplate) {
        DropArrival(info, "no template");
        return;
    }
    const std::shared_ptr<TReception> reception = GetReception(info->mReceptionIndex);
    if (!reception || !reception->HasFreeSlot()) {
        // Filled meanwhile: the arrival starts again once a place is free.
        info->mStarted = false;
        return;
    }
    const ClipPtr root = scene->GetRootClip();
    const ClipPtr characters = root ? root->FindChild("Characters") : nullptr;
    // With no "Characters" clip the clone is null, no patient is made, and the record is dropped
    // as refused.
    const ClipPtr clip = characters ? characters->AddChildClip(patientTemplate) : nullptr;
    // Numbered by the patients made so far, not by the record: endless play
    // sends the records round again.
    if (clip) clip->SetName(Engine::StringPrintf("Patient%02d", mPatientsCreated));
    const auto config = std::dynamic_pointer_cast<TCuravelPatientConfig>(
        mConfig ? mConfig->GetCustomerConfig(info->mCustomerName) : nullptr);
    const std::shared_ptr<TCuravelPatient> patient =
        clip ? TCuravelPatient::Create(mSelf.lock(), clip, config) : nullptr;
    if (!patient) {
        RemoveFromParent(clip);
        DropArrival(info, "template refused");
        return;
    }
    const std::shared_ptr<TReceptionSlot> slot = reception->TakeFreeSlot(patient);
    // mStarted stays true, so StartNextArrival cannot start a second delivery while the queued
    // retry is pending.
    if (!slot) {
        RemoveFromParent(clip);
        patient->ClearPendingCalls();
        patient->StopAndDetach();
        if (mCommands)
            mCommands->AddNamedCommand(MakeDelivery(info), 0.0f, kRetryDelay, info->mCustomerName);
        return;
    }
    // Counted only after placement, so failed attempts use up no number.
    ++mPatientsCreated;
    patient->SetPlace(slot);
    mPatients.push_back(patient);
    if (info->mReceptionIndex == kAmbulanceReception && !mAmbulance)
        if (const std::shared_ptr<TGameBase> screen = mScreen.lock())
            screen->PlaySound("SOUND_H_NEW_PATIENT");
    // Removal is by pointer. Endless play appends the same record with mStarted cleared, so it
    // comes again after the rest.
    mPatientsToCome.remove(info);
    if (IsEndless()) {
        info->mStarted = false;
        mPatientsToCome.push_back(info);
    }
    patient->SetState(EPatientState::Waiting);
}

// The info must be non-null.
void TCuravelImpl::DropArrival(const std::shared_ptr<TCuravelPatientInfo>& info,
                               const char* reason) {
    WriteGameplayLog(" \tArrival of \"%s\" dropped: %s \"%s\"", info->mCustomerName.c_str(), reason,
                     info->mTemplateName.c_str());
    // Out for good, in endless play too: it would block every later arrival.
    mPatientsToCome.remove(info);
}

// Visits each pair of rooms once, by room number, and pairs their occupants when CanPair allows.
// The first patient of a pair keeps the main role and gets the pair requests; the second becomes a
// companion.
void TCuravelImpl::PairPatients() {
    std::set<int> handled;
    for (const auto& entry : mRooms) {
        const std::shared_ptr<TCuravelRoom>& room = entry.second;
        const std::shared_ptr<TCuravelRoom> paired = room ? room->GetPairedRoom() : nullptr;
        // The partner room must itself have a paired room.
        if (!paired || !paired->GetPairedRoom()) continue;
        const int numbers[] = {room->GetRoomNumber(), paired->GetRoomNumber()};
        if (handled.count(numbers[0]) != 0 || handled.count(numbers[1]) != 0) continue;
        // Both numbers are marked before CanPair, so a pair that fails is not checked again in the
        // same call.
        handled.insert(numbers, numbers + 2);
        auto first = std::dynamic_pointer_cast<TCuravelPatient>(room->GetOccupant());
        auto second = std::dynamic_pointer_cast<TCuravelPatient>(paired->GetOccupant());
        if (!CanPair(first, second)) continue;
        // Outside a tutorial step, the scaled Rand() value picks which occupant leads. During a
        // step, the room visited first always leads.
        if ((!mTutorial || !mTutorial->HasCurrentStep()) &&
            static_cast<double>(Engine::Rand()) / 32766.0 < 0.5)
            std::swap(first, second);
        first->SetPartner(second);
        second->SetPartner(first);
        second->SetState(EPatientState::Companion);
        first->ReplaceRequestList(kPairRequests);
    }
}
