#pragma once
// The music library's file, read through the pak-aware file layer so that
// music may lie in the game's archive. A path that does not open is tried
// with ".ogg", then ".mp3".
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/audio/Audiere.h"

namespace Engine {

struct PakFileHandle;

class TAudiereFile final : public audiere::File {
public:
    // Count 0: the opener takes the first reference.
    explicit TAudiereFile(const std::string& path);

    void ref() override;
    // Deletes the file when the count drops from 1.
    void unref() override;
    int read(void* buffer, int size) override;
    bool seek(int position, audiere::SeekMode mode) override;
    int tell() override;

    bool IsOpen() const { return mHandle != nullptr; }

private:
    ~TAudiereFile();

    // Atomic: the audio thread's decoder and the main thread share the file.
    std::atomic<int32_t> mReferences{0};
    PakFileHandle* mHandle = nullptr;
};

}  // namespace Engine
