#pragma once
// The moves tests' level: the harness session over MovesLevel.xml, its
// treatment rooms registered under their numbers and floors, patients and a
// paramedic made from its clips, nodes by name, and frames.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/characters/TCuravelParamedic.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TCuravelPet.h"
#include "game/config/TConfig.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/config/TCuravelRoomConfig.h"
#include "game/support/HarnessTest.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TDoorBase.h"
#include "game/world/TItem.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"

namespace MovesTest {

// A patient whose escort a test sets, as the errands with staff do.
class EscortedPatient : public TCuravelPatient {
public:
    void SetEscort(const std::shared_ptr<TCuravelParamedic>& escort) { mEscort = escort; }
    void SetParked(const std::shared_ptr<TCuravelRequest>& request) { mParkedRequest = request; }
};

inline int KindOf(const std::shared_ptr<TRequest>& request) {
    const auto item = request ? request->GetItem() : nullptr;
    return item ? item->GetType() : -1;
}

class MovesLevel : public GameTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        Rebuild();
    }

    void TearDown() override {
        // The session drops its chains before the user folder goes.
        game.reset();
        scene.reset();
        HarnessTest::TearDown();
    }

    // A fresh session over the level, for one row of a table.
    void Rebuild() {
        game = Build("MovesLevel.xml");
        scene = game->screen->GetScene();
    }

    // The room of record "Room%02d", registered with the session under its
    // number and floor.
    std::shared_ptr<TCuravelRoom> MakeRoom(int number) {
        auto room = game->MakeRoom(number);
        if (room) game->roomFloors[number] = room->GetFloorNumber();
        return room;
    }

    // A patient of record "Patient<config>" on "Characters.<clip>".
    template <class T = TCuravelPatient>
    std::shared_ptr<T> MakePatient(const std::string& clip, const std::string& config = "Plain") {
        const auto record = std::dynamic_pointer_cast<TCuravelPatientConfig>(
            game->config->GetCustomerConfig("Patient" + config));
        auto patient = std::make_shared<T>();
        if (!patient->Setup(patient, game, Clip("Characters." + clip), record)) return nullptr;
        game->patients.push_back(patient);
        return patient;
    }

    // Rooms start with their doors closed; the transport opens them.
    static void OpenDoors(const std::shared_ptr<TCuravelRoom>& room) {
        if (const auto door = room->FindDoor("Left")) door->SetState(0);
    }

    // Seated in the room with its doors open, as the transport leaves it.
    void Seat(const std::shared_ptr<TCuravelPatient>& patient,
              const std::shared_ptr<TCuravelRoom>& room) {
        OpenDoors(room);
        patient->AssignRoom(room);
        room->SetOccupant(patient);
        patient->EnterRoom(nullptr, nullptr);
        patient->SetState(EPatientState::InRoom);
    }

    // The level's paramedic, standing in the hall and taking tasks.
    std::shared_ptr<TCuravelParamedic> MakeParamedic() {
        auto paramedic = TCuravelParamedic::Create(game, Clip("Characters.Paramedic"));
        if (!paramedic) return nullptr;
        paramedic->PlaceAtNode(Node("Floor00Hall"));
        game->paramedics.push_back(paramedic);
        return paramedic;
    }

    std::shared_ptr<Engine::TGraphNode> Node(const std::string& name) const {
        return scene->GetGraphs().front().FindNodeByName(name);
    }

    // Gives the node another id, so look-ups by its old id miss it.
    void Rename(const std::string& name, const std::string& id) { Node(name)->mId = id; }

    std::shared_ptr<Engine::Clip> Clip(const std::string& path) const {
        return scene->FindClip("_root." + path);
    }

    // One frame of the session: the stored requests, the staff, the rooms,
    // the patients and their drop.
    void Frame(float dt) { game->Step(dt); }

    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }

    // Frames of `dt` until `done` holds, at most `limit`; whether it held.
    bool StepUntil(const std::function<bool()>& done, float dt = 0.1f, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame(dt);
        }
        return done();
    }

    std::shared_ptr<GameTest::FakeCuravel> game;
    std::shared_ptr<Engine::Scene> scene;
};

}  // namespace MovesTest
