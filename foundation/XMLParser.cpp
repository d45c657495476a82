#include "foundation/XMLParser.h"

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
    const int at = mReader.GetPosition() - 1;
    if (mReader.GetBuffer()[at] == '\n') ++mErasedLineFeeds;
    mReader.SetByte(at, '\0');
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
    char byte;
    for (;;) {
        if (!mReader.SkipPastByte('<')) return false;  // clean end between tags
        if (mReader.ReadBytes(&byte, 1, 1) != 1) return Fail();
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
    item.mName = CurrentPointer() - 1;
    char delimiter;
    if (!mReader.SkipPastAnyByteOf("/> \t\r\n", delimiter)) return Fail();
    TerminateBeforePosition();
    for (;;) {
        if (delimiter == '>') {
            mState = ReadTextNext;
            return true;
        }
        if (delimiter == '/') {
            mLastSelfClosingName = item.mName;
            mState = EmitSelfClosingEnd;
            return true;
        }
        if (mIgnoreAttributes) {
            // Up to ">" or to a "/" directly followed by ">", which stays unread.
            if (!mReader.SkipPastAnyByteOf("/>", delimiter)) return Fail();
            if (delimiter == '/' && *CurrentPointer() != '>') delimiter = ' ';
            continue;
        }
        if (!mReader.SkipWhileAnyByteOf(" \t\r\n", delimiter)) return Fail();
        if (delimiter == '>' || delimiter == '/') continue;
        mReader.Seek(-1, SEEK_CUR);
        if (!ReadAttribute(item)) return Fail();
        delimiter = ' ';
    }
}

bool XMLParser::ReadAttribute(XMLItem& item) {
    const char* name = CurrentPointer();
    char byte;
    if (!mReader.SkipPastAnyByteOf("= \r\n", byte)) return false;
    TerminateBeforePosition();
    if (byte != '=') {
        if (!mReader.SkipWhileAnyByteOf(" \r\n", byte) || byte != '=') return false;
    }
    if (!mReader.SkipWhileAnyByteOf(" \r\n", byte) || (byte != '"' && byte != '\'')) return false;
    const char* value = CurrentPointer();
    if (!mReader.SkipPastByte(byte)) return false;
    TerminateBeforePosition();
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

bool XMLParser::ReadText(XMLItem& item) {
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
            // The end of the input or a malformed sequence: this text is the
            // last item.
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
