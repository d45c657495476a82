#pragma once
// The patient of the medical centre: a customer that waits at a reception
// place, is taken to a treatment room, asks its configured needs there one
// after another and ends healed or lost.
//
//   TCuravelPatient.cpp          data, set-up, states, looks, handlers, log
//   TCuravelPatientSteps.cpp     seats, places, rooms and the chain steps
//   TCuravelPatientRequests.cpp  requests, patience, the course of treatment
//   TCuravelPatientMoves.cpp     entering rooms, the ADHD run, leaving, pet
//   TCuravelPatientErrands.cpp   transport, surgery call, visits
//
// Handlers bound on the patient's own requests and clips hold it weakly
// (it owns them). Chains handed to staff walks, door queues, the command
// manager and joins hold it strongly; the ones waiting in the patient's own
// slots are dropped by ClearPendingCalls, which the session runs at
// teardown together with StopAndDetach on every character. Main thread
// only.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "game/characters/TCustomer.h"
#include "game/config/TRequestConfig.h"

class TCuravel;
class TCuravelDoctor;
class TCuravelParamedic;
class TCuravelPatientConfig;
class TCuravelPet;
class TCuravelRequest;
class TCuravelRoom;
class TCuravelVisitor;
class TRequest;

struct EPatientState {
    enum TYPE : int32_t {
        Waiting = 0,
        Surgery = 1,
        Visit = 2,
        InRoom = 3,
        Lost = 4,
        Healed = 5,
        Adhd = 6,
        Heal = 7,
        SpecialEnd = 8,
        Scream = 9,
        Companion = 10
    };
};

class TCuravelPatient : public TCustomer {
public:
    using RequestPtr = std::shared_ptr<TRequest>;

    // Empty when the set-up fails.
    static std::shared_ptr<TCuravelPatient> Create(
        const std::shared_ptr<IGame>& owner, const ClipPtr& clip,
        const std::shared_ptr<TCuravelPatientConfig>& config);
    TCuravelPatient() = default;
    ~TCuravelPatient() override;

    // False when the customer set-up fails or the pet template is missing.
    using TCustomer::Setup;
    virtual bool Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& owner,
                       const ClipPtr& clip, const std::shared_ptr<TCuravelPatientConfig>& config);

    // States and looks.
    void SetState(EPatientState::TYPE state);
    EPatientState::TYPE GetState() const { return static_cast<EPatientState::TYPE>(mState); }
    void ApplyStateAnimation(int state);
    // "Angry" (0-2), "Irritated" (3), "Normal" (4-5), else empty.
    static std::string GetMoodName(int hearts);
    // A negative count means the present hearts.
    ClipPtr SelectMoodClip(const ClipPtr& clip, int hearts) const;
    ClipPtr SelectSeatPoseClip(const ClipPtr& clip) const;
    // The mood variant of the clip, then its seat pose, with their siblings
    // hidden: the clip the character shows or hides in its place.
    ClipPtr SelectVariantClip(const ClipPtr& clip) const;
    ClipPtr AdjustAnimationClip(const ClipPtr& clip) override;
    void ShowAnimationClip(const ClipPtr& clip) override;
    void HideAnimationClip(const ClipPtr& clip) override;

    // The current request.
    void SetRequest(const std::shared_ptr<TCuravelRequest>& request);
    std::shared_ptr<TCuravelRequest> GetRequest() const { return mRequest; }
    // Put aside while a surgery call's Laundry request is asked; the
    // session's request queue passes over it.
    std::shared_ptr<TCuravelRequest> GetParkedRequest() const { return mParkedRequest; }
    // The partner's request for the first of a pair, else the own.
    RequestPtr GetStayTarget() const;
    void RestoreParkedRequest(const RequestPtr& request);
    void OnRequestShown(const RequestPtr& request);
    void OnRequestHidden(const RequestPtr& request);
    void OnRequestCancelled(const RequestPtr& request);
    void OnRequestDone();

    // Requests and patience.
    std::shared_ptr<TCuravelRequest> CreateRequest(int kind, float delay);
    void MakeRequest(int kind, float delay);
    void InterruptRequest(int kind, float delay);
    void ReplaceRequest(int kind, float delay);
    void RequestPet(const std::shared_ptr<TCuravelPet>& pet);
    void RequestLaundry();
    void RequestLaundryOut();
    void ContinueTreatment();
    void ReplaceRequestList(const std::string& customerConfig);
    void OnRequestActivated(const RequestPtr& request);
    void OnRequestExpired(const RequestPtr& request);
    void OnRequestFinished(const RequestPtr& request);
    const std::deque<TRequestConfig>& GetPendingRequests() const { return mPendingRequests; }

    // The pet, the floor, the ADHD run.
    void ReleasePet();
    std::shared_ptr<TCuravelPet> GetPet() const { return mPet; }
    void ChangeFloorPatience(int delta);
    NodePtr PickAdhdNode(const NodePtr& previous) const;

    // Flags the session reads and sets.
    void SetPicked(bool picked);
    bool IsPicked() const { return mPicked != 0; }
    void SetHeld() { mHeld = 1; }
    bool IsHeld() const { return mHeld != 0; }
    NodePtr GetAdhdNode() const { return mAdhdNode; }
    bool IsRequestExpired() const { return mRequestExpired != 0; }
    void ClearInWheelchair() { mInWheelchair = 0; }
    bool IsInWheelchair() const { return mInWheelchair != 0; }
    bool IsHeartBonusGiven() const { return mHeartBonusGiven != 0; }
    void SetHeartBonusGiven() { mHeartBonusGiven = 1; }
    bool HasLeftPlace() const { return mLeftPlace != 0; }
    bool IsTransported() const { return mTransported != 0; }
    void SetPartner(const std::shared_ptr<TCuravelPatient>& partner) { mPartner = partner; }
    std::shared_ptr<TCuravelPatient> GetPartner() const { return mPartner.lock(); }
    std::shared_ptr<TCuravelRoom> GetRoom() const { return mRoom.lock(); }
    std::shared_ptr<TCuravelParamedic> GetEscort() const { return mEscort; }
    std::shared_ptr<TCuravel> GetGame() const;
    std::shared_ptr<TCuravelPatient> GetPatientSelf() const;
    // Teardown: drops the continuations waiting in the patient's own slots
    // (the delay, the drop, the request-done call, its requests' handlers)
    // without running them.
    void ClearPendingCalls();

    // Seats, places and rooms.
    void SetPlace(const std::weak_ptr<TReceptionSlot>& place) override;
    void PickUp(const std::shared_ptr<TCharacter>& character, Callback callback) override;
    void LeavePlace() override;
    // Starts no walk: the caller moves the patient afterwards.
    void AssignRoom(const std::shared_ptr<TCuravelRoom>& room);
    NodePtr FindRoomDefNode() const;

    // Chain steps; each runs its continuation once when done.
    void RecallCharacter(const std::shared_ptr<TCharacter>& character, const NodePtr& node,
                         Callback then);
    void ReleaseCharacter(const std::shared_ptr<TCharacter>& character, Callback then);
    void EnterSurgeryRoom(const std::shared_ptr<TCharacter>& character, Callback then);
    void LeaveSurgeryRoom(const std::shared_ptr<TCharacter>& character, Callback then);
    void OpenSurgeryRoom(Callback then);
    void CloseSurgeryRoom(Callback then);
    void OpenRoomDoors(Callback then);
    void CloseRoomDoors(Callback then);
    void LeaveRoom(const std::shared_ptr<TCharacter>& character, Callback then);
    // Works on `patient`, bound as the third argument.
    void VacateRoom(const std::shared_ptr<TCharacter>& character, Callback then,
                    const std::shared_ptr<TCuravelPatient>& patient);
    void StartVisit(float time, Callback then);
    void StartSurgeryProgress(Callback then);
    void StopSurgeryProgress(Callback then);
    void MoveDoctorClip(const std::shared_ptr<TCharacter>& character, const ClipPtr& layer,
                        Callback then);
    void MoveVisitorClip(const std::shared_ptr<TCharacter>& character, const ClipPtr& layer,
                         Callback then);
    // With a Laundry request the continuation waits for it to be finished.
    void WaitForLaundry(Callback then);
    void FinishRequestOfKind(int kind, Callback then);
    void FinishRequest(Callback then);
    void FinishHealing();
    static bool NodeNameLacksPrefix(const NodePtr& node, const std::string& text);

    // Moves (TCuravelPatientMoves.cpp).
    void EnterRoom(const std::shared_ptr<TCharacter>& carrier, Callback then);
    void MoveToPlace() override;
    void Update(float dt) override;
    void OnAdhdReturned();
    void ReturnFromAdhd();
    void LeaveMedicalCentre(const std::shared_ptr<TCuravelParamedic>& paramedic);

    // Errands with staff (TCuravelPatientErrands.cpp).
    void TransportToRoom(const std::shared_ptr<TCuravelParamedic>& paramedic);
    void CallToSurgery(const std::shared_ptr<TCuravelParamedic>& paramedic,
                       const std::shared_ptr<TCuravelDoctor>& doctor);
    bool CallForVisitor(const std::shared_ptr<TCuravelVisitor>& visitor);

    // "%s(%2d): %s" as for every character; each call formats on its own.
    static void Log(int level, const TCuravelPatient* patient, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

protected:
    // The entry actions of state 5, from state `old`.
    void EnterHealed(int old);
    // The pet of the set-up, on its copy of the template (moves file).
    void CreatePet(const ClipPtr& petClip);
    // The pet follows its patient to the room (moves file).
    void SendPetToRoom(const std::shared_ptr<TCuravelRoom>& room);
    std::shared_ptr<TCuravelPatientConfig> GetPatientConfig() const;
    // The level's patience factor F = 1 + modifier / 100.
    float GetPatienceFactor() const;
    bool IsTutorialStepShown() const;
    // The patient's clip goes back under its home layer.
    void ReturnToHomeLayer();
    // The bar goes home, at its set-up position.
    void ReturnPatienceBar();
    // A continuation calling `step` on the patient while it lives.
    Callback Weakly(void (TCuravelPatient::*step)()) const;

    int32_t mState = EPatientState::Waiting;
    std::weak_ptr<TCuravelRoom> mRoom;
    std::deque<TRequestConfig> mPendingRequests;
    std::weak_ptr<Engine::Clip> mHomeLayer;
    std::shared_ptr<TCuravelRequest> mRequest;
    std::shared_ptr<TCuravelRequest> mParkedRequest;
    uint8_t mTransported = 0;
    uint8_t mInWheelchair = 0;
    uint8_t mLeftPlace = 0;
    uint8_t mHeartBonusGiven = 0;
    std::shared_ptr<TCuravelParamedic> mEscort;
    float mAdhdTimer = 0.0f;
    NodePtr mAdhdNode;
    uint8_t mHeld = 0;
    Engine::Vector2 mPatienceBarPos;
    uint8_t mRequestExpired = 0;
    Callback mOnRequestDone;
    std::shared_ptr<TCuravelPet> mPet;
    uint8_t mReplacingRequest = 0;
    std::weak_ptr<TCuravelPatient> mPartner;
    uint8_t mPicked = 0;

    // ---- Movement members (entering rooms, the ADHD run, leaving) ----
    // ---- end of movement members ----

    // ---- Errand members (transport, surgery call, visits) ----
public:
    // True when the room has the "Entrance", door and "Visitor" nodes a
    // visit needs.
    bool HasVisitNodes() const;

protected:
    // Withdraws a surgery call under way; run once when the patient is lost.
    void WithdrawCall();
    // Seats the patient in its room at once, without a carrier.
    void SeatWithoutTransport(const std::shared_ptr<TCuravelParamedic>& paramedic);
    Callback mOnCallWithdrawn;
    // ---- end of errand members ----
};
