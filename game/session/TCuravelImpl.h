#pragma once
// The level session: the running medical centre of one stage. It builds the
// stage from the level scene of its game screen (TCuravelImplBuild.cpp),
// owns every object of it, answers the game interface its objects, screens
// and dialogs reach it through, keeps the staff task queues and the
// waypoint look-ups (TCuravelImplStaff.cpp) and runs the stage's states
// (TCuravelImplStates.cpp). Callbacks bind its weak self and do nothing once
// it is gone. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Vector2.h"
#include "game/session/ECuravelState.h"
#include "game/world/TCuravel.h"

namespace Engine {
class Clip;
class Scene;
struct TGraphNode;
}  // namespace Engine

class IGameApplication;
class TCuravelAirConditioner;
class TCuravelAmbulance;
class TCuravelConfig;
class TCustomer;
class TCuravelDepartment;
class TCuravelHelicopter;
class TCuravelIntruder;
class TCuravelPet;
class TCuravelNurse;
class TGameBase;
class TGameProfile;
class TMenuControl;
class TPointEffect;
class TReception;
class TPatience;

class TCuravelImpl : public TCuravel {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;
    using ControlPtr = std::shared_ptr<TMenuControl>;

    // One expected arrival of the level's customer list.
    struct TCuravelPatientInfo {
        int32_t mIndex = 0;
        float mDelay = 0.0f;
        std::string mCustomerName;
        std::string mTemplateName;
        int32_t mReceptionIndex = 0;
        bool mStarted = false;
    };

    // A clip moving in a straight line over a duration.
    struct TClipMove {
        Engine::Vector2 mOffset;
        ClipPtr mClip;
        Engine::Vector2 mEnd;
        float mDuration = 0.0f;

        void Step(float dt);
    };

    // One queued nurse action; defined with the action queue.
    struct TQueuedAction;

    // The built session, in StageStart; empty when the build failed, with
    // the reason in `error` when given.
    static std::shared_ptr<TCuravelImpl> Create(const std::shared_ptr<TGameBase>& screen,
                                                std::string* error = nullptr);

    TCuravelImpl();
    // Teardown, then the members go.
    ~TCuravelImpl() override;
    TCuravelImpl(const TCuravelImpl&) = delete;
    TCuravelImpl& operator=(const TCuravelImpl&) = delete;

    // IGame
    std::shared_ptr<TMenuBase> GetScreen() override;
    std::shared_ptr<TConfig> GetConfig() override;
    std::shared_ptr<TPlayerCharacter> GetNurse() override;
    std::shared_ptr<TTutorial> GetTutorial() override { return mTutorial; }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() override { return mCommands; }
    // Empty out of range.
    std::shared_ptr<TElevator> GetObjectAt(int index) override;
    void StoreObject(const std::string& key, const std::shared_ptr<TRequest>& request) override;
    // Takes the object and does nothing with it.
    void DiscardObject(const std::shared_ptr<void>& object) override;
    // The pause menu, in Play over the game screen or in Shop over the
    // game screen or the upgrade dialog.
    void ShowInGameMenu() override;
    void Restart() override;
    bool CanRestart() override { return true; }
    void AddPoints(int32_t points) override;
    // Hearts come through the stage counters.
    void AddHearts(int32_t /*hearts*/) override {}
    // Both only post a zero-delay state change.
    void OpenShop() override;
    void FinishStage() override;

    // TCuravel
    std::shared_ptr<TCuravelSurgeryRoom> GetSurgeryRoom() override { return mSurgeryRoom; }
    // Empty out of range.
    std::shared_ptr<TCuravelDoctor> GetDoctor(int index) override;
    std::shared_ptr<Engine::TGraphNode> FindGraphNode(const std::string& id) override;
    void LaunchMovableEffect(float duration, const std::shared_ptr<TCharacter>& from,
                             const Engine::Vector2& to, const std::string& effect) override;
    void LaunchMovableEffectOnClip(float duration, const std::shared_ptr<TCharacter>& from,
                                   const std::shared_ptr<TCharacter>& to,
                                   const std::string& effect) override;
    std::shared_ptr<TCuravelRoom> FindRoom(int roomNumber) override;
    std::vector<std::shared_ptr<TCuravelRoom>> GetRoomsWithIndex(int floor) override;
    bool GetNurseStopFlag() override { return mNurseStopFlag; }
    void ClearNurseStopFlag() override { mNurseStopFlag = false; }
    void QueueParamedicTask(ParamedicTask task) override;
    void QueueDoctorTask(DoctorTask task) override;
    bool OfferVisitorTask(VisitorTask task) override;
    void AwardFlowersPoints(int count, float x, float y) override;
    void OnPatientHealed(const std::shared_ptr<TCuravelPatient>& patient) override;
    void OnPatientMoved(const std::shared_ptr<TCuravelPatient>& patient) override;
    // The session's OnAirConditionerChanged under the objects' name.
    void NotifyAirConditioner(bool working) override { OnAirConditionerChanged(working); }

    // Session operations.
    // The first department, in build order, with a slot for the patient's
    // room number (-1 without a room).
    std::shared_ptr<TCuravelDepartment> FindDepartmentOfPatient(
        const std::shared_ptr<TCuravelPatient>& patient);
    // The "RequestPoints" member of the kind as a whole decimal int; 0 when
    // missing or not one.
    int GetRequestPoints(const std::string& kind);
    // Every paramedic, then the nurse.
    void OnAirConditionerChanged(bool working);
    void OnDepartmentChanged(const std::shared_ptr<TCuravelDepartment>& department);
    // A duration of 0 or less puts the clip at the end point at once.
    void StartClipMove(const ClipPtr& clip, const Engine::Vector2& start,
                       const Engine::Vector2& end, float duration);
    ECuravelState::TYPE GetState() const { return mState; }
    float GetTimeLeft() const { return mTimeLeft; }
    float GetTimeElapsed() const { return mTimeElapsed; }
    // The nurse's points plus the banked points.
    int GetScore();
    float GetScoreAsFloat() { return static_cast<float>(GetScore()); }

    // Staff tasks, visitors and look-ups (TCuravelImplStaff.cpp).
    std::shared_ptr<Engine::TGraphNode> FindGraphNodeByName(const std::string& name);
    // One job per idle staff member: paramedics, then doctors, in list order.
    void DispatchStaffTasks(float dt);
    // Empties the level content; the arrivals, request queues and point
    // effects stay.
    void Reset();
    void SetSelf(const std::shared_ptr<TCuravelImpl>& self) { mSelf = self; }
    void SetScreen(const std::shared_ptr<TGameBase>& screen);

    // The state machine (TCuravelImplStates.cpp).
    void SetState(int state);
    void Update(float dt);

    // Input from the game screen.
    void OnMouseMove(int x, int y);
    void OnMouseDown(int x, int y, int button);
    void OnMouseUp(int x, int y, int button);
    void OnKeyDown(int /*key*/) {}
    void OnKeyUp(int /*key*/) {}
    // "RetryButton" restarts; other controls are the screen's.
    void OnControlClick(const ControlPtr& control);
    // The press of a room or supply control, named by its action.
    void QueueActionForClip(const std::string& name, const ControlPtr& control,
                            const std::shared_ptr<Engine::Vector2>& point);

    // Hooks the HUD and the panels fill in.
    void UpdateHud();
    void ShowBriefing();
    void ShowSummary();
    // The stage continuation (TCuravelImplSummary.cpp): the expert offer,
    // then the next stage, its cutscene, the Clinic or the main menu.
    void ContinueAfterSummary();
    bool IsStageWon() const { return mStageWon; }
    // The stage's counters the summary shows, as the rewards and the nurse's
    // chains leave them; tests set them directly.
    struct TStageCounters {
        int mPatientsHealed = 0;
        int mPatientsMoved = 0;
        int mHeartsEarned = 0;
        int mBestCombo = 0;
    };
    TStageCounters GetStageCounters() const;
    void SetStageCounters(const TStageCounters& counters);
    void SetTimeLeft(float seconds) { mTimeLeft = seconds; }

    // Goals, score and point effects (TCuravelImplScore.cpp).
    // Once per Play frame outside endless play: the goal, or else the expert
    // goal, celebrated once each.
    void CheckGoals();
    // True when the profile's level points plus the nurse's points pay the
    // next level of an available upgrade.
    bool CanBuyUpgrade();
    float GetGoalPoints();
    float GetExpertPoints();
    float GetLevelTime();
    // A point effect from a "_library." template at (x, y), kept running by
    // the Play update; empty when it cannot be made.
    std::shared_ptr<TPointEffect> CreatePointEffect(float x, float y);
    std::shared_ptr<TPointEffect> CreatePointEffectAt(const Engine::Vector2& position);
    std::shared_ptr<TPointEffect> CreatePointEffect(float x, float y,
                                                    const std::string& templateName);
    // Three victory bursts over the given scene.
    void SpawnVictoryParticles(const std::shared_ptr<Engine::Scene>& scene);
    const std::list<std::shared_ptr<TPointEffect>>& GetPointEffects() const {
        return mPointEffects;
    }

    // Request queues (TCuravelImplRequests.cpp).
    // Advances the first active request of every queue, under the comfort
    // factors of its patient.
    void UpdateRequests(float dt);
    // The first active request stored under the name; empty when none.
    std::shared_ptr<TRequest> GetActiveRequest(const std::string& name);

    // Arrivals, pairing, point rewards and movable effects (their own files).
    // Starts the front arrival of the list once it is due and its reception
    // has a free place.
    void UpdateSpawning();
    // Creates the arrival's patient at a free place of its reception. A
    // record whose template is missing or refused is dropped and logged.
    void SpawnPatient(const std::shared_ptr<TCuravelPatientInfo>& info);
    // Links a man and a woman waiting in two paired rooms.
    void PairPatients();
    // A copy of "_library." + symbol flying from the owner's clip to the
    // point; nothing without owner, symbol or "MovableEffects".
    void StartMovableEffect(float duration, const std::shared_ptr<TCharacter>& owner, float endX,
                            float endY, const std::string& symbol);
    // The same from 60 above `from` to the patience hearts of `to`; nothing
    // when `to` has no patience clip.
    void StartMovableEffectToPatience(float duration, const std::shared_ptr<TCharacter>& from,
                                      const std::shared_ptr<TCustomer>& to,
                                      const std::string& symbol);

    // The nurse's action queue: every entry dropped.
    void CancelAllActions();
    // The patient being dragged, for the rooms' drop highlight.
    void SetDraggedPatient(const std::shared_ptr<TCuravelPatient>& patient) {
        mDraggedPatient = patient;
    }

    // The nurse's orders: queue and badges (TCuravelImplActions.cpp), click
    // mapping (TCuravelImplOrders.cpp), pointer (TCuravelImplPointer.cpp)
    // and the jobs done on arrival (TCuravelImplHandlers*.cpp).
    void RefreshActionBadges();
    // Flips the entry whose badge is under the input manager's pointer.
    bool ToggleBadgeAtPointer();
    // Removes the front entry and its badge; runs the action unless the
    // entry was cancelled.
    void CompleteFrontAction(std::function<void()> action);
    // The nurse's refusal: Deny, the sound, every entry cancelled, the stop
    // flag raised.
    void ClearActions();
    // Step 19 of the Play update: drops a cancelled front entry or starts it.
    void StartNextAction();
    // Queues prefix + "At" + node name + suffix with a badge above `who`.
    void QueueActionAtNode(const std::string& prefix, const std::string& suffix,
                           const std::shared_ptr<TCharacter>& who,
                           const std::shared_ptr<Engine::TGraphNode>& node);
    const std::deque<std::shared_ptr<TQueuedAction>>& GetActions() const { return mActions; }
    void OnPharmacyAction();
    void OnSyringeAction();
    void OnClothesAction();
    void OnChartAction();
    void OnFlowerBasketAction();
    void OnPillsAction();
    void OnFirstAidKitAction();
    void OnMopAction();
    void OnIceCreamAction();
    void OnAirConditionerAction();
    void OnTrashAction();
    void OnLaundryAction();
    void OnRoomAction(const std::shared_ptr<TCuravelRoom>& room);
    void UseFirstAidKitOnPatient(const std::shared_ptr<TCuravelPatient>& patient);
    void SendPatientToPendingRoom(const std::shared_ptr<TCuravelPatient>& patient);
    // The patient's department's points while its combo holds, else 0.
    int GetDepartmentBonus(const std::shared_ptr<TCuravelPatient>& patient);
    // The same department's slot count, else 1.
    int GetDepartmentSlotCount(const std::shared_ptr<TCuravelPatient>& patient);
    int GetChainKind() const { return mChainKind; }
    int GetChainCount() const { return mChainCount; }
    int GetBestCombo() const { return mBestCombo; }
    // Puts a patient among those present (the arrivals' entry).
    void AddPresentPatient(const std::shared_ptr<TCuravelPatient>& patient);
    const std::vector<std::shared_ptr<TCuravelIntruder>>& GetIntruders() const {
        return mIntruders;
    }
    const std::vector<std::shared_ptr<TCuravelPet>>& GetPets() const { return mPets; }
    std::shared_ptr<TCuravelPatient> GetDraggedPatient() const { return mDraggedPatient.lock(); }

    // What the build made, for the screen and the tests.
    std::shared_ptr<TCuravelNurse> GetCuravelNurse() const { return mNurse; }
    std::shared_ptr<TCuravelConfig> GetCuravelConfig() const { return mConfig; }
    const std::map<int, std::shared_ptr<TCuravelRoom>>& GetRooms() const { return mRooms; }
    const std::vector<std::shared_ptr<TElevator>>& GetElevators() const { return mElevators; }
    const std::vector<std::shared_ptr<TCuravelParamedic>>& GetParamedics() const {
        return mParamedics;
    }
    const std::vector<std::shared_ptr<TCuravelDoctor>>& GetDoctors() const { return mDoctors; }
    const std::vector<std::shared_ptr<TCuravelVisitor>>& GetVisitors() const { return mVisitors; }
    const std::vector<std::shared_ptr<TCuravelDepartment>>& GetDepartments() const {
        return mDepartments;
    }
    const std::vector<std::shared_ptr<TReception>>& GetReceptions() const { return mReceptions; }
    const std::vector<std::shared_ptr<TCuravelPatient>>& GetPatients() const { return mPatients; }
    const std::list<std::shared_ptr<TCuravelPatientInfo>>& GetPatientsToCome() const {
        return mPatientsToCome;
    }
    const std::map<std::wstring, ControlPtr>& GetSessionControls() const { return mControls; }
    std::shared_ptr<TCuravelHelicopter> GetHelicopter() const { return mHelicopter; }
    std::shared_ptr<TCuravelAmbulance> GetAmbulance() const { return mAmbulance; }
    std::shared_ptr<TCuravelAirConditioner> GetAirConditioner() const { return mAirConditioner; }
    std::shared_ptr<TPatience> GetHealth() const { return mHealth; }
    ClipPtr GetEndOfShiftClip() const { return mEndOfShift; }
    ClipPtr GetDragLayer() const { return mDragLayer; }
    const std::deque<std::shared_ptr<TRequest>>* GetRequestQueue(const std::string& name) const;
    size_t GetParamedicTaskCount() const { return mParamedicTasks.size(); }
    size_t GetDoctorTaskCount() const { return mDoctorTasks.size(); }
    int GetBankedPoints() const { return mBankedPoints; }

private:
    // The level build, in order (TCuravelImplBuild.cpp); throws
    // TLevelBuildError for a level that cannot be played.
    void BuildScene();
    void BuildCharacters(const ClipPtr& characters);
    void BuildRooms();
    void BuildDepartments();
    void BuildReceptions();
    void BuildDefinitionControls();
    void BuildPatientsToCome(const std::string& levelFile);
    // The session in a callback: nothing once it is gone.
    std::function<void()> Bind(void (TCuravelImpl::*method)());
    std::function<void()> BindState(int state);

    // Teardown: the end of the level, the state left, the controls removed,
    // the queue and configuration released, the content reset.
    void Teardown();
    // Empties every patient's continuation slots and detaches every
    // character from its walk, so none keeps another alive.
    void ReleaseCharacters();

    // State handlers (TCuravelImplStates.cpp).
    void OnStageStartEnter(int previous);
    void OnStageStartUpdate(float dt);
    void OnPlayEnter(int previous);
    void OnPlayUpdate(float dt);
    void OnPauseUpdate(float dt);
    void OnStageEndEnter(int previous);
    void OnStageEndUpdate(float dt);
    void OnShopEnter(int previous);
    void OnDialogStateUpdate(float dt);
    void OnShopExit(int next);
    // Counts the frame counter down and refreshes the HUD; true while the
    // counter runs or the game screen is covered.
    bool WaitForScreen();
    bool IsScreenCovered();
    bool IsEndless();

    // Steps of the Play update (TCuravelImplPlay.cpp).
    void ReleaseSpotParticles();
    void UpdateClock(float dt);
    void UpdateRoomHover();
    void UpdateStaffAndDevices(float dt);
    void UpdatePatients(float dt);
    void CheckStageEnd();
    void SortCharacters();
    void UpdatePointEffects(float dt);
    // The comfort factor of the request's patient; 1 for other requesters.
    float GetComfortFactor(const std::shared_ptr<TRequest>& request);
    float GetComfortValue(const std::string& configName);
    // True when the request is the one its patient holds parked.
    static bool IsParked(const std::shared_ptr<TRequest>& request);

    std::shared_ptr<Engine::Scene> GetScene();
    std::shared_ptr<IGameApplication> GetApplication();
    std::shared_ptr<TGameProfile> GetProfile();

    std::weak_ptr<TCuravelImpl> mSelf;
    ECuravelState::TYPE mState = ECuravelState::None;
    std::weak_ptr<TGameBase> mScreen;
    float mTimeLeft = 0.0f;
    float mTimeElapsed = 0.0f;
    std::map<std::wstring, ControlPtr> mControls;
    // Controls of an action name built before the one the map holds.
    std::vector<ControlPtr> mShadowedControls;
    std::deque<std::shared_ptr<TQueuedAction>> mActions;
    std::map<int, std::shared_ptr<TCuravelRoom>> mRooms;
    std::vector<std::shared_ptr<TElevator>> mElevators;
    std::list<std::shared_ptr<TCuravelPatientInfo>> mPatientsToCome;
    std::vector<std::shared_ptr<TCuravelParamedic>> mParamedics;
    std::vector<std::shared_ptr<TCuravelPatient>> mPatients;
    std::vector<std::shared_ptr<TCuravelVisitor>> mVisitors;
    std::vector<std::shared_ptr<TCuravelDoctor>> mDoctors;
    std::vector<std::shared_ptr<TCuravelDepartment>> mDepartments;
    std::shared_ptr<TCuravelSurgeryRoom> mSurgeryRoom;
    std::vector<std::shared_ptr<TReception>> mReceptions;
    std::shared_ptr<TCuravelHelicopter> mHelicopter;
    std::shared_ptr<TCuravelAmbulance> mAmbulance;
    std::shared_ptr<TCuravelAirConditioner> mAirConditioner;
    std::shared_ptr<TCuravelNurse> mNurse;
    std::shared_ptr<TCuravelConfig> mConfig;
    std::shared_ptr<TTutorial> mTutorial;
    ClipPtr mEndOfShift;
    std::deque<ParamedicTask> mParamedicTasks;
    std::deque<DoctorTask> mDoctorTasks;
    std::shared_ptr<TPatience> mHealth;
    std::shared_ptr<Engine::TCommandManager> mCommands;
    ClipPtr mDragLayer;
    std::map<std::string, std::deque<std::shared_ptr<TRequest>>> mRequests;
    std::vector<ControlPtr> mHiddenControls;
    std::weak_ptr<TGameProfile> mProfile;
    int mChainKind = -1;
    int mChainCount = 0;
    int mBestCombo = 0;
    bool mGoalReached = false;
    bool mExpertReached = false;
    bool mEndRequested = false;
    bool mNurseStopFlag = false;
    bool mStageWon = false;
    bool mOfferExpertMode = false;
    float mSpawnClock = 0.0f;
    int mPatientsHealed = 0;
    int mPatientsMoved = 0;
    int mHeartsEarned = 0;
    std::list<std::shared_ptr<TPointEffect>> mPointEffects;
    int mBankedPoints = 0;
    bool mSpotParticlesStarted = false;
    int mFrameCounter = 0;
    std::weak_ptr<TCuravelPatient> mDraggedPatient;
    // The level file the build read, for its messages.
    std::string mLevelFile;

    // Arrivals, pairing, point rewards and movable effects.
    void StartNextArrival(bool tutorialArrival);
    // The record's way in: its vehicle's delivery around SpawnPatient, or
    // SpawnPatient itself.
    std::function<void()> MakeDelivery(const std::shared_ptr<TCuravelPatientInfo>& info);
    // Takes the record out of the list for good, with a log line.
    void DropArrival(const std::shared_ptr<TCuravelPatientInfo>& info, const char* reason);
    std::shared_ptr<TReception> GetReception(int index) const;
    // The symbol's copy under "MovableEffects", named with the counter.
    ClipPtr CopyMovableEffect(const std::string& symbol, int& counter);
    void RunMovableEffect(const ClipPtr& copy, const Engine::Vector2& start,
                          const Engine::Vector2& end, float duration);
    // Patients created in the stage: they number the patients' clips, so
    // no two live patients share a name in endless play.
    int mPatientsCreated = 0;

    // The nurse's orders and the pointer.
    bool IsTutorialActive() const;
    // The supply handlers: the tutorial step, then a pick-up or a refusal.
    void TakeSupply(int kind);
    // The tutorial step of every handler but the first-aid kit's.
    void AdvanceTutorialStep();
    // The pills case of a room, or the no-more-pills case with its refusal;
    // false when neither applies.
    bool GivePills(const std::shared_ptr<TCuravelPatient>& patient);
    // Joins a delivery to its chain of that kind; mopping raises the best
    // combo.
    void CountChain(int kind, bool raiseBest);
    // A point effect on the room's overlay layer; empty without one.
    std::shared_ptr<TPointEffect> CreateRoomEffect(const std::shared_ptr<TCuravelRoom>& room);
    // Clean, the bucket used, the mop chain counted, the splash gone; the
    // room's point effect.
    std::shared_ptr<TPointEffect> MopRoom(const std::shared_ptr<TCuravelRoom>& room);
    std::shared_ptr<TCuravelPatient> PickHoverPatient(int x, int y);
    void PutBackDragged(bool onMove);
    void SetFreeRoomDoors(bool open, const std::shared_ptr<TCuravelRoom>& except);
    std::shared_ptr<TCuravelRoom> FindDropRoom(int x, int y);
    void SetDragCapture(bool capture);
    // The start of the front entry: the walk, or the entry dropped when no
    // path reaches the node.
    void WalkToFrontAction(const std::shared_ptr<Engine::TGraphNode>& node,
                           const std::function<void()>& action);
    // Every entry cancelled and removed, without the Deny and its sound.
    void DropAllActions();
    std::vector<std::shared_ptr<TCuravelIntruder>> mIntruders;
    std::vector<std::shared_ptr<TCuravelPet>> mPets;
    std::shared_ptr<TCuravelIntruder> mPickedIntruder;
    std::shared_ptr<TCuravelPatient> mPickedRunner;
    Engine::Vector2 mDragHome;
    Engine::Vector2 mGrabOffset;
    ClipPtr mDragOrigin;
    // Appended to the badge template's name; only grows, so every live
    // badge has its own.
    int mBadgeSerial = 0;
};
