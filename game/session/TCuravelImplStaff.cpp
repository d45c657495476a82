// Staff task queues, the visitor offer, waypoint look-ups and the reset of
// the level content.
#include <utility>

#include "game/characters/TCuravelDoctor.h"
#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TCuravelVisitor.h"
#include "game/config/TCuravelConfig.h"
#include "game/characters/TCuravelIntruder.h"
#include "game/characters/TCuravelPet.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TTutorial.h"
#include "game/world/TCuravelAirConditioner.h"
#include "game/world/TCuravelAmbulance.h"
#include "game/world/TCuravelDepartment.h"
#include "game/world/TCuravelHelicopter.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TElevator.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"
#include "scene/TGraph.h"

namespace {

// Each member is updated, then each one that is neither moving nor busy takes the front task, in
// list order and one task per call. With two idle doctors and three tasks, two are handed out and
// one waits for the next call.
template <class Member, class Task>
void Dispatch(const std::vector<std::shared_ptr<Member>>& staff, std::deque<Task>& tasks,
              float dt) {
    // A copy: a task may change the list.
    const auto members = staff;
    for (const auto& member : members) {
        if (!member) continue;
        member->Update(dt);
        if (member->IsMoving() || member->IsBusy() || tasks.empty()) continue;
        // The task is taken off before it runs, so one that queues more tasks never meets itself
        // at the front; a null task is dropped.
        const Task task = std::move(tasks.front());
        tasks.pop_front();
        if (task) task(member);
    }
}

// The first node of the scene's first graph whose field equals `value`.
std::shared_ptr<Engine::TGraphNode> FindNode(const std::shared_ptr<Engine::Scene>& scene,
                                             std::string Engine::TGraphNode::*field,
                                             const std::string& value) {
    // Only the first graph is searched; with no scene or no graphs the result is null.
    if (!scene || scene->GetGraphs().empty()) return nullptr;
    for (const auto& node : scene->GetGraphs().front().GetAllNodes())
        if (node && (*node).*field == value) return node;
    return nullptr;
}

}  // namespace

// Tasks wait in arrival order until DispatchStaffTasks finds an idle paramedic.
void TCuravelImpl::QueueParamedicTask(ParamedicTask task) {
    mParamedicTasks.push_back(std::move(task));
}

void TCuravelImpl::QueueDoctorTask(DoctorTask task) {
    mDoctorTasks.push_back(std::move(task));
}

// Paramedics are served before doctors each call.
void TCuravelImpl::DispatchStaffTasks(float dt) {
    Dispatch(mParamedics, mParamedicTasks, dt);
    Dispatch(mDoctors, mDoctorTasks, dt);
}

// A null task is refused without asking any visitor.
bool TCuravelImpl::OfferVisitorTask(VisitorTask task) {
    return task && OfferToIdleVisitor(mVisitors, task);
}

std::shared_ptr<Engine::TGraphNode> TCuravelImpl::FindGraphNode(const std::string& id) {
    return FindNode(GetScene(), &Engine::TGraphNode::mId, id);
}

std::shared_ptr<Engine::TGraphNode> TCuravelImpl::FindGraphNodeByName(const std::string& name) {
    return FindNode(GetScene(), &Engine::TGraphNode::mName, name);
}

std::shared_ptr<TCuravelDepartment> TCuravelImpl::FindDepartmentOfPatient(
    const std::shared_ptr<TCuravelPatient>& patient) {
    const std::shared_ptr<TCuravelRoom> patientRoom = patient ? patient->GetRoom() : nullptr;
    // A patient or room that is missing is looked up as room -1.
    const int room = patientRoom ? patientRoom->GetRoomNumber() : -1;
    for (const auto& department : mDepartments)
        if (department && department->HasRoom(room)) return department;
    return nullptr;
}

// Patients drop their pending calls before being stopped; the lists stay filled until Reset.
void TCuravelImpl::ReleaseCharacters() {
    for (const auto& patient : mPatients) {
        if (!patient) continue;
        patient->ClearPendingCalls();
        patient->StopAndDetach();
    }
    if (mNurse) mNurse->StopAndDetach();
    for (const auto& paramedic : mParamedics)
        if (paramedic) paramedic->StopAndDetach();
    for (const auto& doctor : mDoctors)
        if (doctor) doctor->StopAndDetach();
    for (const auto& visitor : mVisitors)
        if (visitor) visitor->StopAndDetach();
    for (const auto& intruder : mIntruders)
        if (intruder) intruder->StopAndDetach();
    for (const auto& pet : mPets)
        if (pet) pet->StopAndDetach();
}

// Not touched here: the walk-out and healed counters, banked points, goal flags, requests, point
// effects and the drag fields.
void TCuravelImpl::Reset() {
    mState = ECuravelState::None;
    mTimeLeft = 0.0f;
    mTimeElapsed = 0.0f;
    mHeartsEarned = 0;
    mBestCombo = 0;
    mConfig.reset();
    mCommands.reset();
    mTutorial.reset();
    mHelicopter.reset();
    mAmbulance.reset();
    mAirConditioner.reset();
    mNurse.reset();
    mControls.clear();
    mShadowedControls.clear();
    mActions.clear();
    mRooms.clear();
    mElevators.clear();
    mParamedics.clear();
    mPatients.clear();
    mVisitors.clear();
    mIntruders.clear();
    mPets.clear();
    mPickedIntruder.reset();
    mPickedRunner.reset();
    mDoctors.clear();
    mReceptions.clear();
    mDepartments.clear();
    mParamedicTasks.clear();
    mDoctorTasks.clear();
}
