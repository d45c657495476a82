#pragma once
// The level session of the harness: a TCuravel over a recording game screen
// and a fixture level scene, with the configuration store, the command
// manager, the stored requests, the task queues and the session's lists as
// plain fields a test fills and reads. Session operations are recorded and
// counted. Time passes only through Step. It is test code: it builds nothing
// of the medical centre itself.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/support/RecordingGameScreen.h"
#include "game/support/RequestQueues.h"
#include "game/support/TestApplication.h"
#include "game/world/TCuravel.h"

namespace Engine {
class Renderer;
class TCommandManager;
}  // namespace Engine

class TCuravelAirConditioner;
class TCuravelIntruder;
class TCuravelPet;
class TReception;

namespace GameTest {

class FakeCuravel : public TCuravel {
public:
    struct MovableEffect {
        float duration;
        std::shared_ptr<TCharacter> from;
        Engine::Vector2 to;                       // when sent to a point
        std::shared_ptr<TCharacter> toCharacter;  // when sent to a character
        std::string effect;
    };
    struct FlowersAward {
        int count;
        float x, y;
    };

    // A session on that screen; the store is built by BuildConfig, as the
    // level build does after the scene has loaded.
    static std::shared_ptr<FakeCuravel> Create(const std::shared_ptr<TestApplication>& application,
                                               const std::shared_ptr<RecordingGameScreen>& screen);
    ~FakeCuravel() override;

    // The game's store for the screen's scene, every upgrade applied.
    std::shared_ptr<TConfig> BuildConfig();

    // One frame: the scene's clips, the command manager, the objects of the
    // medical centre in the play update's order, then a draw through the
    // null renderer (where animation end callbacks run).
    void Step(float dt);
    // `count` frames of `dt`.
    void Run(int count, float dt);
    // The visitors, then the surgery room and the treatment rooms; part of
    // Step.
    void UpdateStaff(float dt);
    void UpdateRooms(float dt);
    // The treatment room of record "Room%02d", registered under its number;
    // empty without that record.
    std::shared_ptr<TCuravelRoom> MakeRoom(int number);
    // The intruders, then the pets; part of Step after the staff.
    void UpdateWanderers(float dt);

    // The staff's parts of a frame, in the play update's order: the nurse;
    // the air conditioner, passing a change of its working state on; the
    // paramedics, each idle one taking the front queued task.
    void StepNurse(float dt);
    void StepAirConditioner(float dt);
    void StepParamedics(float dt);
    // The doctors, each idle one taking the front queued doctor task.
    void StepDoctors(float dt);
    // The nurse serving the patient's room with the right item, as the
    // session's handler does: an active Visitor request only ends an
    // expired visit (OnRequestDone); Surgery and Reception requests take no
    // item; any other active request is finished.
    // False when there was nothing to serve.
    bool ServeRoom(const std::shared_ptr<TCuravelPatient>& patient);
    // The stored requests (a request its patient holds parked is passed
    // over), and the patients, dropping those that have left their place
    // healed or lost; parts of Step.
    void StepRequests(float dt);
    void StepPatients(float dt);
    // Teardown: drops the chains that wait in patients and in walks without
    // running them, so nothing keeps a patient alive.
    void ReleaseChains();
    // Passes the working state to every paramedic, then to the nurse.
    void OnAirConditionerChanged(bool working);
    // Passes the air conditioner's type to the nurse and every paramedic, as
    // the scene build does; nothing without an air conditioner.
    void PassAirConditionerType();

    // IGame
    std::shared_ptr<TMenuBase> GetScreen() override { return screen; }
    std::shared_ptr<TConfig> GetConfig() override { return config; }
    std::shared_ptr<TPlayerCharacter> GetNurse() override { return nurse; }
    std::shared_ptr<TTutorial> GetTutorial() override { return tutorial; }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() override { return commands; }
    std::shared_ptr<TElevator> GetObjectAt(int index) override;
    void StoreObject(const std::string& key, const std::shared_ptr<TRequest>& request) override;
    void DiscardObject(const std::shared_ptr<void>& object) override;
    void ShowInGameMenu() override { ++inGameMenus; }
    void Restart() override { ++restarts; }
    void AddPoints(int32_t value) override { points += value; }
    void AddHearts(int32_t value) override { hearts += value; }
    void OpenShop() override { ++shopsOpened; }
    void FinishStage() override { ++stagesFinished; }

    // TCuravel
    std::shared_ptr<TCuravelSurgeryRoom> GetSurgeryRoom() override { return surgeryRoom; }
    std::shared_ptr<TCuravelDoctor> GetDoctor(int index) override;
    std::shared_ptr<Engine::TGraphNode> FindGraphNode(const std::string& id) override;
    void LaunchMovableEffect(float duration, const std::shared_ptr<TCharacter>& from,
                             const Engine::Vector2& to, const std::string& effect) override;
    void LaunchMovableEffectOnClip(float duration, const std::shared_ptr<TCharacter>& from,
                                   const std::shared_ptr<TCharacter>& to,
                                   const std::string& effect) override;
    std::shared_ptr<TCuravelRoom> FindRoom(int roomNumber) override;
    std::vector<std::shared_ptr<TCuravelRoom>> GetRoomsWithIndex(int floor) override;
    bool GetNurseStopFlag() override { return nurseStopFlag; }
    void ClearNurseStopFlag() override { nurseStopFlag = false; }
    void QueueParamedicTask(ParamedicTask task) override;
    void QueueDoctorTask(DoctorTask task) override;
    bool OfferVisitorTask(VisitorTask task) override;
    void AwardFlowersPoints(int count, float x, float y) override;
    void OnPatientHealed(const std::shared_ptr<TCuravelPatient>& patient) override;
    void OnPatientMoved(const std::shared_ptr<TCuravelPatient>& patient) override;
    void NotifyAirConditioner(bool working) override;

    std::shared_ptr<TestApplication> application;
    std::shared_ptr<RecordingGameScreen> screen;
    std::shared_ptr<TConfig> config;
    std::shared_ptr<Engine::TCommandManager> commands;
    std::shared_ptr<TPlayerCharacter> nurse;
    std::shared_ptr<TTutorial> tutorial;
    std::shared_ptr<TCuravelSurgeryRoom> surgeryRoom;
    // Elevator n is GetObjectAt(n).
    std::vector<std::shared_ptr<TElevator>> elevators;
    std::vector<std::shared_ptr<TCuravelDoctor>> doctors;
    std::vector<std::shared_ptr<TCuravelParamedic>> paramedics;
    std::shared_ptr<TCuravelAirConditioner> airConditioner;
    std::vector<std::shared_ptr<TCuravelVisitor>> visitors;
    std::vector<std::shared_ptr<TCuravelIntruder>> intruders;
    std::vector<std::shared_ptr<TCuravelPet>> pets;
    std::vector<std::shared_ptr<TCuravelPatient>> patients;
    std::vector<std::shared_ptr<TReception>> receptions;
    // Treatment rooms by room number, and each one's floor.
    std::map<int, std::shared_ptr<TCuravelRoom>> rooms;
    std::map<int, int> roomFloors;
    RequestQueues<TRequest> requests;
    std::deque<ParamedicTask> paramedicTasks;
    std::deque<DoctorTask> doctorTasks;
    bool nurseStopFlag = false;

    // Records and counters of what the objects asked of the session.
    std::vector<VisitorTask> offeredVisitorTasks;
    std::vector<MovableEffect> movableEffects;
    std::vector<FlowersAward> flowers;
    std::vector<std::shared_ptr<TCuravelPatient>> healed;
    std::vector<std::shared_ptr<TCuravelPatient>> lost;
    std::vector<bool> airConditionerNotices;
    std::vector<std::shared_ptr<void>> discarded;
    int64_t points = 0;
    int64_t hearts = 0;
    int patientsLost = 0;
    int inGameMenus = 0;
    int restarts = 0;
    int shopsOpened = 0;
    int stagesFinished = 0;
    int frames = 0;

private:

    std::weak_ptr<FakeCuravel> mSelf;
    std::shared_ptr<Engine::Renderer> mRenderer;
};

}  // namespace GameTest
