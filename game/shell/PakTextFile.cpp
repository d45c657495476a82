/*
 * Reads a pak file into a string in 4 KB pieces, bounded by the size taken from seeking to its
 * end.
 */
#include "game/shell/PakTextFile.h"

#include <cstdio>

#include "foundation/PakFunctions.h"

bool ReadPakTextFile(const char* path, std::string& out) {
    out.clear();
    Engine::PakFileHandle* file = Engine::PakFOpen(path, "r");
    if (!file) return false;
    Engine::PakFSeek(file, 0, SEEK_END);
    const int size = Engine::PakFTell(file);
    Engine::PakFSeek(file, 0, SEEK_SET);
    if (size < 0) {
        Engine::PakFClose(file);
        return false;
    }
    char piece[4096];
    for (size_t left = static_cast<size_t>(size); left > 0;) {
        const size_t wanted = left < sizeof piece ? left : sizeof piece;
        const size_t read = Engine::PakFRead(piece, 1, wanted, file);
        out.append(piece, read);
        // A short read ends the loop, so the bytes actually read are kept and the call still
        // returns true.
        if (read < wanted) break;
        left -= read;
    }
    Engine::PakFClose(file);
    return true;
}
