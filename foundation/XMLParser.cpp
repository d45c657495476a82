#include "foundation/XMLParser.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/Conversions.h"
#include "foundation/PakFunctions.h"
#include "foundation/Strings.h"

namespace Engine {

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\n' || c == L'\t' || c == L'\r';
}

// Byte classes of the tag scans: one table lookup per byte instead of a walk
// through a set of delimiters.
enum ByteClass : uint8_t {
    kTagNameEnd = 1 << 0,    // "/> \t\r\n"
    kTagBlank = 1 << 1,      // " \t\r\n"
    kAttrNameEnd = 1 << 2,   // "= \r\n"
    kAttrBlank = 1 << 3,     // " \r\n"
    kIgnoredEnd = 1 << 4,    // "/>"
    kTextSpecial = 1 << 5,   // "<&"
    kHighByte = 1 << 6,      // 0x80 and above: the lead of a UTF-8 sequence
};

constexpr std::array<uint8_t, 256> MakeByteClasses() {
    std::array<uint8_t, 256> classes{};
    const auto add = [&classes](const char* set, uint8_t bit) {
        for (; *set; ++set) classes[static_cast<unsigned char>(*set)] |= bit;
    };
    add("/> \t\r\n", kTagNameEnd);
    add(" \t\r\n", kTagBlank);
    add("= \r\n", kAttrNameEnd);
    add(" \r\n", kAttrBlank);
    add("/>", kIgnoredEnd);
    add("<&", kTextSpecial);
    for (int byte = 0x80; byte < 0x100; ++byte) classes[byte] |= kHighByte;
    return classes;
}

constexpr std::array<uint8_t, 256> kByteClasses = MakeByteClasses();

inline bool Is(char byte, uint8_t classes) {
    return (kByteClasses[static_cast<unsigned char>(byte)] & classes) != 0;
}

// The scans below run in a buffer that holds a zero at `end`, so they test
// for the end only at a zero byte; zeros inside the text are read over.

// Reads past the first byte of the classes; false, at the end, when none.
inline bool SkipPast(char*& p, const char* end, uint8_t classes, char& found) {
    for (;;) {
        while (!Is(*p, classes) && *p != '\0') ++p;
        if (*p != '\0') break;
        if (p == end) return false;
        ++p;
    }
    found = *p++;
    return true;
}

// Reads past the first byte outside the classes; false, at the end, when none.
inline bool SkipWhile(char*& p, const char* end, uint8_t classes, char& found) {
    while (Is(*p, classes)) ++p;
    if (p == end) return false;
    found = *p++;
    return true;
}

// Reads past the first `byte` (not a zero); false, at the end, when none.
inline bool SkipPastByte(char*& p, const char* end, char byte) {
    for (;;) {
        while (*p != byte && *p != '\0') ++p;
        if (*p == byte) break;
        if (p == end) return false;
        ++p;
    }
    ++p;
    return true;
}

}  // namespace

XMLParser::~XMLParser() {
    if (mHandle) PakFClose(mHandle);
}

bool XMLParser::OpenFile(const std::string& fileName, int mode, bool force) {
    if (mHandle) {
        PakFClose(mHandle);
        mHandle = nullptr;
    }
    mReader.Clear();
    mFileName.clear();
    mLastSelfClosingName = nullptr;
    mState = ReadTagNext;
    mErasedLineFeeds = 0;

    mHandle = PakFOpenW(StringToWString(fileName).c_str(), L"rb");
    if (!mHandle) return Fail();
    mReader.Open(mHandle, mode);
    if (force) mReader.SetEncoding(mode);
    mReader.LoadAll();
    mFileName = fileName;
    mFailed = false;
    return true;
}

int XMLParser::GetCurrentLine() {
    const char* buffer = mReader.GetBuffer();
    if (!buffer) return 1;
    const char* end = buffer + mReader.GetPosition();
    int lines = 1 + mErasedLineFeeds;
    for (const char* p = buffer; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
        ++lines;
    return lines;
}

void XMLParser::TerminateBeforePosition() {
    Terminate(CurrentPointer() - 1);
}

void XMLParser::Terminate(char* delimiter) {
    if (*delimiter == '\n') ++mErasedLineFeeds;
    *delimiter = '\0';
}

void XMLParser::MoveTo(const char* p) {
    mReader.Seek(static_cast<int>(p - mReader.GetBuffer()), SEEK_SET);
}

bool XMLParser::NextItem(XMLItem& item) {
    item.Clear();
    if (!mReader.GetBuffer()) return false;
    switch (mState) {
        case ReadTagNext:
            return ReadTag(item);
        case EmitSelfClosingEnd:
            return ReadEndTag(item);
        case ReadTextNext:
            return ReadText(item);
    }
    return false;
}

bool XMLParser::SkipToEndTag(const char* name) {
    if (!name) return false;
    XMLItem item(false);
    while (NextItem(item))
        if (item.mType == XMLItemType::End && item.NameIs(name)) return true;
    return false;
}

bool XMLParser::ReadTag(XMLItem& item) {
    // The tag is scanned in the buffer; the reader's position follows once
    // the tag is read or has failed.
    const char* const end = mReader.GetBuffer() + mReader.GetSize();
    char* p;
    for (;;) {
        // The reader skips a BOM on the first search.
        if (mReader.GetPosition() == 0) {
            if (!mReader.SkipPastByte('<')) return false;  // clean end between tags
            p = CurrentPointer();
        } else {
            p = CurrentPointer();
            if (!SkipPastByte(p, end, '<')) {
                MoveTo(p);
                return false;
            }
        }
        if (p == end) {
            MoveTo(p);
            return Fail();
        }
        const char byte = *p++;
        MoveTo(p);
        if (byte == '?') {
            if (!mReader.SkipPastByte('>')) return false;
            continue;
        }
        if (byte == '!') {
            // Any "<!" section, not only a comment, runs to the next "-->".
            if (!mReader.SkipPastByteString("-->")) return Fail();
            continue;
        }
        if (byte == '/') return ReadEndTag(item);
        break;
    }

    item.mType = XMLItemType::Start;
    item.mName = p - 1;
    char delimiter;
    bool read = SkipPast(p, end, kTagNameEnd, delimiter);
    if (read) Terminate(p - 1);
    while (read) {
        if (delimiter == '>') {
            mState = ReadTextNext;
            break;
        }
        if (delimiter == '/') {
            mLastSelfClosingName = item.mName;
            mState = EmitSelfClosingEnd;
            break;
        }
        if (mIgnoreAttributes) {
            // Up to ">" or to a "/" directly followed by ">", which stays unread.
            read = SkipPast(p, end, kIgnoredEnd, delimiter);
            if (read && delimiter == '/' && *p != '>') delimiter = ' ';
            continue;
        }
        read = SkipWhile(p, end, kTagBlank, delimiter);
        if (!read || delimiter == '>' || delimiter == '/') continue;
        --p;
        read = ReadAttribute(item, p, end);
        delimiter = ' ';
    }
    MoveTo(p);
    return read || Fail();
}

bool XMLParser::ReadAttribute(XMLItem& item, char*& p, const char* end) {
    const char* name = p;
    char byte;
    if (!SkipPast(p, end, kAttrNameEnd, byte)) return false;
    Terminate(p - 1);
    if (byte != '=') {
        if (!SkipWhile(p, end, kAttrBlank, byte) || byte != '=') return false;
    }
    if (!SkipWhile(p, end, kAttrBlank, byte) || (byte != '"' && byte != '\'')) return false;
    const char* value = p;
    if (!SkipPastByte(p, end, byte)) return false;
    Terminate(p - 1);
    if (!mIgnoreAttributes) item.mAttributes.emplace(name, value);  // the first value stays
    return true;
}

bool XMLParser::ReadEndTag(XMLItem& item) {
    const char* name = CurrentPointer();
    if (!mReader.SkipPastByte('>')) return Fail();
    TerminateBeforePosition();
    item.mType = XMLItemType::End;
    item.mName = (*name == '\0' && mLastSelfClosingName) ? mLastSelfClosingName : name;
    mState = ReadTagNext;
    return true;
}

bool XMLParser::ReadChar(char*& p, const char* end, bool byteChars, wchar_t& c) {
    // Single-byte text and ASCII in UTF-8 are their own characters; anything
    // else is decoded by the reader.
    if (p < end && (byteChars || !Is(*p, kHighByte))) {
        c = static_cast<wchar_t>(static_cast<unsigned char>(*p++));
        return true;
    }
    MoveTo(p);
    const bool read = mReader.ReadChar(c);
    p = CurrentPointer();
    return read;
}

bool XMLParser::ReadText(XMLItem& item) {
    const int mode = mReader.GetEncoding();
    const bool byteChars = mode == TextFileReader::ModeSingleByte;
    if (!byteChars && mode != TextFileReader::ModeUtf8 && mode != TextFileReader::ModeUtf8Bom)
        return ReadTextByChars(item);

    const char* const end = mReader.GetBuffer() + mReader.GetSize();
    char* p = CurrentPointer();
    wchar_t c;
    do {
        if (!ReadChar(p, end, byteChars, c)) {
            mReader.Seek(0, SEEK_END);  // a malformed sequence ends the input too
            return false;
        }
    } while (IsBlank(c));
    if (c == L'<') {
        MoveTo(p - 1);
        mState = ReadTagNext;
        return ReadTag(item);
    }

    item.mType = XMLItemType::Text;
    const uint8_t runEnd = byteChars ? kTextSpecial : (kTextSpecial | kHighByte);
    const char* reference = nullptr;  // name of an open "&...;" reference
    for (;;) {
        if (c == L'<') {
            --p;
            break;
        }
        if (!reference) {
            if (c == L'&') {
                reference = p;
            } else {
                // This character and the plain bytes after it, at once.
                char* run = p;
                while (run < end && !Is(*run, runEnd)) ++run;
                const size_t at = item.mText.size();
                item.mText.resize(at + 1 + static_cast<size_t>(run - p));
                wchar_t* out = &item.mText[at];
                *out++ = c;
                for (; p < run; ++p) *out++ = static_cast<wchar_t>(static_cast<unsigned char>(*p));
            }
        } else if (c == L';') {
            Terminate(p - 1);
            DecodeEntity(reference, item.mText);
            reference = nullptr;
        }
        if (!ReadChar(p, end, byteChars, c)) {
            // The end of the input or a malformed sequence: this text is the
            // last item.
            p = const_cast<char*>(end);
            break;
        }
    }
    MoveTo(p);
    mState = ReadTagNext;
    return true;
}

bool XMLParser::ReadTextByChars(XMLItem& item) {
    wchar_t c;
    do {
        if (!mReader.ReadChar(c)) {
            mReader.Seek(0, SEEK_END);  // a malformed sequence ends the input too
            return false;
        }
    } while (IsBlank(c));
    if (c == L'<') {
        mReader.Seek(-1, SEEK_CUR);
        mState = ReadTagNext;
        return ReadTag(item);
    }

    item.mType = XMLItemType::Text;
    const char* reference = nullptr;  // name of an open "&...;" reference
    for (;;) {
        if (c == L'<') {
            mReader.Seek(-1, SEEK_CUR);
            break;
        }
        if (!reference) {
            if (c == L'&')
                reference = CurrentPointer();
            else
                item.mText += c;
        } else if (c == L';') {
            TerminateBeforePosition();
            DecodeEntity(reference, item.mText);
            reference = nullptr;
        }
        if (!mReader.ReadChar(c)) {
            mReader.Seek(0, SEEK_END);
            break;
        }
    }
    mState = ReadTagNext;
    return true;
}

void XMLParser::DecodeEntity(const char* name, std::wstring& text) {
    static const struct {
        const char* name;
        wchar_t character;
    } kEntities[] = {{"quot", 0x22}, {"apos", 0x27}, {"amp", 0x26}, {"lt", 0x3C},
                     {"gt", 0x3E},   {"nbsp", 0x20}, {"cr", 0x0A}};
    for (const auto& entity : kEntities) {
        if (std::strcmp(name, entity.name) == 0) {
            text += entity.character;
            return;
        }
    }
    if (name[0] == '#') {
        int code = 0;
        if (StringToInt(name + 1, code, 0)) text += static_cast<wchar_t>(code & 0xFFFF);
    }
}

}  // namespace Engine
