#pragma once
// Builds scrambled pak archives (for the archive tool and the tests; the
// system itself only reads them).
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class PakWriter {
public:
    // Names are stored as given; the reader finds them when they use "\"
    // separators. False for a name over 255 bytes or data over 4 GB.
    bool AddFile(const std::string& name, std::vector<uint8_t> data, uint64_t fileTime = 0);
    bool AddFile(const std::string& name, const std::string& data, uint64_t fileTime = 0);

    // The whole archive, scrambled.
    std::vector<uint8_t> Build() const;
    // Writes the archive to `path`; false when it cannot be written whole.
    bool WriteTo(const std::string& path) const;

private:
    struct File {
        std::string mName;
        std::vector<uint8_t> mData;
        uint64_t mFileTime;
    };
    std::vector<File> mFiles;
};

}  // namespace Engine
