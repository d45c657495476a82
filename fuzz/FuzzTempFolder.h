#pragma once
// A private folder for the run of one fuzz program, made on first use and
// removed with everything in it when the program exits. It lies in shared
// memory when the system has it: saves sync every file they write, which on
// a disk would cost more than the run itself.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace FuzzSupport {

// The same folder for every call of the program; `prefix` names it.
inline const std::filesystem::path& FuzzTempFolder(const std::string& prefix) {
    static const std::filesystem::path folder = [&prefix] {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        const std::filesystem::path path = base / (prefix + std::to_string(std::random_device()()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzTempFolder(std::string()), ignored);
        });
        return path;
    }();
    return folder;
}

}  // namespace FuzzSupport
