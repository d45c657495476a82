/*
 * Loads a whole pak file into one owned array and makes it the get area; the overrides refuse
 * further reads, writes, buffering and syncing, so reading ends at the loaded size.
 */
#include "foundation/ipakstream.h"

#include <cstdio>

#include "foundation/PakFunctions.h"

namespace Engine {

ipakstream::ipakstream(PakFileHandle* handle) {
    if (handle) Load(handle);
}

ipakstream::~ipakstream() = default;

void ipakstream::Free() {
    mBuffer.reset();
    mSize = 0;
    // Empty get area, so a read after Free meets the end at once.
    setg(nullptr, nullptr, nullptr);
}

bool ipakstream::Open(const std::wstring& path) {
    Free();
    PakFileHandle* handle = PakFOpenW(path.c_str(), L"rb");
    if (!handle) return false;
    Load(handle);
    PakFClose(handle);
    return mBuffer != nullptr;
}

void ipakstream::Load(PakFileHandle* handle) {
    Free();
    if (!handle) return;
    PakFSeek(handle, 0, SEEK_END);
    int size = PakFTell(handle);
    // A failed tell (negative) is taken as an empty file; the spare byte keeps the allocation
    // nonzero.
    if (size < 0) size = 0;
    PakFSeek(handle, 0, SEEK_SET);
    mBuffer.reset(new char[static_cast<size_t>(size) + 1]);
    // mSize is what was actually read, which may be shorter than the told size; the get area ends
    // there.
    mSize =
        static_cast<std::streamsize>(PakFRead(mBuffer.get(), 1, static_cast<size_t>(size), handle));
    setg(mBuffer.get(), mBuffer.get(), mBuffer.get() + mSize);
}

// Everything readable is in the buffer from the start; nothing can be written.
ipakstream::int_type ipakstream::overflow(int_type) {
    return traits_type::eof();
}

ipakstream::int_type ipakstream::underflow() {
    return traits_type::eof();
}

std::streambuf* ipakstream::setbuf(char_type*, std::streamsize) {
    return nullptr;
}

int ipakstream::sync() {
    return -1;
}

}  // namespace Engine
