// The patient's requests: making and chaining them, what their activation
// starts, what an expiry costs in hearts and time, what a fulfilled one
// gives back, and the end of the treatment.
#include "foundation/CRandom.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TPatience.h"
#include "game/config/GameLinks.h"
#include "game/config/TConfig.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/config/TLevelConfig.h"
#include "game/shell/IGame.h"
#include "game/shell/TTutorial.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TItem.h"
#include "game/world/VehicleSteps.h"

namespace {

// Item types as KindOf reports them; each one picks a branch in the request handlers below.
constexpr int kLaundryKind = 3;
constexpr int kSurgeryKind = 5;
constexpr int kVisitorKind = 6;
constexpr int kReceptionKind = 7;
constexpr int kLaundryOutKind = 8;
constexpr int kBucketKind = 12;
constexpr int kAdhdKind = 13;
constexpr int kHealKind = 14;
constexpr int kScreamKind = 15;
constexpr int kIceCreamKind = 16;
constexpr int kPetKind = 17;
constexpr float kHealTime = 2.0f;
constexpr float kEndDelay = 2.5f;
constexpr float kVisitorRetryDelay = 2.5f;
// rand() / 32766, as the game draws its chances: a draw can pass 1.
constexpr float kRandDivisor = 32766.0f;

// A null request, or one without an item, gives -1, which matches no kind and falls through to
// each switch's default.
int KindOf(const std::shared_ptr<TRequest>& request) {
    const auto item = request ? request->GetItem() : nullptr;
    return item ? item->GetType() : -1;
}

// `handler` on the patient while it lives: the patient owns its requests.
TRequest::Callback Bind(const std::weak_ptr<TCuravelPatient>& patient,
                        void (TCuravelPatient::*handler)(const std::shared_ptr<TRequest>&)) {
    // The callback holds only a weak pointer, so after the patient is gone it does nothing.
    return [patient, handler](const std::shared_ptr<TRequest>& request) {
        if (const auto self = patient.lock()) ((*self).*handler)(request);
    };
}

}  // namespace

// True only when a tutorial exists and has a current step that is not hidden.
bool TCuravelPatient::IsTutorialStepShown() const {
    const auto owner = GetOwner();
    const auto tutorial = owner ? owner->GetTutorial() : nullptr;
    return tutorial && tutorial->HasCurrentStep() && !tutorial->IsCurrentStepHidden();
}

// The level modifier is a percentage: 20 gives 1.2 and -50 gives 0.5. A missing owner, config or
// level leaves times unscaled at 1.
float TCuravelPatient::GetPatienceFactor() const {
    const auto owner = GetOwner();
    const auto config = owner ? owner->GetConfig() : nullptr;
    const auto level = config ? config->GetLevelConfig() : nullptr;
    if (!level) return 1.0f;
    return 1.0f + level->GetPatienceModifier(GetGameApplication(owner)) / 100.0f;
}

// While a tutorial step is shown, the delay is forced to 0 so the request starts at once. Every
// handler is bound weakly through Bind.
std::shared_ptr<TCuravelRequest> TCuravelPatient::CreateRequest(int kind, float delay) {
    if (IsTutorialStepShown()) delay = 0.0f;
    const auto request = TCuravelRequest::Create(GetOwner(), GetSelf(), kind, delay);
    if (!request) return nullptr;
    const std::weak_ptr<TCuravelPatient> self = GetPatientSelf();
    request->SetOnActivated(Bind(self, &TCuravelPatient::OnRequestActivated));
    request->SetOnShown(Bind(self, &TCuravelPatient::OnRequestShown));
    request->SetOnHidden(Bind(self, &TCuravelPatient::OnRequestHidden));
    request->SetOnFinished(Bind(self, &TCuravelPatient::OnRequestFinished));
    request->SetOnCancelled(Bind(self, &TCuravelPatient::OnRequestCancelled));
    request->SetOnExpired(Bind(self, &TCuravelPatient::OnRequestExpired));
    if (kind != kReceptionKind) request->SetShowOnActivate(true);
    request->SetHideOnClose(true);
    const auto config = GetPatientConfig();
    const float patience = config ? config->mPatience : 30.0f;
    // Heal runs a fixed 2 s and visitor 0 s. Any other kind gets the configured patience (30 s if
    // there is no config) times the level factor, so 30 at factor 1.2 gives 36 s.
    if (kind == kHealKind)
        request->SetActiveTime(kHealTime);
    else if (kind == kVisitorKind)
        request->SetActiveTime(0.0f);
    else
        request->SetActiveTime(patience * GetPatienceFactor());
    return request;
}

// If no request can be made, the current one stays in place and nothing is queued.
void TCuravelPatient::MakeRequest(int kind, float delay) {
    const auto request = CreateRequest(kind, delay);
    if (!request) {
        Log(3, this, "No request of kind %d; the current one stays", kind);
        return;
    }
    SetRequest(request);
}

// While mReplacingRequest is 1, ContinueTreatment does nothing, so nothing reached during Cancel
// starts the next entry early. The cancelled request is put back at the front with chance 1 and
// its own delay.
void TCuravelPatient::InterruptRequest(int kind, float delay) {
    mReplacingRequest = 1;
    if (mRequest) {
        TRequestConfig entry;
        entry.mRequestType = KindOf(mRequest);
        entry.mDelay = mRequest->GetDelay();
        entry.mChance = 1.0f;
        mRequest->Cancel();
        mPendingRequests.push_front(entry);
    }
    mReplacingRequest = 0;
    MakeRequest(kind, delay);
}

// Unlike InterruptRequest, the cancelled request is not put back in the queue.
void TCuravelPatient::ReplaceRequest(int kind, float delay) {
    mReplacingRequest = 1;
    if (mRequest) mRequest->Cancel();
    mReplacingRequest = 0;
    MakeRequest(kind, delay);
}

void TCuravelPatient::RequestPet(const std::shared_ptr<TCuravelPet>& /*pet*/) {
    InterruptRequest(kPetKind, -1.0f);
}

// The request is stored in mRequest before SetRequest so the active time and the finish handler
// set here apply to it. Its finish is what lets the patient leave its place.
void TCuravelPatient::RequestLaundryOut() {
    const auto request = CreateRequest(kLaundryOutKind, -1.0f);
    if (!request) {
        Log(3, this, "No LaundryOut request");
        return;
    }
    mRequest = request;
    request->SetActiveTime(0.0f);
    const std::weak_ptr<TCuravelPatient> self = GetPatientSelf();
    request->SetOnFinished([self](const std::shared_ptr<TRequest>&) {
        if (const auto patient = self.lock()) patient->LeavePlace();
    });
    const auto room = GetRoom();
    if (room && room->HasWaterSplash()) room->RemoveWaterSplash();
    SetRequest(mRequest);
}

// The current request is hidden and parked, not cancelled. The laundry request's finish hands that
// same request back through RestoreParkedRequest.
void TCuravelPatient::RequestLaundry() {
    const auto request = CreateRequest(kLaundryKind, -1.0f);
    if (!request) {
        Log(3, this, "No Laundry request");
        return;
    }
    mParkedRequest = mRequest;
    if (mParkedRequest) mParkedRequest->SetShown(false);
    mRequest = request;
    const std::weak_ptr<TCuravelPatient> self = GetPatientSelf();
    const std::shared_ptr<TRequest> parked = mParkedRequest;
    request->SetOnFinished([self, parked](const std::shared_ptr<TRequest>&) {
        if (const auto patient = self.lock()) patient->RestoreParkedRequest(parked);
    });
    SetRequest(mRequest);
}

// Each pass makes at most one request and then returns. A pass makes none when it waits for a
// visitor retry or ends the treatment.
void TCuravelPatient::ContinueTreatment() {
    // A loop: dropped entries go straight on to the next one.
    while (!mReplacingRequest) {
        // With nothing left, after 2.5 s the patient is Healed if any patience remains and Lost
        // otherwise.
        if (mPendingRequests.empty()) {
            const bool healed = mPatience && mPatience->GetValue() > 0;
            const std::weak_ptr<TCuravelPatient> self = GetPatientSelf();
            Wait(kEndDelay, [self, healed] {
                if (const auto patient = self.lock())
                    patient->SetState(healed ? EPatientState::Healed : EPatientState::Lost);
            });
            return;
        }
        const TRequestConfig entry = mPendingRequests.front();
        mPendingRequests.pop_front();
        // An entry is skipped when its chance is below the draw. For example, chance 0.5 against a
        // draw of 0.7 drops it and the loop moves on.
        const float draw = static_cast<float>(Engine::Rand()) / kRandDivisor;
        if (entry.mChance < draw) continue;
        if (entry.mRequestType == kSurgeryKind) {
            CallToSurgery(nullptr, nullptr);
            MakeRequest(kSurgeryKind, 0.0f);
        } else if (entry.mRequestType == kVisitorKind) {
            // A refused call is retried after 2.5 s with the entry back at the front, but only if
            // the room has visit nodes.
            if (!CallForVisitor(nullptr)) {
                // A room that cannot take a visitor drops the entry.
                if (!HasVisitNodes()) continue;
                mPendingRequests.push_front(entry);
                Wait(kVisitorRetryDelay, Weakly(&TCuravelPatient::ContinueTreatment));
                return;
            }
            MakeRequest(kVisitorKind, 0.0f);
        } else {
            MakeRequest(entry.mRequestType, entry.mDelay);
        }
        return;
    }
}

// ADHD, heal and scream take over only a patient that is in its room. ADHD is also blocked while
// the patient is held. The patient leaves its seat and stands at the room's def node.
void TCuravelPatient::OnRequestActivated(const RequestPtr& request) {
    const auto room = GetRoom();
    switch (KindOf(request)) {
        case kAdhdKind:
        case kHealKind:
        case kScreamKind: {
            const int kind = KindOf(request);
            if (mState != EPatientState::InRoom || (kind == kAdhdKind && mHeld)) return;
            SetState(kind == kAdhdKind   ? EPatientState::Adhd
                     : kind == kHealKind ? EPatientState::Heal
                                         : EPatientState::Scream);
            LeaveRoom(GetSelf(), nullptr);
            SetAction(kind == kAdhdKind ? EAction::Idle : EAction::Special, EAction::None);
            if (const auto node = FindRoomDefNode())
                PlaceAtPoint(Engine::Vector2(node->mX, node->mY));
            if (kind == kScreamKind && room) room->StartAlarm();
            return;
        }
        case kPetKind: {
            const auto config = GetPatientConfig();
            // A pet request sounds the alarm only for a patient configured as allergic.
            if (config && config->mAllergic && room) room->StartAlarm();
            return;
        }
        case kBucketKind:
            if (room) room->StartWaterSplash();
            return;
        case kIceCreamKind:
            if (room) room->StartAlarm();
            return;
        default:
            return;
    }
}

// The handling depends on the patient's state, not on the request kind.
void TCuravelPatient::OnRequestExpired(const RequestPtr& request) {
    if (!request) return;
    const auto room = GetRoom();
    const auto config = GetPatientConfig();
    const float patience = config ? config->mPatience : 30.0f;
    const float penalty = config ? config->mPatiencePenalty : 30.0f;
    const std::weak_ptr<TCuravelPatient> self = GetPatientSelf();
    const Callback backInRoom = [self] {
        if (const auto patient = self.lock()) {
            patient->SetState(EPatientState::InRoom);
            patient->ContinueTreatment();
        }
    };
    switch (mState) {
        case EPatientState::Visit:
            // In a visit, only the first expiry is forgiven. The request restarts with full
            // patience, and mRequestExpired lets later expiries cost hearts.
            if (request->GetExpiryCount() != 1) break;
            mRequestExpired = 1;
            request->Restart();
            request->SetActiveTime(patience);
            return;
        // A heal that runs out goes to SpecialEnd with the alarm on. If it then expires again,
        // patience drops to 1 and the patient goes back to its room.
        case EPatientState::Heal:
            if (room) room->ShowProgressBar(false);
            request->Restart();
            request->SetActiveTime(patience);
            if (const auto visual = std::dynamic_pointer_cast<TVisualRequest>(request))
                visual->SetShown(true);
            if (room) {
                room->StartAlarm();
                room->AddRequest(request, false);
            }
            SetState(EPatientState::SpecialEnd);
            SetAction(EAction::SpecialEnd, EAction::None);
            return;
        case EPatientState::SpecialEnd:
            request->Restart();
            request->Cancel();
            if (mPatience) mPatience->SetValue(1);
            EnterRoom(nullptr, backInRoom);
            return;
        case EPatientState::Scream:
            ChangeFloorPatience(-2);
            request->Restart();
            request->Cancel();
            EnterRoom(nullptr, backInRoom);
            return;
        default:
            break;
    }
    // The request restarts here even when the expiry costs nothing.
    request->Restart();
    const bool tutorial = IsTutorialStepShown();
    const bool counts = mState == EPatientState::InRoom ||
                        (mState == EPatientState::Waiting && !mTransported) ||
                        (mState == EPatientState::Surgery && mInWheelchair) ||
                        (mState == EPatientState::Visit && request->GetExpiryCount() > 1 &&
                         mRequestExpired) ||
                        tutorial;
    if (!counts || !mPatience) return;
    const auto owner = GetOwner();
    const auto tutorialObject = owner ? owner->GetTutorial() : nullptr;
    // During a tutorial step the expiry counts and is re-timed, but no heart is taken.
    if (!tutorialObject || !tutorialObject->HasCurrentStep())
        mPatience->SetValue(mPatience->GetValue() - 1);
    if (mPatience->GetValue() <= 0) {
        SetState(EPatientState::Lost);
        return;
    }
    // Each lost heart shortens the next wait by the penalty. With patience 30, penalty 5, max 5
    // and value 3, the result is 30 - 2*5 = 20 s. The defaults (30 and 30) reach 0 after one lost
    // heart and are clamped to 1 s.
    float time =
        patience - static_cast<float>(mPatience->GetMaxValue() - mPatience->GetValue()) * penalty;
    if (time <= 0.0f) {
        Log(3, this,
            "Base patient patience is too low or patience penalty is to high. Resulting "
            "patience is %.2f, setting to one second.",
            time);
        time = 1.0f;
    }
    // An active alarm or a visit halves the time, so the 20 s above becomes 10 s before the level
    // factor.
    if ((room && room->IsAlarmOn()) || mState == EPatientState::Visit) time *= 0.5f;
    request->SetActiveTime(time * GetPatienceFactor());
    ApplyStateAnimation(mState);
}

void TCuravelPatient::OnRequestFinished(const RequestPtr& request) {
    const std::weak_ptr<TCuravelPatient> self = GetPatientSelf();
    const Callback backInRoom = [self] {
        if (const auto patient = self.lock()) {
            patient->SetState(EPatientState::InRoom);
            patient->ContinueTreatment();
        }
    };
    // Heal and scream send the patient back to its room and resume the treatment from there. They
    // give no heart back.
    switch (KindOf(request)) {
        case kHealKind:
            VehicleSteps::PlaySound(GetOwner(), "SOUND_H_UFO_HEALS");
            ChangeFloorPatience(5);
            EnterRoom(nullptr, backInRoom);
            return;
        case kScreamKind:
            EnterRoom(nullptr, backInRoom);
            return;
        default:
            break;
    }
    // Any other finished request gives back one heart, except to a Lost or Waiting patient.
    if (mState != EPatientState::Lost && mState != EPatientState::Waiting && mPatience) {
        mPatience->SetValue(mPatience->GetValue() + 1);
        ApplyStateAnimation(mState);
    }
    // Outside the room, the treatment is not advanced from here.
    if (mState == EPatientState::InRoom) ContinueTreatment();
}

// An unknown customer config leaves the queue and the current request untouched.
void TCuravelPatient::ReplaceRequestList(const std::string& customerConfig) {
    const auto owner = GetOwner();
    const auto config = owner ? owner->GetConfig() : nullptr;
    const auto customer = config ? config->GetCustomerConfig(customerConfig) : nullptr;
    if (!customer) return;
    const bool wasEmpty = mPendingRequests.empty();
    mPendingRequests.assign(customer->mRequests.begin(), customer->mRequests.end());
    if (mRequest) mRequest->Cancel();
    Wait(0.0f, nullptr);
    // The treatment restarts only if the old queue had run dry. The size check skips the restart
    // if any entry was taken from the new list in between, for example during Cancel.
    if (wasEmpty && mPendingRequests.size() == customer->mRequests.size()) ContinueTreatment();
}
