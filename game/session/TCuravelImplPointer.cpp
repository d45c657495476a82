// The session's side of the pointer, in game coordinates: intruders and
// running patients caught with a click, waiting patients highlighted,
// dragged onto rooms or clicked for the first-aid kit.
#include <cmath>
#include <memory>

#include "app/IApplication.h"
#include "app/System.h"
#include "app/WidgetManager.h"
#include "game/characters/TCuravelIntruder.h"
#include "game/characters/TCuravelPatient.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/TTutorial.h"
#include "game/world/TCuravelDepartment.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TReception.h"
#include "scene/Clip.h"
#include "scene/TGraphNode.h"

namespace {

// Only button 0 starts or ends a pointer action; OnMouseDown and OnMouseUp return at once for any
// other button.
const int kLeftButton = 0;
// Farther than this from home is a drag; up to kClickDistance a click.
const float kDragDistance = 2.0f;
// A release more than 1 and at most 2 units from home is neither a click nor a drop, so OnMouseUp
// keeps the patient held.
const float kClickDistance = 1.0f;

// Straight-line distance: (0,0) to (3,4) gives 5.
float Distance(const Engine::Vector2& a, const Engine::Vector2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A room takes a patient only if it exists, has no occupant and has no water splash; this test
// picks both drop targets and the doors to open or close.
bool IsFree(const std::shared_ptr<TCuravelRoom>& room) {
    return room && !room->GetOccupant() && !room->HasWaterSplash();
}

}  // namespace

// Passes the flag to the widget manager's follow-touch-moves setting; without an application or
// widget manager it does nothing.
void TCuravelImpl::SetDragCapture(bool capture) {
    const std::shared_ptr<Engine::IApplication> application = Engine::System::GetApplication();
    if (const auto widgets = application ? application->GetWidgetManager() : nullptr)
        widgets->SetFollowTouchMoves(capture);
}

void TCuravelImpl::SendPatientToPendingRoom(const std::shared_ptr<TCuravelPatient>& patient) {
    if (patient) patient->ReturnFromAdhd();
}

void TCuravelImpl::AddPresentPatient(const std::shared_ptr<TCuravelPatient>& patient) {
    if (patient) mPatients.push_back(patient);
}

// Of the still, waiting, room-less patients under the pointer, takes the one drawn lowest, then
// marks it picked and clears every other, so at most one patient is picked and none is when
// nothing qualifies. OnMouseDown drags only a picked patient.
std::shared_ptr<TCuravelPatient> TCuravelImpl::PickHoverPatient(int x, int y) {
    std::shared_ptr<TCuravelPatient> best;
    float bestY = 0.0f;
    for (const auto& patient : mPatients) {
        if (!patient || !patient->HitTest(x, y) || patient->IsMoving() ||
            patient->GetState() != EPatientState::Waiting || patient->GetRoom())
            continue;
        const ClipPtr clip = patient->GetClip();
        // A patient without a clip counts as y 0; with patients at y 300 and 420, the one at 420
        // wins.
        const float at = clip ? clip->GetWorldPositionV().y : 0.0f;
        // The one drawn lowest is in front; the earlier on a tie.
        if (!best || at > bestY) {
            best = patient;
            bestY = at;
        }
    }
    for (const auto& patient : mPatients)
        if (patient) patient->SetPicked(patient == best);
    return best;
}

// Ends a drag without a drop: puts the clip back under its old parent, clears the drag flag and
// returns the patient home, through PlaceAt on a move and by setting the clip position otherwise.
// It does nothing once the dragged patient is gone.
void TCuravelImpl::PutBackDragged(bool onMove) {
    const std::shared_ptr<TCuravelPatient> patient = mDraggedPatient.lock();
    if (!patient) return;
    const ClipPtr clip = patient->GetClip();
    // The old parent is kept only when OnMouseDown moved the clip to the drag layer.
    if (mDragOrigin && mDragLayer && clip) mDragOrigin->AddChild(clip);
    mDragOrigin.reset();
    patient->SetDragged(false);
    if (onMove)
        patient->PlaceAt(mDragHome.x, mDragHome.y);
    else if (clip)
        clip->SetWorldPositionV(mDragHome);
    mDraggedPatient.reset();
}

// Occupied or splashed rooms and `except` are left alone. OnMouseMove calls this to open doors on
// every move beyond the drag distance.
void TCuravelImpl::SetFreeRoomDoors(bool open, const std::shared_ptr<TCuravelRoom>& except) {
    for (const auto& entry : mRooms) {
        const std::shared_ptr<TCuravelRoom>& room = entry.second;
        if (room == except || !IsFree(room)) continue;
        if (open)
            room->QueueOpenDoors(nullptr);
        else
            room->QueueCloseDoors(nullptr);
    }
}

// Two passes over the free rooms: exact hits first, then hover areas, so an exact hit on any room
// wins over a hover hit on an earlier one.
std::shared_ptr<TCuravelRoom> TCuravelImpl::FindDropRoom(int x, int y) {
    const bool tutorial = IsTutorialActive();
    const std::string step = tutorial ? mTutorial->GetActiveStepAction() : std::string();
    for (const bool hover : {false, true}) {
        for (const auto& entry : mRooms) {
            const std::shared_ptr<TCuravelRoom>& room = entry.second;
            if (!IsFree(room)) continue;
            if (tutorial) {
                const auto node = room->GetDefNode();
                // During the tutorial only the room the step names is accepted: node id A needs
                // step action "PatientToA". A room without a def node is skipped.
                if (!node || "PatientTo" + node->mId != step) continue;
            }
            if (hover ? room->HitTestHover(x, y) : room->HitTest(x, y)) return room;
        }
    }
    return nullptr;
}

// Order of precedence: badge toggle, intruder, running patient, then drag; the first match ends
// the press.
void TCuravelImpl::OnMouseDown(int x, int y, int button) {
    if (button != kLeftButton) return;
    if (ToggleBadgeAtPointer()) return;
    // A new intruder is taken only while none is held. It must be still, under the pointer and
    // have a target, and it is stopped until the release.
    if (!mPickedIntruder) {
        for (const auto& intruder : mIntruders) {
            if (!intruder || intruder->IsMoving() || !intruder->HitTest(x, y) ||
                !intruder->GetTarget())
                continue;
            mPickedIntruder = intruder;
            intruder->Stop();
            return;
        }
    }
    // A running patient is one with an Adhd node; it is held until the release decides the catch.
    if (!mPickedRunner) {
        for (const auto& patient : mPatients) {
            if (!patient || patient->IsMoving() || !patient->HitTest(x, y) ||
                !patient->GetAdhdNode())
                continue;
            mPickedRunner = patient;
            patient->SetHeld();
            return;
        }
    }
    // No second drag starts while one is alive.
    if (mDraggedPatient.lock()) return;
    for (const auto& patient : mPatients) {
        if (!patient || !patient->HitTest(x, y) || patient->GetState() != EPatientState::Waiting ||
            patient->GetRoom() || !patient->IsPicked())
            continue;
        patient->SetDragged(true);
        const ClipPtr clip = patient->GetClip();
        // Home is taken before reparenting; a patient without a clip gets a default vector.
        const Engine::Vector2 home = clip ? clip->GetWorldPositionV() : Engine::Vector2();
        if (mDragLayer && clip) {
            mDragOrigin = clip->GetParent();
            // Drawn above the scene, where it stood.
            if (mDragOrigin && mDragLayer->AddChild(clip)) clip->SetWorldPositionV(home);
        }
        mDraggedPatient = patient;
        mDragHome = home;
        // Keeps the grabbed point under the pointer: home (400,300) pressed at (390,310) gives
        // offset (10,-10), so a move to (500,200) places the patient at (510,190).
        mGrabOffset = Engine::Vector2(home.x - static_cast<float>(x), home.y - static_cast<float>(y));
        SetDragCapture(true);
        return;
    }
}

// A patient that turns Lost mid-drag is sent home through PlaceAt. Hover picking runs only while
// nothing is dragged, including straight after such a put-back.
void TCuravelImpl::OnMouseMove(int x, int y) {
    if (const std::shared_ptr<TCuravelPatient> patient = mDraggedPatient.lock()) {
        patient->PlaceAt(static_cast<float>(x) + mGrabOffset.x,
                         static_cast<float>(y) + mGrabOffset.y);
        const ClipPtr clip = patient->GetClip();
        const float d = clip ? Distance(mDragHome, clip->GetWorldPositionV()) : 0.0f;
        const EPatientState::TYPE state = patient->GetState();
        if (state == EPatientState::Waiting && d > kDragDistance)
            SetFreeRoomDoors(true, nullptr);
        else if (state == EPatientState::Lost)
            PutBackDragged(true);
    }
    if (!mDraggedPatient.lock()) PickHoverPatient(x, y);
}

void TCuravelImpl::OnMouseUp(int x, int y, int button) {
    if (button != kLeftButton) return;
    SetDragCapture(false);
    // A caught intruder is one still under the pointer with a target; a miss falls through to the
    // runner and drag checks.
    if (const std::shared_ptr<TCuravelIntruder> intruder = mPickedIntruder) {
        const bool caught = intruder->HitTest(x, y) && intruder->GetTarget();
        if (caught) QueueActionAtNode("Intruder", "", intruder, intruder->GetTarget());
        mPickedIntruder.reset();
        if (caught) return;
    }
    if (const std::shared_ptr<TCuravelPatient> runner = mPickedRunner) {
        const bool caught = runner->HitTest(x, y) && runner->GetAdhdNode();
        if (caught) QueueActionAtNode("Adhd", "", runner, runner->GetAdhdNode());
        mPickedRunner.reset();
        if (caught) return;
    }
    // When true, the drag ends with the patient sent home and every free room's doors closed.
    bool finish = true;
    if (const std::shared_ptr<TCuravelPatient> patient = mDraggedPatient.lock()) {
        const ClipPtr clip = patient->GetClip();
        const float d = clip ? Distance(mDragHome, clip->GetWorldPositionV()) : 0.0f;
        const EPatientState::TYPE state = patient->GetState();
        if (state == EPatientState::Waiting && d > kDragDistance) {
            // With no room under the pointer, the patient goes back home.
            if (const std::shared_ptr<TCuravelRoom> room = FindDropRoom(x, y)) {
                // The clip returns to the scene before the patient walks to its room.
                if (mDragOrigin && mDragLayer && clip) mDragOrigin->AddChild(clip);
                mDragOrigin.reset();
                room->SetOccupant(patient);
                patient->AssignRoom(room);
                const int number = room->GetRoomNumber();
                for (const auto& department : mDepartments)
                    if (department) department->SetRoomPatient(number, patient);
                // The dragged patient is cleared here, so the PutBackDragged below finds none and
                // leaves it walking.
                patient->MoveToPlace();
                patient->SetDragged(false);
                mDraggedPatient.reset();
                // The target room is skipped, since the patient is walking into it.
                SetFreeRoomDoors(false, room);
                if (IsTutorialActive()) {
                    mTutorial->HideAll();
                    mTutorial->NextStep(nullptr);
                }
            }
        } else if (state == EPatientState::Waiting && d <= kClickDistance) {
            // A click calls the nurse to the patient's reception slot node, or to no node without
            // a slot; the patient is then put back home.
            const std::shared_ptr<TReceptionSlot> place = patient->GetPlace();
            QueueActionAtNode("Patient", "Nurse", patient, place ? place->mNode : nullptr);
        } else if (state != EPatientState::Lost) {
            // Between a click and a drag, or another state: still held.
            finish = false;
        }
    }
    if (finish) {
        PutBackDragged(false);
        SetFreeRoomDoors(false, nullptr);
    }
    // Refreshes the hover pick from the release point, whatever happened above.
    PickHoverPatient(x, y);
}
