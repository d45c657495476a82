// Reads bytes as "game.ini" and looks the name up among the game modules. The
// name never holds a line end or trailing blanks.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/PakInterface.h"
#include "fuzz/FuzzMemoryFile.h"
#include "game/shell/CaraduneModule.h"
#include "game/shell/GameIni.h"
#include "game/shell/GameModules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The pak layer answers only while an interface exists.
    static Engine::PakInterface paks;
    if (!kCaraduneModuleLinked) std::abort();
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    std::string name;
    if (!ReadGameIni(name, path)) std::abort();
    if (name.find_first_of("\r\n") != std::string::npos) std::abort();
    if (!name.empty() && (name.back() == ' ' || name.back() == '\t')) std::abort();
    if (FindGameModule(name) && name != "Caradune") std::abort();
    return 0;
}
