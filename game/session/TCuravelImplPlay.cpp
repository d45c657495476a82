// The Play state: its entry and the per-frame update of the running stage.
#include <algorithm>
#include <utility>

#include "app/IApplication.h"
#include "app/IZoomManager.h"
#include "app/InputManager.h"
#include "app/System.h"
#include "app/WidgetManager.h"
#include "foundation/ParameterStrings.h"
#include "game/characters/TCuravelIntruder.h"
#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelPet.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TCuravelVisitor.h"
#include "game/characters/TPatience.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TTutorial.h"
#include "game/world/TCuravelAirConditioner.h"
#include "game/world/TCuravelAmbulance.h"
#include "game/world/TCuravelHelicopter.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TCuravelSurgeryRoom.h"
#include "game/world/TElevator.h"
#include "game/world/TPointEffect.h"
#include "resources/particles/ParticleSystem.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"
#include "scene/TParticleControler.h"

namespace {

// The name suffix that marks root children whose particles start paused and are released when play
// first begins.
const char kSpotParticle[] = "SpotParticle";
const float kSpotParticleDelay = 0.5f;
// The delay between the stage-end condition and the switch to StageEnd.
const float kStageEndDelay = 2.5f;
// Seconds past the end of the shift after which the stage may end even with patients still to
// come.
const float kOvertimeLimit = -3.0f;
// The nurse's laundry items: Laundry and LaundryOut.
const int kLaundry = 3;
// Must match the Laundry and LaundryOut item kinds, because carried laundry holds the stage open.
const int kLaundryOut = 8;

// True when the first "SpotParticle" in the name ends it.
bool IsSpotParticleName(const std::string& name) {
    const size_t at = name.find(kSpotParticle);
    return at != std::string::npos && at + sizeof kSpotParticle - 1 == name.size();
}

}  // namespace

bool TCuravelImpl::IsEndless() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    return application && application->GetEndlessMode();
}

// Returning from Pause skips both the tutorial step and the particle release. Outside endless mode
// the particles are released at most once, guarded by the flag.
void TCuravelImpl::OnPlayEnter(int previous) {
    if (previous != ECuravelState::Pause) {
        if (mTutorial) mTutorial->NextStep(nullptr);
        if (!IsEndless() && !mSpotParticlesStarted) ReleaseSpotParticles();
    }
    UpdateHud();
}

// Only direct children of the root are searched. Each match is unpaused by a command 0.5 later.
// The flag is set even when none are found.
void TCuravelImpl::ReleaseSpotParticles() {
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const ClipPtr root = scene ? scene->GetRootClip() : nullptr;
    for (int32_t i = 0, count = root ? root->GetChildCount() : 0; i < count; ++i) {
        const ClipPtr child = root->GetChildAt(i);
        if (!child || !IsSpotParticleName(child->GetName())) continue;
        const auto controller = Engine::GetClipContentAs<Engine::TParticleControler>(child);
        if (!controller || !controller->GetParticleSystem() || !mCommands) continue;
        const std::shared_ptr<Particles::ParticleSystem> system = controller->GetParticleSystem();
        mCommands->AddCommand([system] { system->SetPaused(false); }, 0.0f, kSpotParticleDelay);
    }
    mSpotParticlesStarted = true;
}

void TCuravelImpl::OnPlayUpdate(float dt) {
    // A covered screen pauses before anything is updated this frame.
    if (IsScreenCovered()) {
        SetState(ECuravelState::Pause);
        Engine::ReportEvent("PAUSE", "enable=1");
        return;
    }
    const std::shared_ptr<Engine::IApplication> application = Engine::System::GetApplication();
    const std::shared_ptr<Engine::WidgetManager> widgets =
        application ? application->GetWidgetManager() : nullptr;
    // Holding the right button cancels every queued order.
    if (widgets && widgets->IsRightButtonDown() && !mActions.empty()) CancelAllActions();
    if (mNurse) mNurse->Update(dt);
    UpdateSpawning();
    if (mSurgeryRoom) mSurgeryRoom->Update(dt);
    UpdateHud();
    PairPatients();
    UpdateClock(dt);
    UpdateRoomHover();
    if (!IsEndless()) CheckGoals();
    UpdateRequests(dt);
    UpdateStaffAndDevices(dt);
    UpdatePatients(dt);
    // The next order starts after patients and requests have been updated. The stage-end check
    // then sees this frame's final state.
    StartNextAction();
    CheckStageEnd();
    SortCharacters();
    UpdatePointEffects(dt);
}

// Both clocks stand still while a tutorial step exists, and endless mode never counts the time
// left down. The end-of-shift banner appears on the frame the time crosses zero, stays while it is
// negative, and is hidden once it is positive again.
void TCuravelImpl::UpdateClock(float dt) {
    const bool endless = IsEndless();
    const float before = mTimeLeft;
    if (!mTutorial || !mTutorial->HasCurrentStep()) {
        if (!endless) mTimeLeft -= dt;
        mTimeElapsed += dt;
    }
    if (!mEndOfShift) return;
    if (endless)
        mEndOfShift->Show(false);
    else if (before >= 0.0f && mTimeLeft < 0.0f)
        mEndOfShift->Show(true);
    else if (mTimeLeft > 0.0f)
        mEndOfShift->Show(false);
}

// The point is truncated toward zero for the hit tests. Rooms are highlighted only while a patient
// is being dragged, while hover follows the pointer always.
void TCuravelImpl::UpdateRoomHover() {
    const std::shared_ptr<Engine::InputManager> input = Engine::System::GetInputManager();
    if (!input) return;
    // The input manager holds window pixels; rooms are hit in game units.
    Engine::Vector2 point = input->GetPointerPosition();
    if (const std::shared_ptr<Engine::IZoomManager> zoom = Engine::System::GetZoomManager())
        point = zoom->WindowToGame(point.x, point.y);
    const int32_t x = static_cast<int32_t>(point.x);
    const int32_t y = static_cast<int32_t>(point.y);
    const bool dragging = mDraggedPatient.lock() != nullptr;
    for (const auto& entry : mRooms) {
        const std::shared_ptr<TCuravelRoom>& room = entry.second;
        if (!room) continue;
        room->SetHighlighted(dragging && room->HitTestHover(x, y));
        room->SetHover(room->HitTest(x, y));
    }
}

void TCuravelImpl::UpdateStaffAndDevices(float dt) {
    if (mHelicopter) mHelicopter->Update(dt);
    if (mAmbulance) mAmbulance->Update(dt);
    if (mAirConditioner) {
        // The working state is sampled around Update so that OnAirConditionerChanged fires only on
        // a change.
        const bool before = mAirConditioner->IsWorking();
        mAirConditioner->Update(dt);
        const bool after = mAirConditioner->IsWorking();
        if (after != before) OnAirConditionerChanged(after);
    }
    DispatchStaffTasks(dt);
    for (const auto& visitor : mVisitors)
        if (visitor) visitor->Update(dt);
    for (const auto& intruder : mIntruders)
        if (intruder) intruder->Update(dt);
    for (const auto& pet : mPets)
        if (pet) pet->Update(dt);
    for (const auto& elevator : mElevators)
        if (elevator) elevator->Update(dt);
    for (const auto& entry : mRooms)
        if (entry.second) entry.second->Update(dt);
}

void TCuravelImpl::UpdatePatients(float dt) {
    std::vector<std::shared_ptr<TCuravelPatient>> collected;
    // Over a copy: an update may add a patient.
    const std::vector<std::shared_ptr<TCuravelPatient>> patients = mPatients;
    for (const auto& patient : patients) {
        if (!patient) continue;
        patient->Update(dt);
        const EPatientState::TYPE state = patient->GetState();
        if (patient->HasLeftPlace() &&
            (state == EPatientState::Healed || state == EPatientState::Lost))
            collected.push_back(patient);
    }
    // Finished patients are removed after the loop so that mPatients is not changed while it is
    // iterated. Their clips are detached first.
    for (const auto& patient : collected) {
        const ClipPtr clip = patient->GetClip();
        if (const ClipPtr parent = clip ? clip->GetParent() : nullptr) parent->RemoveChild(clip);
        mPatients.erase(std::remove(mPatients.begin(), mPatients.end(), patient), mPatients.end());
    }
}

// Endless mode ends at zero health. Otherwise the stage ends once no patients remain and the nurse
// carries no laundry, and either no patients are still to come or the clock is past -3.
// mEndRequested keeps StageEnd from being scheduled twice.
void TCuravelImpl::CheckStageEnd() {
    bool over = false;
    if (IsEndless()) {
        over = mHealth && mHealth->GetValue() <= 0;
    } else {
        const bool laundry =
            mNurse && (mNurse->HasItemOfType(kLaundry) || mNurse->HasItemOfType(kLaundryOut));
        const bool empty = mPatients.empty() && !laundry;
        over = empty && (mPatientsToCome.empty() || mTimeLeft < kOvertimeLimit);
    }
    if (!over || mEndRequested) return;
    mEndRequested = true;
    if (mCommands)
        mCommands->AddCommand(BindState(ECuravelState::StageEnd), 0.0f, kStageEndDelay);
}

// Detaches every character clip, stable-sorts them by world y ascending, and re-adds them in that
// order. Clips with equal y keep their previous order.
void TCuravelImpl::SortCharacters() {
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const ClipPtr root = scene ? scene->GetRootClip() : nullptr;
    const ClipPtr characters = root ? root->FindChild("Characters") : nullptr;
    if (!characters) return;
    std::vector<std::pair<float, ClipPtr>> children;
    children.reserve(static_cast<size_t>(characters->GetChildCount()));
    while (characters->GetChildCount() != 0) {
        const ClipPtr child = characters->GetChildAt(0);
        // Read while the child still hangs under its parent.
        const float y = child ? child->GetWorldPositionV().y : 0.0f;
        // Stopping when a removal fails prevents an endless loop on a child that cannot be
        // detached.
        if (!characters->RemoveChild(child)) break;
        children.emplace_back(y, child);
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& child : children) characters->AddChild(child.second);
}

void TCuravelImpl::UpdatePointEffects(float dt) {
    std::vector<std::shared_ptr<TPointEffect>> finished;
    for (const auto& effect : mPointEffects) {
        if (!effect) continue;
        effect->Update(dt);
        if (!effect->IsRunning()) finished.push_back(effect);
    }
    // Finished effects are removed only after the loop, so mPointEffects is not changed while it
    // is iterated.
    for (const auto& effect : finished) mPointEffects.remove(effect);
}
