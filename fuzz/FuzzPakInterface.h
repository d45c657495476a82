/*
 * Serves in-memory byte strings as read-only pak files for as long as the object lives. The
 * constructor installs it as `Engine::ActivePakInterface` and the destructor puts back the
 * previous one, so instances must end in reverse order of creation. `AddFile` stores bytes under a
 * normalized key, and `Find` normalizes names the same way for `FOpen` and `FileExists`. Each open
 * yields a `Handle` that holds a pointer into `mFiles` plus a read position. The read calls
 * advance that position, and `FSeek` clamps it.
 */
#pragma once
// A pak interface that serves a few files from memory under fixed names and
// refuses every other name, so that what a fuzz input opens (includes,
// merges and their cycles) stays inside the input. Active while it lives.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "foundation/PakInterfaceBase.h"
#include "foundation/PakPath.h"

namespace FuzzSupport {

class FuzzPakInterface : public Engine::PakInterfaceBase {
public:
    // The previous interface is saved for the destructor; copying is deleted because two
    // destructors would each restore it.
    FuzzPakInterface() : mPrevious(Engine::ActivePakInterface) {
        Engine::ActivePakInterface = this;
    }
    ~FuzzPakInterface() override { Engine::ActivePakInterface = mPrevious; }
    FuzzPakInterface(const FuzzPakInterface&) = delete;
    FuzzPakInterface& operator=(const FuzzPakInterface&) = delete;

    // Names are matched as the pak layer matches them ("\" or "/", any case).
    void AddFile(const std::string& name, std::string bytes) {
        char key[Engine::kPakPathBufferSize];
        // A name that `NormalizePakPath` rejects is dropped without notice, and adding an existing
        // name replaces its bytes.
        if (Engine::NormalizePakPath(name.c_str(), key)) mFiles[key] = std::move(bytes);
    }

    Engine::PakFileHandle* FOpen(const char* name, const char* mode) override {
        const std::string* data = Find(name);
        // Unknown names and any mode not beginning with 'r' both yield null.
        if (!data || !mode || mode[0] != 'r') return nullptr;
        return new Handle(data);
    }
    int FClose(Engine::PakFileHandle* handle) override {
        delete static_cast<Handle*>(handle);
        return 0;
    }
    int FSeek(Engine::PakFileHandle* handle, int offset, int origin) override {
        if (!handle) return -1;
        const long size = static_cast<long>(Data(handle).size());
        long position = handle->mPosition;
        if (origin == SEEK_SET) position = offset;
        if (origin == SEEK_CUR) position += offset;
        if (origin == SEEK_END) position = size - offset;
        // Clamped to [0, size], so `FRead`'s `size - position` cannot wrap. For example, size 10,
        // position 3 and `SEEK_CUR` with +15 gives 18, stored as 10.
        handle->mPosition = static_cast<int>(position < 0 ? 0 : position > size ? size : position);
        return 0;
    }
    int FTell(Engine::PakFileHandle* handle) override { return handle ? handle->mPosition : -1; }
    size_t FRead(void* buffer, size_t size, size_t count, Engine::PakFileHandle* handle) override {
        if (!handle || !buffer || size == 0) return 0;
        const std::string& data = Data(handle);
        const size_t left = data.size() - static_cast<size_t>(handle->mPosition);
        // Only whole items are copied. With 10 bytes left, size 4 and count 5, two items (8 bytes)
        // are copied and 2 bytes stay unread.
        const size_t whole = std::min(count, left / size);
        std::memcpy(buffer, data.data() + handle->mPosition, whole * size);
        handle->mPosition += static_cast<int>(whole * size);
        return whole;
    }
    int FGetC(Engine::PakFileHandle* handle) override {
        if (!handle || FEof(handle)) return EOF;
        // The byte is widened through unsigned char, so 0xFF returns 255 and cannot be mistaken
        // for `EOF`.
        return static_cast<unsigned char>(Data(handle)[handle->mPosition++]);
    }
    int UnGetC(int character, Engine::PakFileHandle* handle) override {
        // Only the position moves back; the next `FGetC` returns the stored byte.
        if (!handle || handle->mPosition == 0) return EOF;
        --handle->mPosition;
        return character;
    }
    char* FGetS(char* buffer, int length, Engine::PakFileHandle* handle) override {
        if (!handle || !buffer || length <= 1 || FEof(handle)) return nullptr;
        int at = 0;
        // At most length-1 characters are read, leaving room for the terminator, and a newline is
        // kept before stopping.
        while (at < length - 1 && !FEof(handle)) {
            const int c = FGetC(handle);
            buffer[at++] = static_cast<char>(c);
            if (c == '\n') break;
        }
        buffer[at] = '\0';
        return buffer;
    }
    bool FEof(Engine::PakFileHandle* handle) override {
        return !handle || static_cast<size_t>(handle->mPosition) >= Data(handle).size();
    }
    bool FileExists(const char* name) override { return Find(name) != nullptr; }

private:
    struct Handle : Engine::PakFileHandle {
        explicit Handle(const std::string* data) : mData(data) {}
        // Points into the owning interface's `mFiles`, so a handle must be closed before that
        // interface is destroyed.
        const std::string* mData;
    };

    static const std::string& Data(Engine::PakFileHandle* handle) {
        return *static_cast<Handle*>(handle)->mData;
    }
    const std::string* Find(const char* name) const {
        char key[Engine::kPakPathBufferSize];
        if (!name || !Engine::NormalizePakPath(name, key)) return nullptr;
        auto found = mFiles.find(key);
        return found != mFiles.end() ? &found->second : nullptr;
    }

    Engine::PakInterfaceBase* mPrevious;
    std::map<std::string, std::string> mFiles;
};

}  // namespace FuzzSupport
