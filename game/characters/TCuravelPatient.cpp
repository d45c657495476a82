/*
 * Runs the patient character: set-up from its config, its state machine, its mood and seat looks,
 * the handlers for its current request, floor-wide patience changes and the pick of ADHD nodes.
 * Setup fills the pending request queue from the config, sets three hearts and may clone a pet
 * from a library template. SetState applies each state's entry actions; Lost and Healed also move
 * a partner patient into the same state, and Healed queues the end of treatment after its
 * animation. The request handlers keep the room's request list in step with what is shown. Delayed
 * steps are wrapped by Weakly so that they do nothing once the patient is gone.
 */
#include "game/characters/TCuravelPatient.h"

#include <cstdarg>

#include "foundation/Strings.h"
#include "foundation/CRandom.h"
#include "game/characters/TPatience.h"
#include "game/config/GameLinks.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/TGameBase.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TItem.h"
#include "game/world/VehicleSteps.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"

namespace {

constexpr int kStartHearts = 3;
constexpr int kHeartKind = 18;
constexpr int kVisitorKind = 6;
constexpr int kHealKind = 14;
constexpr int kReceptionKind = 7;
constexpr float kReceptionDelay = 0.05f;
// The delay before a healed patient without a shown animation goes on.
constexpr float kHealedDelay = 3.5f;

// Gives -1 for a missing request or a request without an item, so it never equals one of the kinds
// above.
int KindOf(const std::shared_ptr<TRequest>& request) {
    const auto item = request ? request->GetItem() : nullptr;
    return item ? item->GetType() : -1;
}

}  // namespace

std::shared_ptr<TCuravelPatient> TCuravelPatient::Create(
    const std::shared_ptr<IGame>& owner, const ClipPtr& clip,
    const std::shared_ptr<TCuravelPatientConfig>& config) {
    auto patient = std::make_shared<TCuravelPatient>();
    if (!patient->Setup(patient, owner, clip, config)) return nullptr;
    return patient;
}

TCuravelPatient::~TCuravelPatient() {
    // Releases the pet before the patient goes.
    ReleasePet();
    Log(0, this, "Destroyed");
}

bool TCuravelPatient::Setup(const std::weak_ptr<TCharacter>& self,
                            const std::weak_ptr<IGame>& owner, const ClipPtr& clip,
                            const std::shared_ptr<TCuravelPatientConfig>& config) {
    if (!TCustomer::Setup(self, owner, clip, config)) return false;
    Log(0, this, "Created");
    mState = EPatientState::Waiting;
    mLeftPlace = 0;
    mPendingRequests.clear();
    // The config's requests are copied, so later changes to the queue leave the config untouched.
    if (config) mPendingRequests.assign(config->mRequests.begin(), config->mRequests.end());
    mTransported = mInWheelchair = mReplacingRequest = mHeartBonusGiven = 0;
    mRequest.reset();
    // Each patient starts with its own randomised timer.
    mAdhdTimer = 1.0f + 2.0f * static_cast<float>(Engine::Rand()) / 32766.0f;
    mHeld = 0;
    const ClipPtr bar = mPatience ? mPatience->GetClip() : nullptr;
    // Kept so the bar can be returned later to its set-up position.
    if (bar) mPatienceBarPos = bar->GetPositionV();
    mRequestExpired = 0;
    mOnRequestDone = nullptr;
    mPicked = 0;
    // Every patient starts at kStartHearts, three hearts.
    if (mPatience) mPatience->SetValueQuietly(kStartHearts);
    if (config && !config->mPetTemplate.empty()) {
        const auto scene = GetGameScene(owner.lock());
        const ClipPtr petTemplate =
            scene ? scene->FindClip("_library." + config->mPetTemplate) : nullptr;
        // A named but missing template fails the whole set-up, so Create returns empty.
        if (!petTemplate) {
            Log(3, this, "No pet template \"%s\"", config->mPetTemplate.c_str());
            return false;
        }
        // Here scene is non-null, because a template was found through it.
        const ClipPtr root = scene->GetRootClip();
        const ClipPtr characters = root ? root->FindChild("Characters") : nullptr;
        const ClipPtr petClip = characters ? characters->AddChildClip(petTemplate) : nullptr;
        if (petClip) {
            // The copy is named after the patient's clip plus "Pet", for example "Patient3" gives
            // "Patient3Pet".
            petClip->SetName(clip->GetName() + "Pet");
            CreatePet(petClip);
        } else {
            Log(3, this, "No \"Characters\" clip for the pet");
        }
    }
    SetAction(EAction::Idle, EAction::None);
    // The character's set-up has already started the variant cycles.
    return true;
}

std::shared_ptr<TCuravelPatient> TCuravelPatient::GetPatientSelf() const {
    // A static cast: the self handed to Setup by Create is always a TCuravelPatient.
    return std::static_pointer_cast<TCuravelPatient>(GetSelf());
}

std::shared_ptr<TCuravel> TCuravelPatient::GetGame() const {
    // Empty when the owner is not a TCuravel.
    return std::dynamic_pointer_cast<TCuravel>(GetOwner());
}

std::shared_ptr<TCuravelPatientConfig> TCuravelPatient::GetPatientConfig() const {
    return std::dynamic_pointer_cast<TCuravelPatientConfig>(GetConfig());
}

// The continuation holds the patient weakly and silently does nothing once it has been destroyed.
TCharacter::Callback TCuravelPatient::Weakly(void (TCuravelPatient::*step)()) const {
    const std::weak_ptr<TCuravelPatient> weak = GetPatientSelf();
    return [weak, step] {
        if (const auto patient = weak.lock()) ((*patient).*step)();
    };
}

void TCuravelPatient::ClearPendingCalls() {
    mOnDelay = nullptr;
    mOnDrop = nullptr;
    mOnRequestDone = nullptr;
    mOnCallWithdrawn = nullptr;
    mOnActionDone = nullptr;
    // A Laundry request waited for holds the chain in its handler.
    for (const auto& request : {mRequest, mParkedRequest}) {
        if (!request) continue;
        request->SetOnActivated(nullptr);
        request->SetOnShown(nullptr);
        request->SetOnHidden(nullptr);
        request->SetOnFinished(nullptr);
        request->SetOnCancelled(nullptr);
        request->SetOnExpired(nullptr);
    }
}

// ---- States ----

void TCuravelPatient::SetState(EPatientState::TYPE state) {
    // The old state is kept for the guards below. The new state is stored first, so that when a
    // partner sets this patient to the same state in return, the repeat guard in Lost or Healed
    // stops the recursion at once.
    const int old = mState;
    mState = state;
    const std::shared_ptr<TCuravelRoom> room = GetRoom();
    const std::shared_ptr<TCuravelPatient> partner = GetPartner();
    switch (state) {
        case EPatientState::Waiting:
            // Without a place the state is stored but nothing else happens.
            if (!GetPlace()) return;
            ApplyStateAnimation(state);
            // The hit map is built once, from the first animation clip that reaches this point.
            if (IsHitMapEmpty() && !BuildHitMapFromClip(GetAnimationClip()))
                Log(3, this, "Failed to create hit map.");
            SetRectangleHitTest(true);
            if (!mRequest) MakeRequest(kReceptionKind, kReceptionDelay);
            return;
        case EPatientState::Surgery:
        case EPatientState::Visit:
        case EPatientState::InRoom:
            ApplyStateAnimation(state);
            return;
        case EPatientState::Lost: {
            if (old == EPatientState::Lost) return;
            // A partner is moved to Lost too, unless this patient was its companion.
            if (partner && old != EPatientState::Companion) {
                if (const auto request = partner->GetRequest()) request->SetShown(false);
                partner->SetState(EPatientState::Lost);
            }
            mLeftPlace = 0;
            const auto self = GetPatientSelf();
            if (const auto game = GetGame()) game->OnPatientMoved(self);
            // A visit's way out always sends the visitor home; a surgery
            // call under way lets its doctor go.
            if (mRequestExpired) {
                OnRequestDone();
            } else if (mOnRequestDone) {
                const Callback wayOut = std::move(mOnRequestDone);
                mOnRequestDone = nullptr;
                wayOut();
            }
            WithdrawCall();
            LeaveMedicalCentre(nullptr);
            if (room) room->SetFlowers(false);
            ReleasePet();
            return;
        }
        case EPatientState::Healed:
            if (old == EPatientState::Healed) return;
            EnterHealed(old);
            return;
        case EPatientState::Adhd:
            if (old == EPatientState::Adhd) return;
            if (mPatience) mPatience->Show(false);
            // Entering the ADHD run restarts its timer and clears the chosen node and the held
            // flag.
            mAdhdTimer = 0.0f;
            mAdhdNode.reset();
            mHeld = 0;
            return;
        case EPatientState::Companion: {
            if (old == EPatientState::Companion) return;
            // The heart request keeps no finish, cancel or expire handler, so finishing or losing
            // it does not drive the patient's course.
            ReplaceRequest(kHeartKind, -1.0f);
            if (mRequest) {
                mRequest->SetOnFinished(nullptr);
                mRequest->SetOnCancelled(nullptr);
                mRequest->SetOnExpired(nullptr);
            }
            if (mPatience) mPatience->Show(false);
            Wait(0.0f, nullptr);
            return;
        }
        default:
            return;
    }
}

void TCuravelPatient::EnterHealed(int old) {
    const std::shared_ptr<TCuravelRoom> room = GetRoom();
    const std::shared_ptr<TCuravelPatient> partner = GetPartner();
    const auto self = GetPatientSelf();
    const auto game = GetGame();
    // The heart effect is launched only above the starting three hearts, for example with four or
    // five.
    if (mPatience && mPatience->GetValue() > kStartHearts && game)
        game->LaunchMovableEffect(0.75f, self, Engine::Vector2(90.0f, 748.0f),
                                  "HeartPointsParticle");
    if (partner && old != EPatientState::Companion) {
        if (const auto request = partner->GetRequest()) request->SetShown(false);
        partner->SetState(EPatientState::Healed);
    }
    // Coming from the companion state, love particles are spawned 50 units right of and below the
    // room clip's world position.
    if (old == EPatientState::Companion && room && room->GetClip()) {
        const Engine::Vector2 at = room->GetClip()->GetWorldPositionV();
        if (const auto screen = std::dynamic_pointer_cast<TGameBase>(
                GetOwner() ? GetOwner()->GetScreen() : nullptr))
            screen->SpawnSceneParticles("PARTICLE_H_LOVE", at.x + 50.0f, at.y + 50.0f);
    }
    mLeftPlace = 0;
    ReturnToHomeLayer();
    // Stands the patient on the room's stand point after its clip has gone back under its home
    // layer.
    if (room && room->GetStandPart()) PlaceAtPoint(room->GetStandPart()->GetWorldPositionV());
    ApplyStateAnimation(EPatientState::Healed);
    if (game) game->OnPatientHealed(self);
    VehicleSteps::PlaySound(GetOwner(), "SOUND_H_PATIENT_CURED");
    const ClipPtr animation = GetAnimationClip();
    if (animation) ShowFirstVariants(animation);
    // The current request is taken off the room's list, so the room stops listing it.
    if (mRequest && room) room->RemoveRequest(mRequest);
    // Weakly: the animation clip belongs to the patient.
    const std::weak_ptr<TCuravelPatient> weak = self;
    const Callback next = [weak] {
        if (const auto patient = weak.lock())
            RunInOrder2(patient->Weakly(&TCuravelPatient::FinishHealing),
                        patient->Weakly(&TCuravelPatient::RequestLaundryOut));
    };
    // With a content clip, the next steps run when its one-time animation ends; otherwise they run
    // after kHealedDelay, 3.5 seconds.
    if (const ClipPtr shown = FindClipWithContent(animation, true))
        PlayClipAnimationOnce(shown, next);
    else
        Wait(kHealedDelay, next);
    if (room) room->SetFlowers(false);
    ReleasePet();
}

void TCuravelPatient::ApplyStateAnimation(int state) {
    uint32_t action = EAction::None;
    switch (state) {
        case EPatientState::Waiting:
            // Waiting uses Pick while the session has the patient picked, else Reception.
            action = mPicked ? EAction::Pick : EAction::Reception;
            break;
        case EPatientState::Surgery:
            action = mInWheelchair ? EAction::Wheelchair : EAction::Room;
            break;
        case EPatientState::Visit:
        case EPatientState::InRoom:
        case EPatientState::Adhd:
        case EPatientState::Companion:
            action = EAction::Room;
            break;
        case EPatientState::Lost:
            // Lost keeps whatever action is already showing.
            return;
        case EPatientState::Healed:
            action = EAction::Joy;
            break;
        case EPatientState::Heal:
        case EPatientState::Scream:
            action = EAction::Special;
            break;
        case EPatientState::SpecialEnd:
            action = EAction::SpecialEnd;
            break;
        default:
            break;
    }
    // Checked before SetAction, because afterwards the action is already Pick. So the content
    // clips play once only on the change into Pick, not on every re-apply.
    const bool toPick = action == EAction::Pick && GetAction() != EAction::Pick;
    SetAction(action, EAction::None);
    if (toPick) {
        WalkClipTreeContents(GetAnimationClip(),
                             [](const ClipPtr& clip) { PlayClipAnimationOnce(clip, nullptr); });
    }
}

void TCuravelPatient::SetPicked(bool picked) {
    // Re-applies the animation only when the flag really changes.
    if ((mPicked != 0) == picked) return;
    mPicked = picked ? 1 : 0;
    ApplyStateAnimation(mState);
}

// ---- Looks ----

std::string TCuravelPatient::GetMoodName(int hearts) {
    // Hearts outside 0 to 5, negative ones included, give an empty name and so no mood variant.
    if (hearts >= 0 && hearts <= 2) return "Angry";
    if (hearts == 3) return "Irritated";
    if (hearts == 4 || hearts == 5) return "Normal";
    return std::string();
}

TCharacter::ClipPtr TCuravelPatient::SelectMoodClip(const ClipPtr& clip, int hearts) const {
    // With -1 the present hearts are used, for example 3 picks the "Irritated" child; a missing
    // bar gives -1 and keeps the clip as it is.
    if (hearts < 0) hearts = mPatience ? mPatience->GetValue() : -1;
    const std::string mood = GetMoodName(hearts);
    if (!clip || mood.empty()) return clip;
    const ClipPtr child = clip->FindChild(mood);
    return child ? child : clip;
}

TCharacter::ClipPtr TCuravelPatient::AdjustAnimationClip(const ClipPtr& clip) {
    const ClipPtr mood = SelectMoodClip(clip, -1);
    const ClipPtr seat = SelectSeatPoseClip(mood);
    // Without a seat pose the mood clip is used.
    return seat ? seat : mood;
}

namespace {

void HideChildrenOfParent(const std::shared_ptr<Engine::Clip>& clip) {
    const auto parent = clip ? clip->GetParent() : nullptr;
    if (!parent) return;
    // Hides every child of the parent, the given clip included; the caller shows the chosen one
    // again.
    for (const auto& child : parent->GetChildren()) child->Show(false);
}

}  // namespace

TCharacter::ClipPtr TCuravelPatient::SelectVariantClip(const ClipPtr& clip) const {
    ClipPtr chosen = clip;
    const ClipPtr mood = SelectMoodClip(clip, -1);
    // The mood's siblings are hidden only when a separate mood child was found.
    if (mood && mood != clip) {
        HideChildrenOfParent(mood);
        chosen = mood;
    }
    const ClipPtr seat = SelectSeatPoseClip(chosen);
    if (!seat || seat == chosen) return chosen;
    // The mood clip, hidden with its siblings above, is shown again because the seat pose lies
    // under it.
    chosen->Show(true);
    HideChildrenOfParent(seat);
    return seat;
}

void TCuravelPatient::ShowAnimationClip(const ClipPtr& clip) {
    TCharacter::ShowAnimationClip(SelectVariantClip(clip));
}

void TCuravelPatient::HideAnimationClip(const ClipPtr& clip) {
    TCharacter::HideAnimationClip(SelectVariantClip(clip));
}

// ---- The current request and its handlers ----

void TCuravelPatient::SetRequest(const std::shared_ptr<TCuravelRequest>& request) {
    // Replacing an open request cancels it. Setting the same request again, or replacing a closed
    // one, does not; a null request clears the slot.
    if (request != mRequest && mRequest && !mRequest->IsClosed()) mRequest->Cancel();
    mRequest = request;
    const auto owner = GetOwner();
    const ClipPtr clip = GetClip();
    // The owner stores the request under the patient's clip name, null included.
    if (owner && clip) owner->StoreObject(clip->GetName(), request);
}

TCuravelPatient::RequestPtr TCuravelPatient::GetStayTarget() const {
    const auto partner = GetPartner();
    // Only a patient with a partner that is not itself a companion answers with the partner's
    // request.
    if (mState != EPatientState::Companion && partner) return partner->GetRequest();
    return mRequest;
}

void TCuravelPatient::RestoreParkedRequest(const RequestPtr& request) {
    // The wheelchair flag is cleared even when the request is not the parked one.
    ClearInWheelchair();
    if (!request || request != mParkedRequest) return;
    mParkedRequest->SetShown(true);
    mRequest = mParkedRequest;
    mParkedRequest.reset();
}

void TCuravelPatient::OnRequestShown(const RequestPtr& request) {
    const auto room = GetRoom();
    const int kind = KindOf(request);
    // Heal requests are never listed in the room; visitor requests are listed with the flag set.
    if (room && kind != kHealKind) room->AddRequest(request, kind == kVisitorKind);
}

void TCuravelPatient::OnRequestHidden(const RequestPtr& request) {
    if (const auto room = GetRoom()) room->RemoveRequest(request);
}

void TCuravelPatient::OnRequestCancelled(const RequestPtr& /*request*/) {
    // A cancelled request lets treatment go on only while the patient is in its room.
    if (mState == EPatientState::InRoom) ContinueTreatment();
}

void TCuravelPatient::OnRequestDone() {
    if (mOnRequestDone) {
        // Moved out and cleared before running, so the callback cannot run twice even if it leads
        // back here.
        const Callback done = std::move(mOnRequestDone);
        mOnRequestDone = nullptr;
        done();
    }
    if (mRequest && KindOf(mRequest) == kVisitorKind) mRequest->SetShown(false);
    mRequestExpired = 0;
    VehicleSteps::PlaySound(GetOwner(), "SOUND_H_REQUEST_DONE");
}

// ---- The floor and the ADHD nodes ----

void TCuravelPatient::ChangeFloorPatience(int delta) {
    const auto room = GetRoom();
    const auto game = GetGame();
    if (!room || !game) return;
    const auto self = GetPatientSelf();
    // Every other patient occupying a room on the same floor number is affected.
    for (const auto& other : game->GetRoomsWithIndex(room->GetFloorNumber())) {
        const auto patient =
            other ? std::dynamic_pointer_cast<TCuravelPatient>(other->GetOccupant()) : nullptr;
        if (!patient || patient == self) continue;
        const auto bar = patient->GetPatience();
        if (!bar) continue;
        // The maximum is applied first and then the floor of 1, so no patient drops to zero. For
        // example, at 2 hearts with a delta of -3, the value 2 - 3 = -1 becomes 1. An unchanged
        // value gets no effect or sound.
        int value = bar->GetValue() + delta;
        if (value > bar->GetMaxValue()) value = bar->GetMaxValue();
        if (value < 1) value = 1;
        if (value == bar->GetValue()) continue;
        if (delta > 0) {
            game->LaunchMovableEffectOnClip(1.5f, self, patient, "HealingParticle");
        } else {
            VehicleSteps::PlaySound(GetOwner(), "SOUND_H_SINGER_SINGS");
            game->LaunchMovableEffectOnClip(1.5f, self, patient, "SingerParticle");
        }
        bar->SetValue(value);
    }
}

TCharacter::NodePtr TCuravelPatient::PickAdhdNode(const NodePtr& previous) const {
    const ClipPtr clip = GetClip();
    const auto scene = clip ? clip->GetScene() : nullptr;
    const auto level = GetGameScene(GetOwner());
    if (!scene || scene->GetGraphs().empty() || !level) return nullptr;
    // Only the first graph of the clip's scene is searched, for "ADHD" nodes in the level's group
    // mask.
    const auto nodes = scene->GetGraphs().front().GetNodes("ADHD", level->GetGroupMask());
    if (nodes.empty()) return nullptr;
    const size_t count = nodes.size();
    size_t index = static_cast<size_t>(Engine::Rand()) % count;
    // A repeat of the previous node moves on to the next one. For example, with 3 nodes, if index
    // 2 is the previous node it becomes 0; with a single node the repeat is kept.
    if (previous && nodes[index] == previous && count >= 2) index = (index + 1) % count;
    return nodes[index];
}

// ---- Log ----

void TCuravelPatient::Log(int level, const TCuravelPatient* patient, const char* format, ...) {
    if (format == nullptr) return;
    va_list args;
    va_start(args, format);
    const std::string message = Engine::VFormatString(format, args);
    va_end(args);
    // The character's line: its name, holders and the cut to the console.
    TCharacter::Log(level, patient, "%s", message.c_str());
}
