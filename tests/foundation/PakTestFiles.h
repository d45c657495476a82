#pragma once
// A private temporary folder for file-system tests, removed afterwards.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace PakTest {

using TempFolder = ::TestSupport::TempFolder;

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace PakTest
