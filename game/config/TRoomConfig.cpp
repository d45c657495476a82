#include "game/config/TRoomConfig.h"

#include "game/config/ConfigText.h"

bool TRoomConfig::Load(const std::shared_ptr<Engine::sVar>& variable) {
    if (!TUpgradeConfig::Load(variable)) return false;
    mRoomIndex = -1;
    const size_t digit = mName.find_first_of("0123456789");
    if (digit == std::string::npos) return true;
    if (digit == 0) return false;
    // The length taken is the digit's position less two: "Room07" and
    // "Room123" give two digits, "SurgeryRoom5" up to nine; a shorter
    // prefix takes the rest of the name.
    const std::string digits = digit >= 2 ? mName.substr(digit, digit - 2) : mName.substr(digit);
    return ConfigText::TryInt(digits, mRoomIndex);
}
