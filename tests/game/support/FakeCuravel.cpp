/*
 * Runs the test session's frame loop and answers the game-facing calls. Create wires the session
 * to its application and screen with a fresh command manager and a null renderer, and keeps a weak
 * reference to itself so that BuildConfig can hand the session out as the game. Step advances the
 * scene, the commands and each group of medical-centre objects, then draws the scene through the
 * null renderer. Many of the overridden calls only append to the public record lists or bump
 * counters that tests read back. Paramedic and doctor tasks wait in queues until a worker is idle.
 */
#include "game/support/FakeCuravel.h"

#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TUpgradeConfig.h"
#include "game/world/TCuravelAirConditioner.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/NullRenderer.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"
#include "scene/TGraph.h"

namespace GameTest {

namespace {

// The element at `index`; empty out of range.
template <class T>
std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& list, int index) {
    // The negative check comes first so that a value such as -1 is rejected before the cast to
    // size_t could wrap it to a huge index; an index equal to the size, such as 3 on a list of 3,
    // is also refused.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)];
}

}  // namespace

std::shared_ptr<FakeCuravel> FakeCuravel::Create(
    const std::shared_ptr<TestApplication>& application,
    const std::shared_ptr<RecordingGameScreen>& screen) {
    auto session = std::make_shared<FakeCuravel>();
    // mSelf must be set before any call that uses mSelf.lock(), such as BuildConfig or MakeRoom; a
    // session not made through Create would hand out an empty game there.
    session->mSelf = session;
    session->application = application;
    session->screen = screen;
    session->commands = std::make_shared<Engine::TCommandManager>();
    session->mRenderer = std::make_shared<Engine::NullRenderer>();
    return session;
}

FakeCuravel::~FakeCuravel() {
    // This runs before any field is destroyed, while the patient and staff lists are still filled.
    ReleaseChains();
    // Commands may hold objects that hold the session; drop them first.
    commands.reset();
    requests.Clear();
}

std::shared_ptr<TConfig> FakeCuravel::BuildConfig() {
    // mSelf.lock() yields the owning pointer, so this only works while the session created by
    // Create is still owned somewhere.
    config = TCuravelConfig::Create(mSelf.lock());
    const std::shared_ptr<IGame> game = mSelf.lock();
    // Each upgrade entry's Apply receives this session as the game before the store is returned.
    for (const auto& upgrade : config->GetUpgrades()) upgrade.second->Apply(game);
    return config;
}

void FakeCuravel::Step(float dt) {
    // The counter also counts frames in which there is no scene.
    ++frames;
    // The screen may be null or have no scene; the scene update and the draw are then skipped, but
    // the objects below still update.
    const std::shared_ptr<Engine::Scene> scene = screen ? screen->GetScene() : nullptr;
    if (scene) scene->Update(dt);
    if (commands) commands->Update(dt);
    // The medical centre's objects join here, in the play update's order,
    // as their classes arrive: nurse, staff and task hand-out, rooms,
    // stored requests, patients.
    StepNurse(dt);
    StepRequests(dt);
    StepAirConditioner(dt);
    StepParamedics(dt);
    StepDoctors(dt);
    UpdateStaff(dt);
    UpdateWanderers(dt);
    UpdateRooms(dt);
    StepPatients(dt);
    // Without a scene there is nothing to draw, so the frame ends after the object updates.
    if (!scene) return;
    // The current renderer is global state, so it is saved and restored so that the null renderer
    // does not stay current after the step.
    const std::shared_ptr<Engine::Renderer> previous = Engine::GetCurrentRenderer();
    Engine::SetCurrentRenderer(mRenderer);
    {
        // The Graphics object lives in its own block so that it is destroyed while the null
        // renderer is still current.
        Engine::Graphics graphics;
        graphics.SetClipRectangle(0.0f, 0.0f, 1024.0f, 768.0f);
        scene->Draw(graphics);
    }
    Engine::SetCurrentRenderer(previous);
}

void FakeCuravel::StepNurse(float dt) {
    if (nurse) nurse->Update(dt);
}

void FakeCuravel::StepAirConditioner(float dt) {
    if (!airConditioner) return;
    // The state is sampled before the update so that only a change during this frame is passed on;
    // true before and false after sends false to every paramedic and to the nurse.
    const bool before = airConditioner->IsWorking();
    airConditioner->Update(dt);
    if (airConditioner->IsWorking() != before) OnAirConditionerChanged(airConditioner->IsWorking());
}

void FakeCuravel::StepParamedics(float dt) {
    // A copy: a task may change the list.
    const auto staff = paramedics;
    for (const auto& paramedic : staff) {
        if (!paramedic) continue;
        paramedic->Update(dt);
        // A moving or busy paramedic keeps its turn. An idle one takes at most one task per frame,
        // and tasks left over wait for later paramedics in the list or for later frames.
        if (paramedic->IsMoving() || paramedic->IsBusy() || paramedicTasks.empty()) continue;
        // The task is popped before it runs, so a task that queues another does not find itself
        // still at the front.
        const ParamedicTask task = std::move(paramedicTasks.front());
        paramedicTasks.pop_front();
        // An empty task is consumed without being run.
        if (task) task(paramedic);
    }
}

void FakeCuravel::OnAirConditionerChanged(bool working) {
    for (const auto& paramedic : paramedics)
        if (paramedic) paramedic->SetAirConditionerWorking(working);
    // Only a nurse that is a TCuravelNurse gets the state; any other player character is passed
    // over.
    if (const auto curavelNurse = std::dynamic_pointer_cast<TCuravelNurse>(nurse))
        curavelNurse->SetAirConditionerWorking(working);
}

void FakeCuravel::PassAirConditionerType() {
    if (!airConditioner) return;
    const int type = airConditioner->GetType();
    if (const auto curavelNurse = std::dynamic_pointer_cast<TCuravelNurse>(nurse))
        curavelNurse->SetAirConditionerType(type);
    for (const auto& paramedic : paramedics)
        if (paramedic) paramedic->SetAirConditionerType(type);
}

void FakeCuravel::Run(int count, float dt) {
    for (int i = 0; i < count; ++i) Step(dt);
}

std::shared_ptr<TElevator> FakeCuravel::GetObjectAt(int index) {
    return At(elevators, index);
}

void FakeCuravel::StoreObject(const std::string& key, const std::shared_ptr<TRequest>& request) {
    requests.Store(key, request);
}

void FakeCuravel::DiscardObject(const std::shared_ptr<void>& object) {
    // Holding the pointer here keeps a discarded object alive until the session is destroyed.
    discarded.push_back(object);
}

std::shared_ptr<TCuravelDoctor> FakeCuravel::GetDoctor(int index) {
    return At(doctors, index);
}

std::shared_ptr<Engine::TGraphNode> FakeCuravel::FindGraphNode(const std::string& id) {
    const std::shared_ptr<Engine::Scene> scene = screen ? screen->GetScene() : nullptr;
    if (!scene) return nullptr;
    // Graphs and nodes are searched in scene order, and the first node with a matching id wins, so
    // a duplicate id later on is never reached.
    for (const Engine::TGraph& graph : scene->GetGraphs())
        for (const auto& node : graph.GetAllNodes())
            if (node->mId == id) return node;
    return nullptr;
}

void FakeCuravel::LaunchMovableEffect(float duration, const std::shared_ptr<TCharacter>& from,
                                      const Engine::Vector2& to, const std::string& effect) {
    // The point form leaves toCharacter empty, so tests can tell the two kinds of launch apart.
    movableEffects.push_back({duration, from, to, nullptr, effect});
}

void FakeCuravel::LaunchMovableEffectOnClip(float duration, const std::shared_ptr<TCharacter>& from,
                                            const std::shared_ptr<TCharacter>& to,
                                            const std::string& effect) {
    // The character form stores a default Vector2 as the point and records the target character
    // instead.
    movableEffects.push_back({duration, from, Engine::Vector2(), to, effect});
}

std::shared_ptr<TCuravelRoom> FakeCuravel::FindRoom(int roomNumber) {
    const auto found = rooms.find(roomNumber);
    return found != rooms.end() ? found->second : nullptr;
}

std::vector<std::shared_ptr<TCuravelRoom>> FakeCuravel::GetRoomsWithIndex(int floor) {
    std::vector<std::shared_ptr<TCuravelRoom>> result;
    for (const auto& room : rooms) {
        // A room with no entry in roomFloors is never returned, whatever floor is asked for.
        const auto found = roomFloors.find(room.first);
        if (found != roomFloors.end() && found->second == floor) result.push_back(room.second);
    }
    return result;
}

void FakeCuravel::QueueParamedicTask(ParamedicTask task) {
    paramedicTasks.push_back(std::move(task));
}

void FakeCuravel::QueueDoctorTask(DoctorTask task) {
    doctorTasks.push_back(std::move(task));
}

bool FakeCuravel::OfferVisitorTask(VisitorTask task) {
    // An empty task is refused without being recorded. Any other task is recorded even when no
    // idle visitor takes it, and the return value comes from the offer.
    if (!task) return false;
    offeredVisitorTasks.push_back(task);
    return OfferToIdleVisitor(visitors, task);
}

void FakeCuravel::AwardFlowersPoints(int count, float x, float y) {
    flowers.push_back({count, x, y});
}

void FakeCuravel::OnPatientHealed(const std::shared_ptr<TCuravelPatient>& patient) {
    healed.push_back(patient);
}

void FakeCuravel::OnPatientMoved(const std::shared_ptr<TCuravelPatient>& patient) {
    lost.push_back(patient);
    // A moved patient counts as lost, so the list and the counter grow together.
    ++patientsLost;
}

void FakeCuravel::NotifyAirConditioner(bool working) {
    airConditionerNotices.push_back(working);
}

}  // namespace GameTest
