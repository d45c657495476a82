/*
 * Collects named files in memory and serialises them into one pak archive. The archive is a
 * header, then a directory of entries ended by a flag byte, then each file's data in the same
 * order. The whole buffer is scrambled at once. WriteTo builds the archive and writes it in one
 * call.
 */
#include "foundation/PakWriter.h"

#include <cstdio>

#include "foundation/OSFunctions.h"
#include "foundation/PakFormat.h"

namespace Engine {

namespace {
void PutLittleEndian(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
}  // namespace

bool PakWriter::AddFile(const std::string& name, std::vector<uint8_t> data, uint64_t fileTime) {
    if (name.size() > 255 || data.size() > UINT32_MAX) return false;
    mFiles.push_back({name, std::move(data), fileTime});
    return true;
}

bool PakWriter::AddFile(const std::string& name, const std::string& data, uint64_t fileTime) {
    return AddFile(name, std::vector<uint8_t>(data.begin(), data.end()), fileTime);
}

std::vector<uint8_t> PakWriter::Build() const {
    // The 9 is eight header bytes plus the end flag. Each entry adds a flag byte, a length byte,
    // its name, 4 size bytes and 8 time bytes, which gives 14 plus the name.
    size_t total = 9;
    for (const File& file : mFiles) total += 14 + file.mName.size() + file.mData.size();
    std::vector<uint8_t> out;
    out.reserve(total);
    PutLittleEndian(out, kPakMagic, 4);
    PutLittleEndian(out, kPakVersion, 4);
    for (const File& file : mFiles) {
        out.push_back(0);
        // The 255-byte limit in AddFile is what lets the name length fit in this single byte.
        out.push_back(static_cast<uint8_t>(file.mName.size()));
        out.insert(out.end(), file.mName.begin(), file.mName.end());
        PutLittleEndian(out, file.mData.size(), 4);
        PutLittleEndian(out, file.mFileTime, 8);
    }
    out.push_back(kPakFlagEndOfDirectory);
    for (const File& file : mFiles) out.insert(out.end(), file.mData.begin(), file.mData.end());
    ScramblePakBytes(out.data(), out.size());
    return out;
}

bool PakWriter::WriteTo(const std::string& path) const {
    const std::vector<uint8_t> bytes = Build();
    FILE* file = OpenFileNarrow(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even when writing fell short, and either failure gives false.
    return std::fclose(file) == 0 && written;
}

}  // namespace Engine
