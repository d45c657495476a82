/*
 * Creates the doctor through CuravelStaff's shared creation step, with SetupDoctor as the set-up.
 * It works out an operation's length from the surgery room's upgrade configuration.
 */
#include "game/characters/TCuravelDoctor.h"

#include "game/characters/TCuravelStaff.h"
#include "game/config/TRoomConfig.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelSurgeryRoom.h"

std::shared_ptr<TCuravelDoctor> TCuravelDoctor::Create(const std::shared_ptr<IGame>& owner,
                                                       const ClipPtr& clip) {
    return CuravelStaff::Create<TCuravelDoctor, &TCuravelDoctor::SetupDoctor>(owner, clip);
}

bool TCuravelDoctor::SetupDoctor(const std::weak_ptr<TCharacter>& self,
                                 const std::weak_ptr<IGame>& owner, const ClipPtr& clip) {
    return CuravelStaff::Setup(*this, self, owner, clip, "Doctor");
}

float TCuravelDoctor::GetSurgeryTime() const {
    constexpr float kBaseTime = 8.0f;
    // Each link in the chain from session to room to config may be empty; any gap leaves the
    // factor at 1, which gives 8 s.
    const auto session = std::dynamic_pointer_cast<TCuravel>(GetOwner());
    const auto room = session ? session->GetSurgeryRoom() : nullptr;
    const auto config = room ? room->GetConfig() : nullptr;
    float factor = 1.0f;
    // A value of 0.5, for example, makes the operation last 4 s.
    if (config) config->TryFirstValueOfCurrentLevel(factor);
    return kBaseTime * factor;
}
