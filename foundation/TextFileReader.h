#pragma once
// A character reader over a pak-aware file: single-byte text, UTF-8 or
// UTF-16, with byte-order signatures (BOM). Once LoadAll has run, everything
// is read from one whole-file buffer that is zero-terminated past its end.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/PakFileHandle.h"

namespace Engine {

class TextFileReader {
public:
    // Encoding modes: 0 and 2 UTF-8, 1 single byte, 3 to 5 UTF-16 (byte
    // order from the text's BOM, little-endian without one).
    enum { ModeUtf8 = 0, ModeSingleByte = 1, ModeUtf8Bom = 2, ModeUtf16 = 3, ModeUtf16Last = 5 };

    TextFileReader() = default;
    TextFileReader(PakFileHandle* handle, int mode);
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // Takes the handle (still owned by the caller) and the mode; a BOM at the
    // start of the file overrides the mode.
    void Open(PakFileHandle* handle, int mode);
    void Clear();
    // Frees the buffer and forgets the file.
    void Reset();
    // Sets the mode from the file's BOM; false when it has none.
    bool DetectEncoding();
    void SetEncoding(int mode) { mMode = mode; }
    int GetEncoding() const { return mMode; }
    // Reads the whole file into the buffer and lets go of the handle.
    void LoadAll();

    int ReadBytes(void* destination, int size, int count);
    void Seek(int offset, int origin);
    int GetPosition() const;
    int GetSize() const { return mSize; }
    // The loaded buffer (null before LoadAll); GetSize bytes and a zero.
    char* GetBuffer() { return mBuffer.get(); }
    void SetByte(int position, char byte);

    // One character as a 16-bit unit; false at the end of the input or at a
    // malformed sequence, which also sets HasMalformedSequence.
    bool ReadChar(wchar_t& character);
    bool ReadByteChar(wchar_t& character);
    bool ReadUtf8Char(wchar_t& character);
    bool ReadUtf16Char(wchar_t& character);
    bool HasMalformedSequence() const { return mMalformed; }

    // Byte-wise scanning (tags and attributes). Each skips a BOM at the very
    // start first. `set` is a zero-terminated list of bytes.
    bool SkipPastByte(char byte);
    bool SkipPastAnyByteOf(const char* set, char& found);
    // Leaves the first byte outside the set in `found`, consumed; false when
    // the input ended first.
    bool SkipWhileAnyByteOf(const char* set, char& found);
    bool SkipPastByteString(const char* terminator);

    // Character-wise scanning through ReadChar.
    bool SkipPastChar(wchar_t character);
    bool SkipPastAnyOf(const wchar_t* set, wchar_t& found);
    bool SkipWhileAnyOf(const wchar_t* set, wchar_t& found);
    bool SkipPastString(const wchar_t* terminator);
    // Appends every character before the first one of `set` to `text`.
    bool ReadUntilAnyOf(std::wstring& text, wchar_t& found, const wchar_t* set);

    void SkipBOM();

private:
    bool ReadByte(uint8_t& byte);
    void SkipBOMOnce() {
        if (mFirstRead) SkipBOM();
    }

    PakFileHandle* mHandle = nullptr;  // none once the file is loaded
    int mSize = 0;
    std::unique_ptr<char[]> mBuffer;
    int mPosition = 0;
    bool mFirstRead = false;  // nothing read yet: a BOM may follow
    bool mSwapBytes = false;  // big-endian UTF-16
    int mMode = ModeUtf8;
    bool mMalformed = false;
};

}  // namespace Engine
