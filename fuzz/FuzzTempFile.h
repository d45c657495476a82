#pragma once
// One temporary file per fuzz process, rewritten with each input (the pak
// and XML readers read files, not memory) and removed at exit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace FuzzSupport {

inline std::string& TempPathStorage() {
    static std::string path;
    return path;
}

inline void RemoveTemp() {
    std::error_code ignored;
    std::filesystem::remove(TempPathStorage(), ignored);
}

// Writes the bytes to the process's temporary file and returns its path.
inline const std::string& WriteTemp(const char* tag, const uint8_t* data, size_t size) {
    std::string& path = TempPathStorage();
    if (path.empty()) {
        std::random_device seed;
        path = (std::filesystem::temp_directory_path() /
                (std::string("fuzz-") + tag + "-" + std::to_string(seed()) + ".bin"))
                   .string();
        std::atexit(RemoveTemp);
    }
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

}  // namespace FuzzSupport
