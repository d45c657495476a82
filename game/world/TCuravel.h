#pragma once
// The level session as the medical centre's objects and characters see it:
// the game interface plus the session operations they call. An object holds
// its owner as IGame and casts it here; the cast is empty for the Clinic
// screen, which is a game but no level session. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Vector2.h"
#include "game/shell/IGame.h"

namespace Engine {
struct TGraphNode;
}

class TCharacter;
class TCuravelDoctor;
class TCuravelParamedic;
class TCuravelPatient;
class TCuravelRoom;
class TCuravelSurgeryRoom;
class TCuravelVisitor;

class TCuravel : public IGame {
public:
    // A paramedic or doctor task sets its staff member busy itself.
    using ParamedicTask = std::function<void(const std::shared_ptr<TCuravelParamedic>&)>;
    using DoctorTask = std::function<void(const std::shared_ptr<TCuravelDoctor>&)>;
    // The result of a visitor task is not used.
    using VisitorTask = std::function<bool(const std::shared_ptr<TCuravelVisitor>&)>;

    // Empty when the level has none.
    virtual std::shared_ptr<TCuravelSurgeryRoom> GetSurgeryRoom() = 0;
    // Empty out of range.
    virtual std::shared_ptr<TCuravelDoctor> GetDoctor(int index) = 0;
    // The first waypoint whose id (not name) is `id`; empty when none.
    virtual std::shared_ptr<Engine::TGraphNode> FindGraphNode(const std::string& id) = 0;
    // Sends a copy of "_library.<effect>" from the character to the point,
    // or to the other character, over `duration` seconds.
    virtual void LaunchMovableEffect(float duration, const std::shared_ptr<TCharacter>& from,
                                     const Engine::Vector2& to, const std::string& effect) = 0;
    virtual void LaunchMovableEffectOnClip(float duration, const std::shared_ptr<TCharacter>& from,
                                           const std::shared_ptr<TCharacter>& to,
                                           const std::string& effect) = 0;
    // The treatment room whose configuration has that room index; empty when
    // none.
    virtual std::shared_ptr<TCuravelRoom> FindRoom(int roomNumber) = 0;
    // The treatment rooms of that floor, in ascending room number.
    virtual std::vector<std::shared_ptr<TCuravelRoom>> GetRoomsWithIndex(int floor) = 0;
    // Set by the session to stop the nurse at her next node; she clears it.
    virtual bool GetNurseStopFlag() = 0;
    virtual void ClearNurseStopFlag() = 0;
    // Idle staff take queued tasks in the playing state, front first.
    virtual void QueueParamedicTask(ParamedicTask task) = 0;
    virtual void QueueDoctorTask(DoctorTask task) = 0;
    // Runs the task at once with an idle visitor, set busy first; false, with
    // nothing run, when no visitor is idle or the task is empty.
    virtual bool OfferVisitorTask(VisitorTask task) = 0;
    // The level's "Flowers" request points and a point effect at (x, y).
    virtual void AwardFlowersPoints(int count, float x, float y) = 0;
    virtual void OnPatientHealed(const std::shared_ptr<TCuravelPatient>& patient) = 0;
    // A patient was lost: one more lost, one heart less for the centre.
    virtual void OnPatientMoved(const std::shared_ptr<TCuravelPatient>& patient) = 0;
    // Tells the nurse and every paramedic whether the air conditioner works.
    virtual void NotifyAirConditioner(bool working) = 0;

protected:
    // The offer every session makes: the visitors in an order shuffled by
    // the program's 15-bit generator (Fisher-Yates), the first one neither
    // walking nor busy set busy and given the task.
    static bool OfferToIdleVisitor(std::vector<std::shared_ptr<TCuravelVisitor>> visitors,
                                   const VisitorTask& task);
};
