#pragma once
// A private folder under the system's temporary folder for the run of one
// fuzz program, made on first use and removed with everything in it when
// the program exits.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace FuzzSupport {

// The same folder for every call of the program; `prefix` names it.
inline const std::filesystem::path& FuzzTempFolder(const std::string& prefix) {
    static const std::filesystem::path folder = [&prefix] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           (prefix + std::to_string(std::random_device()()));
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
