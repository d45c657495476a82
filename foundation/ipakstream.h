#pragma once
// A read-only stream buffer holding one whole file of the pak file system,
// so that stream-based readers can read archive entries:
//   Engine::ipakstream buffer;
//   if (buffer.Open(path)) { std::istream in(&buffer); ... }
#include <memory>
#include <streambuf>
#include <string>

#include "foundation/PakFileHandle.h"

namespace Engine {

class ipakstream : public std::streambuf {
public:
    // Empty, or loaded from `handle` (which the caller still closes).
    explicit ipakstream(PakFileHandle* handle = nullptr);
    ~ipakstream() override;
    ipakstream(const ipakstream&) = delete;
    ipakstream& operator=(const ipakstream&) = delete;

    // Opens the path ("rb"), loads it whole and closes it. False when it
    // cannot be opened; the stream then holds nothing.
    bool Open(const std::wstring& path);
    void Load(PakFileHandle* handle);

protected:
    int_type overflow(int_type character) override;
    int_type underflow() override;
    std::streambuf* setbuf(char_type* buffer, std::streamsize size) override;
    int sync() override;

private:
    void Free();

    std::unique_ptr<char[]> mBuffer;
    std::streamsize mSize = 0;
};

}  // namespace Engine
