/*
 * Reads the game.ini file whole through the pak layer and reduces it to its trimmed first line.
 */
#include "game/shell/GameIni.h"

#include "foundation/PakFunctions.h"
#include "foundation/Strings.h"
#include "game/shell/PakTextFile.h"

bool ReadGameIni(std::string& out, const std::string& path) {
    // Cleared first, so every false return leaves it empty.
    out.clear();
    if (!Engine::PakFileExists(path.c_str())) return false;
    std::string text;
    if (!ReadPakTextFile(path.c_str(), text)) return false;
    const size_t lineEnd = text.find_first_of("\r\n");
    if (lineEnd != std::string::npos) text.resize(lineEnd);
    out = Engine::TrimRight(text, " \t\r\n");
    return true;
}
