#pragma once
// A private temporary folder for tests that touch the file system, removed
// with everything in it when the test ends.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace TestSupport {

class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        std::mt19937_64 random(seed());
        do {
            mPath = std::filesystem::temp_directory_path() /
                    ("engine-test-" + std::to_string(random() % 1000000000ull));
        } while (!std::filesystem::create_directory(mPath));
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // The absolute path of `name` inside the folder, as narrow text.
    std::string File(const std::string& name) const { return (mPath / name).string(); }

    // Writes `bytes` to `name` (folders included) and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = mPath / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        return Write(name, std::string(bytes.begin(), bytes.end()));
    }
    std::filesystem::path Touch(const std::string& name, const std::string& content = "") const {
        return Write(name, content);
    }

private:
    std::filesystem::path mPath;
};

}  // namespace TestSupport
