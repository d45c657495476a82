/*
 * Every function here returns an empty result: no reception and no health bar, -1 for any
 * patient's room, and releasing patients changes nothing.
 */
#include "game/session/SessionPatients.h"

namespace SessionPatients {

std::shared_ptr<TReception> CreateReception(int, const std::shared_ptr<IGame>&) {
    return nullptr;
}

std::shared_ptr<TPatience> CreateHealth(const std::shared_ptr<Engine::Clip>&,
                                        const std::shared_ptr<IGame>&) {
    return nullptr;
}

int GetRoomNumber(const std::shared_ptr<TCuravelPatient>&) {
    return -1;
}

void ReleasePatients(const std::vector<std::shared_ptr<TCuravelPatient>>&) {}

}  // namespace SessionPatients
