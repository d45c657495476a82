#pragma once
// Writes a generated file whole; false when it cannot be written.
#include <filesystem>
#include <fstream>
#include <string>

namespace DataGen {

inline bool WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace DataGen
