// The harness session's rooms and staff in the play update.
#include "game/characters/TCuravelDoctor.h"
#include "game/characters/TCuravelVisitor.h"
#include "game/support/FakeCuravel.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TCuravelSurgeryRoom.h"

namespace GameTest {

void FakeCuravel::UpdateStaff(float dt) {
    for (const auto& doctor : doctors)
        if (doctor) doctor->Update(dt);
    for (const auto& visitor : visitors)
        if (visitor) visitor->Update(dt);
}

void FakeCuravel::UpdateRooms(float dt) {
    if (surgeryRoom) surgeryRoom->Update(dt);
    for (const auto& room : rooms)
        if (room.second) room.second->Update(dt);
}

}  // namespace GameTest
