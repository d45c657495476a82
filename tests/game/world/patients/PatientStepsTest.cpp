// The patient's place, room and surgery-room steps: each does its work when
// it can and runs its continuation once.
#include <gtest/gtest.h>

#include <string>

#include "game/characters/TCuravelParamedic.h"
#include "game/world/TCuravelSurgeryRoom.h"
#include "scene/TGraph.h"
#include "scene/TGraphNode.h"
#include "tests/game/world/patients/PatientTestSupport.h"

namespace PatientTest {
namespace {

class PatientStepsTest : public PatientLevel {
protected:
    // The paramedic is built from a clip under _root.Characters and added to the session only if
    // it was created.
    std::shared_ptr<TCuravelParamedic> MakeParamedic(const std::string& clip = "Paramedic") {
        auto paramedic = TCuravelParamedic::Create(game, scene->FindClip("_root.Characters." + clip));
        if (paramedic) game->paramedics.push_back(paramedic);
        return paramedic;
    }
    std::shared_ptr<TCuravelSurgeryRoom> MakeSurgeryRoom() {
        // The room is stored in the session, so patient steps can find it there.
        game->surgeryRoom =
            TCuravelSurgeryRoom::Create(game, scene->FindClip("_root.Surgery.SurgeryRoom"));
        return game->surgeryRoom;
    }
    static bool Logged(const WorldTest::ConsoleScope& console, const std::string& text) {
        // A substring match, so a line passes when it contains the text anywhere.
        for (const auto& line : console.capture->lines)
            if (line.second.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PatientStepsTest, DoorStepsGoOnOnlyOnceTheDoorsAreThere) {
    const auto open = MakeRoom(1);    // no door: open
    const auto closed = MakeRoom(2);  // its door starts closed
    ASSERT_TRUE(open->AreDoorsOpen());
    ASSERT_FALSE(closed->AreDoorsOpen());
    const auto patient = MakePatient();
    int runs = 0;
    const auto count = [&runs] { ++runs; };
    {
        WorldTest::ConsoleScope console;
        // With no room, the continuation runs at once.
        patient->OpenRoomDoors(count);  // without a room
        EXPECT_EQ(runs, 1);
        patient->AssignRoom(open);
        // An open room runs the continuation at once and logs that the doors are open, without
        // starting to open them.
        patient->OpenRoomDoors(count);
        EXPECT_EQ(runs, 2);
        EXPECT_TRUE(Logged(console, "Room doors are open."));
        EXPECT_FALSE(Logged(console, "Openning doors."));
    }
    WorldTest::ConsoleScope console;
    patient->AssignRoom(closed);
    // A closed door defers the continuation and logs the opening.
    patient->OpenRoomDoors(count);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(Logged(console, "Openning doors."));
    // Steps up to 10 s, stopping as soon as the continuation has run.
    for (int i = 0; i < 100 && runs == 2; ++i) game->Step(0.1f);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(closed->AreDoorsOpen());
    patient->CloseRoomDoors(count);
    for (int i = 0; i < 100 && runs == 3; ++i) game->Step(0.1f);
    EXPECT_EQ(runs, 4);
    EXPECT_TRUE(closed->AreDoorsClosed());
    // Two more seconds bring no extra run: each continuation fires only once.
    game->Run(20, 0.1f);
    EXPECT_EQ(runs, 4);

    // The surgery room without doors is open: no line, at once.
    MakeSurgeryRoom();
    WorldTest::ConsoleScope quiet;
    patient->OpenSurgeryRoom(count);
    patient->CloseSurgeryRoom(count);
    // Both surgery-room steps run at once, taking the count from 4 to 6.
    EXPECT_EQ(runs, 6);
    EXPECT_FALSE(Logged(quiet, "surgery room"));
}

TEST_F(PatientStepsTest, AssigningARoomMovesTheShownRequest) {
    const auto first = MakeRoom(1);
    const auto second = MakeRoom(2);
    const auto patient = MakePatient();
    patient->MakeRequest(Medicine, -1.0f);
    patient->AssignRoom(first);
    // One step shows the request in the first room.
    game->Step(0.1f);
    const auto request = patient->GetRequest();
    ASSERT_TRUE(request->IsShown());
    EXPECT_EQ(first->GetCurrentRequest(), request);

    patient->AssignRoom(second);
    EXPECT_EQ(patient->GetRoom(), second);
    EXPECT_FALSE(first->GetCurrentRequest());
    // Reassigning moves the shown request to the new room and clears the old one.
    EXPECT_EQ(second->GetCurrentRequest(), request);
    // Assigning starts no walk.
    EXPECT_FALSE(patient->IsMoving());
}

TEST_F(PatientStepsTest, ReleasingStaffFreesThemAndOnlyTheEscortIsForgotten) {
    const auto escort = MakeParamedic("Paramedic");
    const auto other = MakeParamedic("Paramedic2");
    ASSERT_TRUE(escort && other);
    const auto patient = MakePatient();
    patient->SetEscort(escort);
    for (const auto& paramedic : {escort, other}) {
        paramedic->SetBusy(true);
        paramedic->SetPatient(patient);
        paramedic->SetCarrying(true);
    }
    int runs = 0;
    // Releasing someone who is not the escort clears their busy, patient and carrying flags but
    // keeps the escort.
    patient->ReleaseCharacter(other, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(other->IsBusy());
    EXPECT_FALSE(other->GetPatient());
    EXPECT_FALSE(other->IsCarrying());
    EXPECT_EQ(patient->GetEscort(), escort);
    EXPECT_TRUE(escort->IsBusy());

    // Releasing the escort also clears the patient's escort.
    patient->ReleaseCharacter(escort, [&runs] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(patient->GetEscort());
    EXPECT_FALSE(escort->IsBusy());
    EXPECT_FALSE(escort->GetPatient());
}

TEST_F(PatientStepsTest, RecallingWithoutANodeStillGoesOn) {
    const auto paramedic = MakeParamedic();
    const auto patient = MakePatient();
    const auto& graph = scene->GetGraphs().front();
    paramedic->PlaceAtNode(graph.FindNodeByName("Floor01Room01"));
    WorldTest::ConsoleScope console;
    int runs = 0;
    // A null node still runs the continuation, with exactly one warning.
    patient->RecallCharacter(paramedic, nullptr, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(console.Warnings(), 1);
    // A walk that cannot start goes on too.
    patient->RecallCharacter(paramedic, graph.FindNodeByName("Floor00Unreachable"),
                             [&runs] { ++runs; });
    // A node the walk cannot reach also lets the chain go on.
    EXPECT_EQ(runs, 2);
}

TEST_F(PatientStepsTest, RequestStepsFinishOnlyTheirKind) {
    const auto patient = MakePatient();
    int runs = 0;
    // With no request current, both finish steps still run their continuations.
    patient->FinishRequestOfKind(Medicine, [&runs] { ++runs; });  // no request
    patient->FinishRequest([&runs] { ++runs; });
    EXPECT_EQ(runs, 2);
    patient->MakeRequest(Medicine, -1.0f);
    const auto request = patient->GetRequest();
    patient->FinishRequestOfKind(Visitor, [&runs] { ++runs; });
    // A different kind runs the continuation but leaves the request open.
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(request->IsClosed());
    patient->FinishRequestOfKind(Medicine, [&runs] { ++runs; });
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(request->GetState(), ERequestState::Finished);

    // A visit's countdown and its bar.
    const auto room = MakeRoom(1);
    patient->AssignRoom(room);
    patient->MakeRequest(Visitor, 0.0f);
    // Starting the visit sets the active time to 12 s, shows the room's progress bar and continues
    // at once.
    patient->StartVisit(12.0f, [&runs] { ++runs; });
    EXPECT_EQ(runs, 5);
    EXPECT_FLOAT_EQ(patient->GetRequest()->GetActiveTime(), 12.0f);
    EXPECT_TRUE(room->IsProgressBarShown());
}

TEST_F(PatientStepsTest, PlacesRoomsAndTheSurgeryRoomComeAndGo) {
    const auto reception = TReception::Create(0, game);
    const auto room = MakeRoom(1);
    const auto surgery = MakeSurgeryRoom();
    const auto paramedic = MakeParamedic();
    const auto patient = MakePatient();
    const auto place = reception->TakeFreeSlot(patient);
    patient->SetPlace(place);
    // Taking a place puts the patient at that slot's wait node.
    EXPECT_EQ(patient->GetNode(), place->mWaitNode);

    // The paramedic takes the patient into the wheelchair.
    int runs = 0;
    patient->PickUp(paramedic, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(paramedic->IsCarrying());
    EXPECT_EQ(patient->GetAction(), EAction::Wheelchair);
    // Picking up empties the slot's occupant and the patient's place.
    EXPECT_TRUE(place->mOccupant.expired());
    EXPECT_FALSE(patient->GetPlace());

    // Into the surgery room and out again: the bar follows and comes home.
    const auto bar = patient->GetPatience()->GetClip();
    const ClipPtr home = bar->GetParent();
    const Engine::Vector2 barAt = bar->GetPositionV();
    patient->EnterSurgeryRoom(paramedic, [&runs] { ++runs; });
    EXPECT_EQ(surgery->GetOccupant(), patient);
    EXPECT_FALSE(paramedic->IsCarrying());
    ASSERT_TRUE(surgery->GetHealthClip());
    // In the surgery room the patience bar is reparented under the room's health clip, at the same
    // world x.
    EXPECT_EQ(bar->GetParent(), surgery->GetHealthClip());
    EXPECT_FLOAT_EQ(bar->GetWorldPositionV().x, surgery->GetHealthClip()->GetWorldPositionV().x);
    patient->LeaveSurgeryRoom(paramedic, [&runs] { ++runs; });
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(surgery->GetOccupant());
    // Leaving brings the bar back under its old parent at its old local position, and the
    // paramedic carries the patient again.
    EXPECT_EQ(bar->GetParent(), home);
    EXPECT_FLOAT_EQ(bar->GetPositionV().x, barAt.x);
    EXPECT_FLOAT_EQ(bar->GetPositionV().y, barAt.y);
    EXPECT_TRUE(paramedic->IsCarrying());
    EXPECT_EQ(paramedic->GetPatient(), patient);

    // A doctor's or visitor's clip moves under a layer where it stands.
    const ClipPtr layer = scene->FindClip("_root.Rooms.Room01.Visitor");
    const ClipPtr clip = paramedic->GetClip();
    const Engine::Vector2 at = clip->GetWorldPositionV();
    patient->MoveVisitorClip(paramedic, layer, [&runs] { ++runs; });
    // Reparenting keeps the clip's world position.
    EXPECT_EQ(clip->GetParent(), layer);
    EXPECT_FLOAT_EQ(clip->GetWorldPositionV().x, at.x);
    EXPECT_EQ(runs, 4);

    // Seated, then leaving its place: the room is freed and the request
    // dropped; vacating forgets the room.
    Seat(patient, room);
    patient->MakeRequest(Medicine, -1.0f);
    const auto request = patient->GetRequest();
    // Leaving the place cancels the current request and frees the room's occupant, but the patient
    // keeps the room.
    patient->LeavePlace();
    EXPECT_TRUE(patient->HasLeftPlace());
    EXPECT_FALSE(room->GetOccupant());
    EXPECT_EQ(request->GetState(), ERequestState::Cancelled);
    EXPECT_FALSE(patient->GetRequest());
    EXPECT_EQ(patient->GetRoom(), room);
    EXPECT_EQ(room->GetPendingRequestCount(), 1u);
    // Only vacating forgets the room; the third argument is the patient itself.
    patient->VacateRoom(paramedic, [&runs] { ++runs; }, patient);
    EXPECT_EQ(runs, 5);
    EXPECT_FALSE(patient->GetRoom());
}

TEST_F(PatientStepsTest, LeavingTheRoomSeatsThePatientInTheWheelchair) {
    const auto room = MakeRoom(1);
    const auto paramedic = MakeParamedic();
    const auto patient = MakePatient();
    Seat(patient, room);
    const auto bar = patient->GetPatience();
    const ClipPtr home = bar->GetClip()->GetParent();
    const Engine::Vector2 barAt = bar->GetClip()->GetPositionV();
    // The bar is moved to the room's health part first, so LeaveRoom has to bring it home.
    bar->AttachTo(room->GetHealthPart());
    int runs = 0;
    patient->LeaveRoom(paramedic, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(bar->GetClip()->GetParent(), home);
    EXPECT_FLOAT_EQ(bar->GetClip()->GetPositionV().x, barAt.x);
    EXPECT_TRUE(paramedic->IsCarrying());
    EXPECT_EQ(patient->GetAction(), EAction::Wheelchair);
}

TEST_F(PatientStepsTest, TearingDownInTheMiddleOfChainsFreesThePatient) {
    auto room = MakeRoom(2);  // its door starts closed
    auto paramedic = MakeParamedic();
    const auto& graph = scene->GetGraphs().front();
    paramedic->PlaceAtNode(graph.FindNodeByName("Floor01Room01"));
    std::weak_ptr<TCuravelPatient> weak;
    {
        const ProbePtr patient = MakePatient();
        weak = patient;
        patient->AssignRoom(room);
        // Chains hold the patient: a delay, a drop, a staff walk, the room's
        // door queue, and a Laundry request's handler.
        const auto hold = [patient] { patient->GetState(); };
        // Each continuation captures the patient by value, so every chain below keeps it alive.
        patient->Wait(10.0f, hold);
        patient->SetDragged(true);
        patient->RunWhenDropped(hold);
        patient->MoveCharacterTo(paramedic, graph.FindNodeByName("Floor01Room02"), hold);
        patient->OpenRoomDoors(hold);
        patient->MakeRequest(Laundry, -1.0f);
        patient->WaitForLaundry(hold);
    }
    // One step starts the paramedic's walk, so a chain is really in progress.
    game->Step(0.05f);
    ASSERT_TRUE(paramedic->IsMoving());
    // The patient outlived its scope, held only by the chains.
    ASSERT_FALSE(weak.expired());
    room.reset();
    paramedic.reset();
    game.reset();
    session_.reset();
    // Once the room, the paramedic, the session objects and the game are released, nothing holds
    // the patient any more.
    EXPECT_TRUE(weak.expired());
}

TEST(PatientNodeNames, APrefixKeepsTheNodesItBegins) {
    struct Row {
        const char* name;
        const char* prefix;
        bool lacks;
    };
    // "Floor0" is shorter than the prefix and so lacks it; an empty prefix matches any name.
    const Row rows[] = {{"Floor01Room01", "Floor01", false}, {"Floor02Room01", "Floor01", true},
                        {"Floor0", "Floor01", true},         {"Anything", "", false}};
    for (const Row& row : rows) {
        auto node = std::make_shared<Engine::TGraphNode>();
        node->mName = row.name;
        EXPECT_EQ(TCuravelPatient::NodeNameLacksPrefix(node, row.prefix), row.lacks) << row.name;
    }
    // A null node counts as lacking every prefix.
    EXPECT_TRUE(TCuravelPatient::NodeNameLacksPrefix(nullptr, "Floor"));
}

}  // namespace
}  // namespace PatientTest
