// The harness session's intruders and pets in the play update.
#include "game/characters/TCuravelIntruder.h"
#include "game/characters/TCuravelPet.h"
#include "game/support/FakeCuravel.h"

namespace GameTest {

void FakeCuravel::UpdateWanderers(float dt) {
    for (const auto& intruder : intruders)
        if (intruder) intruder->Update(dt);
    for (const auto& pet : pets)
        if (pet) pet->Update(dt);
}

}  // namespace GameTest
