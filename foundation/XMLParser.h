#pragma once
// The pull parser through which every XML file is read: a small, forgiving
// reader, not a validating one. The whole file is loaded into one buffer that
// is modified in place; items point into it.
#include <string>

#include "foundation/PakFileHandle.h"
#include "foundation/TextFileReader.h"
#include "foundation/XMLItem.h"

namespace Engine {

class XMLParser {
public:
    XMLParser() = default;
    virtual ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Opens the file (name widened byte by byte) through the pak file system
    // and loads it whole; a BOM overrides `mode` unless `force` is true.
    // Closes any file opened before. False, with the error flag, when the
    // file cannot be opened.
    bool OpenFile(const std::string& fileName, int mode, bool force);
    // False at the end of the input or on a malformed tag (error flag set).
    bool NextItem(XMLItem& item);
    // Reads up to the first end item of that exact name; nesting is not
    // counted. False when the input ends first.
    bool SkipToEndTag(const char* name);
    bool SkipToEndTag(const XMLItem& item) { return SkipToEndTag(item.mName); }

    bool HasFailed() const { return mFailed; }
    std::string GetFileName() const { return mFileName; }
    // 1 plus the line feeds before the read position.
    int GetCurrentLine();
    void SetIgnoreAttributes(bool ignore) { mIgnoreAttributes = ignore; }

private:
    enum State { ReadTagNext = 0, EmitSelfClosingEnd = 1, ReadTextNext = 2 };

    bool ReadTag(XMLItem& item);
    // Reads from `p` (left where the reading stopped) in the buffer ending at `end`.
    bool ReadAttribute(XMLItem& item, char*& p, const char* end);
    bool ReadEndTag(XMLItem& item);
    // Single-byte and UTF-8 text, read in the buffer.
    bool ReadText(XMLItem& item);
    // Text of any other encoding, character by character through the reader.
    bool ReadTextByChars(XMLItem& item);
    // One character at `p` as the reader's ReadChar gives it; `byteChars` for
    // single-byte text.
    bool ReadChar(char*& p, const char* end, bool byteChars, wchar_t& c);
    void DecodeEntity(const char* name, std::wstring& text);
    // Ends the text just read with a zero in place of the delimiter before
    // the read position.
    void TerminateBeforePosition();
    // Overwrites a delimiter in the buffer with a zero.
    void Terminate(char* delimiter);
    // Sets the read position to a pointer into the buffer.
    void MoveTo(const char* p);
    char* CurrentPointer() { return mReader.GetBuffer() + mReader.GetPosition(); }
    bool Fail() {
        mFailed = true;
        return false;
    }

    TextFileReader mReader;
    std::string mFileName;
    PakFileHandle* mHandle = nullptr;  // open until the parser is destroyed or reopened
    bool mFailed = false;
    const char* mLastSelfClosingName = nullptr;
    bool mIgnoreAttributes = false;
    State mState = ReadTagNext;
    // Line feeds overwritten as delimiters, still counted by GetCurrentLine.
    int mErasedLineFeeds = 0;
};

}  // namespace Engine
