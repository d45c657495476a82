/*
 * Each wrapper forwards to ActivePakInterface when one is set, and otherwise uses the C runtime on
 * a handle that wraps a real FILE. The choice is made on every call, so a handle is served by
 * whichever path is live at that moment. Entry handles read nothing once no interface is active,
 * because they carry no stream.
 */
#include "foundation/PakFunctions.h"

#include <cstdio>

#include "foundation/OSFunctions.h"
#include "foundation/PakInterfaceBase.h"
#include "foundation/PakLooseFile.h"
#include "foundation/Strings.h"

namespace Engine {

// Set by the first PakInterface built and cleared by its destructor; while it is null, every call
// goes to the real file system.
PakInterfaceBase* ActivePakInterface = nullptr;

namespace {
PakFileHandle* WrapRealFile(FILE* file) {
    if (!file) return nullptr;
    // A real-file handle: it has no entry, its position is unused, and it owns the stream until
    // close.
    return new PakFileHandle{nullptr, 0, file};
}
}  // namespace

PakFileHandle* PakFOpen(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    if (ActivePakInterface) return ActivePakInterface->FOpen(name, mode);
    return WrapRealFile(OpenFileNarrow(name, mode));
}

PakFileHandle* PakFOpenW(const wchar_t* name, const wchar_t* mode) {
    if (!name || !mode) return nullptr;
    if (ActivePakInterface) {
        // The interface keys its directory by byte strings, so both wide strings are narrowed
        // first.
        const std::string narrowName = NarrowString(name);
        const std::string narrowMode = NarrowString(mode);
        return ActivePakInterface->FOpen(narrowName.c_str(), narrowMode.c_str());
    }
    return WrapRealFile(OpenFileWidePath(name, mode));
}

int PakFClose(PakFileHandle* handle) {
    if (ActivePakInterface) return ActivePakInterface->FClose(handle);
    // With no interface, a null handle closes as success.
    if (!handle) return 0;
    // The stream is closed when there is one, and the handle is deleted either way.
    const int result = handle->mFile ? std::fclose(handle->mFile) : 0;
    delete handle;
    return result;
}

int PakFSeek(PakFileHandle* handle, int offset, int origin) {
    if (ActivePakInterface) return ActivePakInterface->FSeek(handle, offset, origin);
    return handle ? SeekLooseFile(handle->mFile, offset, origin) : -1;
}

int PakFTell(PakFileHandle* handle) {
    if (ActivePakInterface) return ActivePakInterface->FTell(handle);
    return (handle && handle->mFile) ? static_cast<int>(std::ftell(handle->mFile)) : -1;
}

size_t PakFRead(void* buffer, size_t size, size_t count, PakFileHandle* handle) {
    if (ActivePakInterface) return ActivePakInterface->FRead(buffer, size, count, handle);
    return (handle && handle->mFile && buffer) ? std::fread(buffer, size, count, handle->mFile) : 0;
}

bool PakFEof(PakFileHandle* handle) {
    if (ActivePakInterface) return ActivePakInterface->FEof(handle);
    // A null handle or one without a stream counts as at end, so read loops stop.
    return !handle || !handle->mFile || std::feof(handle->mFile) != 0;
}

bool PakFileExists(const char* name) {
    return ActivePakInterface && name ? ActivePakInterface->FileExists(name) : false;
}

}  // namespace Engine
