#pragma once
// One memory-backed file per fuzz process, refilled with each input: the
// readers that only take a path open it by name, and nothing is written to
// disk for each run.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace FuzzSupport {

struct MemoryFileState {
    int fd = -1;
    std::string path;    // "/proc/self/fd/N"
    std::string folder;  // holds the named links, removed at exit
};

inline MemoryFileState& MemoryFileStorage() {
    static MemoryFileState state;
    return state;
}

inline void RemoveLinkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(MemoryFileStorage().folder, ignored);
}

// Replaces the file's contents with the bytes and returns its path. The
// process stops when no memory file can be made: every run would be void.
inline const std::string& WriteMemoryFile(const uint8_t* data, size_t size) {
    MemoryFileState& state = MemoryFileStorage();
    if (state.fd < 0) {
        state.fd = memfd_create("fuzz-input", 0);
        if (state.fd < 0) std::abort();
        state.path = "/proc/self/fd/" + std::to_string(state.fd);
    }
    if (ftruncate(state.fd, 0) != 0) std::abort();
    size_t written = 0;
    while (written < size) {
        const ssize_t count =
            pwrite(state.fd, data + written, size - written, static_cast<off_t>(written));
        if (count <= 0) std::abort();
        written += static_cast<size_t>(count);
    }
    return state.path;
}

// A path named `name` (say "input.gif", for readers that go by the
// extension) that opens the memory file; made once per name.
inline std::string MemoryFileNamed(const std::string& name) {
    MemoryFileState& state = MemoryFileStorage();
    if (state.fd < 0) WriteMemoryFile(nullptr, 0);
    if (state.folder.empty()) {
        state.folder =
            (std::filesystem::temp_directory_path() / ("fuzz-" + std::to_string(getpid())))
                .string();
        std::filesystem::create_directories(state.folder);
        std::atexit(RemoveLinkFolder);
    }
    const std::filesystem::path link = std::filesystem::path(state.folder) / name;
    std::error_code error;
    if (!std::filesystem::is_symlink(link, error)) {
        const std::string target =
            "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(state.fd);
        std::filesystem::create_symlink(target, link, error);
        if (error) std::abort();
    }
    return link.string();
}

}  // namespace FuzzSupport
