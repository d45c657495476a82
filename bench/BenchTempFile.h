#pragma once
// A generated document written once to a temporary file, so that every
// reader in a benchmark program reads the same bytes from disk; removed when
// the program ends.
#include <filesystem>
#include <fstream>
#include <string>

struct BenchTempFile {
    std::string path;
    size_t bytes = 0;

    BenchTempFile(const std::string& name, const std::string& contents)
        : path((std::filesystem::temp_directory_path() / name).string()), bytes(contents.size()) {
        std::ofstream(path, std::ios::binary).write(contents.data(), contents.size());
    }
    ~BenchTempFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    BenchTempFile(const BenchTempFile&) = delete;
    BenchTempFile& operator=(const BenchTempFile&) = delete;
};
