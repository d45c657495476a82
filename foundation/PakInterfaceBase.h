#pragma once
// The file-system interface every pak-aware read goes through.
#include <cstddef>

#include "foundation/PakFileHandle.h"

namespace Engine {

class PakInterfaceBase {
public:
    virtual ~PakInterfaceBase() = default;

    // Kept for the layout of the interface; nothing calls it.
    virtual int UnusedSlot1(void*, void*) { return 0; }
    virtual PakFileHandle* FOpen(const char* name, const char* mode) = 0;
    virtual int FClose(PakFileHandle* handle) = 0;
    virtual int FSeek(PakFileHandle* handle, int offset, int origin) = 0;
    virtual int FTell(PakFileHandle* handle) = 0;
    virtual size_t FRead(void* buffer, size_t size, size_t count, PakFileHandle* handle) = 0;
    virtual int FGetC(PakFileHandle* handle) = 0;
    virtual int UnGetC(int character, PakFileHandle* handle) = 0;
    // Kept for the layout of the interface; nothing calls it.
    virtual void* UnusedSlot9(void* first, void*, void*) { return first; }
    virtual char* FGetS(char* buffer, int length, PakFileHandle* handle) = 0;
    virtual bool FEof(PakFileHandle* handle) = 0;
    virtual bool FileExists(const char* name) = 0;
};

// The interface the Pak* wrappers use; set by the first PakInterface built.
extern PakInterfaceBase* ActivePakInterface;

}  // namespace Engine
