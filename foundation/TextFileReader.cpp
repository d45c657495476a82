/*
 * Reads text from a pak file handle or, once LoadAll has copied the whole file into memory, from
 * that buffer. ReadBytes, ReadByte, Seek and GetPosition each use the buffer when it exists and
 * the handle otherwise, and the other methods read through them. ReadChar picks a decoder from
 * mMode: bytes as they are, UTF-8, or UTF-16 with its byte order taken from a leading BOM.
 * mFirstRead is set by Open only when the handle is at offset 0. It lets one leading BOM be
 * dropped, by the decoders or by SkipBOMOnce in the byte scanners, and any decoded character
 * clears it.
 */
#include "foundation/TextFileReader.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "foundation/PakFunctions.h"

namespace Engine {

namespace {
// Linear search up to the set's terminating zero, so a zero byte is never reported as a member.
bool InByteSet(const char* set, char byte) {
    for (; *set; ++set)
        if (*set == byte) return true;
    return false;
}

bool InCharSet(const wchar_t* set, wchar_t character) {
    for (; *set; ++set)
        if (*set == character) return true;
    return false;
}
}  // namespace

TextFileReader::TextFileReader(PakFileHandle* handle, int mode) {
    Open(handle, mode);
}

void TextFileReader::Open(PakFileHandle* handle, int mode) {
    mBuffer.reset();
    mSize = 0;
    mSwapBytes = false;
    mMalformed = false;
    mHandle = handle;
    mMode = mode;
    // A reader opened on a handle that is not at offset 0 never treats its first bytes as a BOM.
    mFirstRead = handle && PakFTell(handle) == 0;
    // The buffer was just freed, so detection peeks through the handle and puts its offset back; a
    // BOM found here replaces the mode passed in.
    DetectEncoding();
    mPosition = 0;
}

void TextFileReader::Clear() {
    mHandle = nullptr;
    mSize = 0;
    mBuffer.reset();
    mPosition = 0;
    mFirstRead = false;
    mSwapBytes = false;
    mMode = ModeUtf8;
    mMalformed = false;
}

void TextFileReader::Reset() {
    mBuffer.reset();
    mSize = 0;
    mPosition = 0;
    mHandle = nullptr;
}

bool TextFileReader::DetectEncoding() {
    const int saved = GetPosition();
    Seek(0, SEEK_SET);
    uint8_t bytes[3] = {0, 0, 0};
    const int got = ReadBytes(bytes, 1, 3);
    Seek(saved, SEEK_SET);
    // The BOM stays in the input; in the UTF-16 modes ReadUtf16Char later consumes it and takes
    // the byte order from it.
    if (got == 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        mMode = ModeUtf8Bom;
        return true;
    }
    if (got >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        mMode = ModeUtf16;
        return true;
    }
    if (got >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        mMode = ModeUtf16Last;
        return true;
    }
    return false;
}

void TextFileReader::LoadAll() {
    if (!mBuffer && mHandle) {
        // The size comes from seeking to the end and telling; a negative result is taken as an
        // empty file.
        PakFSeek(mHandle, 0, SEEK_END);
        int size = PakFTell(mHandle);
        if (size < 0) size = 0;
        PakFSeek(mHandle, 0, SEEK_SET);
        // One spare zero past the end, so that no scan can run off the data.
        mBuffer.reset(new char[static_cast<size_t>(size) + 1]);
        const size_t got = PakFRead(mBuffer.get(), 1, static_cast<size_t>(size), mHandle);
        mSize = static_cast<int>(got);
        mBuffer[mSize] = '\0';
        PakFSeek(mHandle, 0, SEEK_SET);
    }
    mPosition = 0;
    // With the handle dropped, every later read and seek uses the buffer; a second LoadAll only
    // rewinds to 0.
    mHandle = nullptr;
}

int TextFileReader::ReadBytes(void* destination, int size, int count) {
    if (size <= 0 || count <= 0 || !destination) return 0;
    // 64-bit, so size times count cannot overflow an int; both paths return a byte count, not an
    // item count (size 4, count 3 asks for 12 bytes).
    const int64_t wanted = static_cast<int64_t>(size) * count;
    if (mBuffer) {
        const int64_t left = mSize - mPosition;
        // Clamped to what is left: with 5 bytes left and 12 wanted, 5 are copied and 5 returned.
        const int n = static_cast<int>(wanted < left ? wanted : left);
        if (n <= 0) return 0;
        std::memcpy(destination, mBuffer.get() + mPosition, static_cast<size_t>(n));
        mPosition += n;
        return n;
    }
    if (!mHandle) return 0;
    return static_cast<int>(PakFRead(destination, 1, static_cast<size_t>(wanted), mHandle));
}

void TextFileReader::Seek(int offset, int origin) {
    if (!mBuffer) {
        if (mHandle) PakFSeek(mHandle, offset, origin);
        return;
    }
    int64_t position = mPosition;
    // The result is clamped to [0, mSize], and SEEK_END counts the offset back from the end: mSize
    // 10 with offset 2 gives 8. An unknown origin leaves the position as it was.
    if (origin == SEEK_SET)
        position = offset;
    else if (origin == SEEK_END)
        position = static_cast<int64_t>(mSize) - offset;
    else if (origin == SEEK_CUR)
        position += offset;
    if (position < 0) position = 0;
    if (position > mSize) position = mSize;
    mPosition = static_cast<int>(position);
}

int TextFileReader::GetPosition() const {
    if (mBuffer) return mPosition;
    return mHandle ? PakFTell(mHandle) : 0;
}

void TextFileReader::SetByte(int position, char byte) {
    if (mBuffer && position >= 0 && position < mSize) mBuffer[position] = byte;
}

bool TextFileReader::ReadByte(uint8_t& byte) {
    if (mBuffer) {
        if (mPosition >= mSize) return false;
        byte = static_cast<uint8_t>(mBuffer[mPosition++]);
        return true;
    }
    return ReadBytes(&byte, 1, 1) == 1;
}

bool TextFileReader::ReadChar(wchar_t& character) {
    bool read = false;
    // Modes 3 to 5 all decode as UTF-16; a mode outside the handled ones reads nothing and returns
    // false.
    if (mMode == ModeSingleByte)
        read = ReadByteChar(character);
    else if (mMode >= ModeUtf16 && mMode <= ModeUtf16Last)
        read = ReadUtf16Char(character);
    else if (mMode == ModeUtf8 || mMode == ModeUtf8Bom)
        read = ReadUtf8Char(character);
    if (read) mFirstRead = false;
    return read;
}

bool TextFileReader::ReadByteChar(wchar_t& character) {
    uint8_t byte;
    if (!ReadByte(byte)) return false;
    character = static_cast<wchar_t>(byte);
    return true;
}

bool TextFileReader::ReadUtf8Char(wchar_t& character) {
    for (;;) {
        uint8_t lead;
        if (!ReadByte(lead)) return false;
        if (lead < 0x80) {
            character = static_cast<wchar_t>(lead);
            return true;
        }
        int length;
        uint32_t value;
        // The lead byte gives the length and its payload bits: for C3 A9 the lead is 110xxxxx, so
        // length 2 and value 3, then (3 << 6) | 0x29 = 0xE9.
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else if ((lead & 0xFC) == 0xF8) {
            length = 5;
            value = lead & 0x03;
        } else {
            // A continuation byte (10xxxxxx) or 0xFC to 0xFF as a lead ends the read with that
            // byte consumed.
            mMalformed = true;
            return false;
        }
        uint8_t first = 0;
        for (int i = 1; i < length; ++i) {
            uint8_t next;
            // A sequence cut short by the end of input, or by a byte that is not 10xxxxxx, is
            // malformed; the bytes read so far stay consumed.
            if (!ReadByte(next) || (next & 0xC0) != 0x80) {
                mMalformed = true;
                return false;
            }
            if (i == 1) first = next;
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong means the value would fit a shorter sequence: C0 80 encodes 0 in two bytes, and
        // E0 80 80 has a zero lead payload and a first continuation payload below 0x20.
        const bool overlong = (length == 2 && (lead & 0x3E) == 0) ||
                              (length == 3 && (lead & 0x1F) == 0 && (first & 0x20) == 0) ||
                              (length == 4 && (lead & 0x0F) == 0 && (first & 0x30) == 0) ||
                              (length == 5 && (lead & 0x07) == 0 && (first & 0x38) == 0);
        if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE ||
            value == 0xFFFF) {
            mMalformed = true;
            return false;
        }
        // A leading EF BB BF decodes to 0xFEFF; it is dropped once and the loop reads the
        // character after it.
        if (value == 0xFEFF && mFirstRead) {
            mFirstRead = false;
            continue;
        }
        character = static_cast<wchar_t>(value & 0xFFFF);
        return true;
    }
}

bool TextFileReader::ReadUtf16Char(wchar_t& character) {
    uint8_t bytes[2];
    if (ReadBytes(bytes, 1, 2) != 2) return false;
    // Units are assembled little-endian, so bytes FF FE give 0xFEFF and FE FF give 0xFFFE.
    uint16_t unit = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    // A leading BOM is consumed and sets the byte order, 0xFFFE meaning big-endian input; if the
    // BOM is the whole input, the read fails.
    if (mFirstRead && (unit == 0xFEFF || unit == 0xFFFE)) {
        mSwapBytes = unit == 0xFFFE;
        mFirstRead = false;
        if (ReadBytes(bytes, 1, 2) != 2) return false;
        unit = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    }
    if (mSwapBytes) unit = static_cast<uint16_t>(unit >> 8 | unit << 8);
    character = static_cast<wchar_t>(unit);
    return true;
}

void TextFileReader::SkipBOM() {
    // Cleared first, so SkipBOMOnce never runs this twice.
    mFirstRead = false;
    const int start = GetPosition();
    uint8_t bytes[3] = {0, 0, 0};
    const int got = ReadBytes(bytes, 1, 3);
    if (got == 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return;
    if (got >= 2 &&
        ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
        // Three bytes were read for a two-byte UTF-16 BOM, so the position goes back to just after
        // it.
        Seek(start + 2, SEEK_SET);
        return;
    }
    Seek(start, SEEK_SET);
}

bool TextFileReader::SkipPastByte(char byte) {
    // The byte scanners bypass ReadChar's decoders, so a BOM at the very start is dropped here.
    SkipBOMOnce();
    if (mBuffer) {
        const char* from = mBuffer.get() + mPosition;
        // Only bytes before mSize are searched, so the spare zero is never hit: "ab>c" from 0 with
        // '>' finds index 2 and leaves the position at 3.
        const void* hit = std::memchr(from, byte, static_cast<size_t>(mSize - mPosition));
        if (!hit) {
            mPosition = mSize;
            return false;
        }
        mPosition = static_cast<int>(static_cast<const char*>(hit) - mBuffer.get()) + 1;
        return true;
    }
    uint8_t read;
    while (ReadByte(read))
        if (static_cast<char>(read) == byte) return true;
    return false;
}

bool TextFileReader::SkipPastAnyByteOf(const char* set, char& found) {
    SkipBOMOnce();
    uint8_t read;
    while (ReadByte(read)) {
        if (InByteSet(set, static_cast<char>(read))) {
            found = static_cast<char>(read);
            return true;
        }
    }
    return false;
}

bool TextFileReader::SkipWhileAnyByteOf(const char* set, char& found) {
    SkipBOMOnce();
    uint8_t read;
    while (ReadByte(read)) {
        if (!InByteSet(set, static_cast<char>(read))) {
            found = static_cast<char>(read);
            return true;
        }
    }
    return false;
}

bool TextFileReader::SkipPastByteString(const char* terminator) {
    SkipBOMOnce();
    const size_t length = std::strlen(terminator);
    // An empty terminator counts as found at once, without reading anything.
    if (length == 0) return true;
    size_t matched = 0;
    uint8_t read;
    while (ReadByte(read)) {
        // A byte that breaks a partial match is not tried as a new start.
        if (static_cast<char>(read) == terminator[matched]) {
            if (++matched == length) return true;
        } else {
            matched = 0;
        }
    }
    return false;
}

// No SkipBOMOnce here: in UTF-8 and UTF-16 modes ReadChar's decoders drop a leading BOM
// themselves.
bool TextFileReader::SkipPastChar(wchar_t character) {
    wchar_t read;
    while (ReadChar(read))
        if (read == character) return true;
    return false;
}

bool TextFileReader::SkipPastAnyOf(const wchar_t* set, wchar_t& found) {
    wchar_t read;
    while (ReadChar(read)) {
        if (InCharSet(set, read)) {
            found = read;
            return true;
        }
    }
    return false;
}

bool TextFileReader::SkipWhileAnyOf(const wchar_t* set, wchar_t& found) {
    wchar_t read;
    while (ReadChar(read)) {
        if (!InCharSet(set, read)) {
            found = read;
            return true;
        }
    }
    return false;
}

bool TextFileReader::SkipPastString(const wchar_t* terminator) {
    const size_t length = std::wcslen(terminator);
    if (length == 0) return true;
    size_t matched = 0;
    wchar_t read;
    while (ReadChar(read)) {
        if (read == terminator[matched]) {
            if (++matched == length) return true;
        } else {
            matched = 0;
        }
    }
    return false;
}

bool TextFileReader::ReadUntilAnyOf(std::wstring& text, wchar_t& found, const wchar_t* set) {
    wchar_t read;
    while (ReadChar(read)) {
        if (InCharSet(set, read)) {
            found = read;
            return true;
        }
        // `text` is not cleared first, and the character found is consumed but not appended; when
        // input ends, `text` holds everything read.
        text += read;
    }
    return false;
}

}  // namespace Engine
