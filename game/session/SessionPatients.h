#pragma once
// What the session makes and releases of the patients' side of the medical
// centre: the receptions, the endless-mode health bar, and the patients'
// pending calls at teardown.
#include <memory>
#include <vector>

namespace Engine {
class Clip;
}

class IGame;
class TCuravelPatient;
class TPatience;
class TReception;

namespace SessionPatients {

// Empty when the reception of that index cannot be built.
std::shared_ptr<TReception> CreateReception(int index, const std::shared_ptr<IGame>& game);
std::shared_ptr<TPatience> CreateHealth(const std::shared_ptr<Engine::Clip>& clip,
                                        const std::shared_ptr<IGame>& game);
// The number of the patient's room; -1 without a patient or room.
int GetRoomNumber(const std::shared_ptr<TCuravelPatient>& patient);
// Empties every patient's continuation slots and detaches it from its walk.
void ReleasePatients(const std::vector<std::shared_ptr<TCuravelPatient>>& patients);

}  // namespace SessionPatients
