// The harness session's rooms and staff in the play update.
#include <cstdio>

#include "game/characters/TCuravelDoctor.h"
#include "game/characters/TCuravelVisitor.h"
#include "game/config/TConfig.h"
#include "game/config/TCuravelRoomConfig.h"
#include "game/support/FakeCuravel.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TCuravelSurgeryRoom.h"

namespace GameTest {

void FakeCuravel::UpdateStaff(float dt) {
    for (const auto& visitor : visitors)
        if (visitor) visitor->Update(dt);
}

// The surgery room comes first, then the treatment rooms in ascending room number, since std::map
// orders its keys.
void FakeCuravel::UpdateRooms(float dt) {
    if (surgeryRoom) surgeryRoom->Update(dt);
    for (const auto& room : rooms)
        if (room.second) room.second->Update(dt);
}

std::shared_ptr<TCuravelRoom> FakeCuravel::MakeRoom(int number) {
    char name[16];
    // For example, number 3 gives "Room03" and 12 gives "Room12".
    std::snprintf(name, sizeof(name), "Room%02d", number);
    const auto record =
        config ? std::dynamic_pointer_cast<TCuravelRoomConfig>(config->GetRoomConfig(name))
               : nullptr;
    // With no store, no record of that name, or a record that is not a TCuravelRoomConfig, the
    // result is empty and nothing is registered.
    if (!record) return nullptr;
    auto room = TCuravelRoom::Create(mSelf.lock(), record);
    // An existing room with the same number is replaced. No floor is set here, so
    // GetRoomsWithIndex only finds the room once a test fills roomFloors.
    rooms[number] = room;
    return room;
}

}  // namespace GameTest
