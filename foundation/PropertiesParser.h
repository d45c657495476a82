#pragma once
// Reads a properties file, a spreadsheet saved as XML, and stores each
// two-column row as id -> text in the application's text table. Two shapes
// are accepted:
//   Workbook > Worksheet > Table > Row > Cell > Data   (first cell id, second text)
//   Dataroot > Row > Id, String
#include <memory>
#include <string>

#include "foundation/ITextSink.h"
#include "foundation/XMLParser.h"

namespace Engine {

class PropertiesParser {
public:
    explicit PropertiesParser(ITextSink* application);
    virtual ~PropertiesParser();
    PropertiesParser(const PropertiesParser&) = delete;
    PropertiesParser& operator=(const PropertiesParser&) = delete;

    // False on an error; GetError then tells the first one.
    bool ParsePropertiesFile(const std::string& fileName);
    const std::string& GetError() const { return mError; }
    bool HasFailed() const { return mHasFailed; }

private:
    // Records an error; only the first one is kept.
    void Fail(const std::string& message);

    // Each level reads items up to the end item that closes its element
    // (true), or to an error or the end of the input (false).
    bool ParseRoot();
    // A workbook holds worksheets and a worksheet tables: other elements are
    // skipped, text is an error.
    bool ParseContainer(const char* childName, bool (PropertiesParser::*parseChild)());
    bool ParseWorkbook();
    bool ParseWorksheet();
    bool ParseTable();
    bool ParseRow(std::wstring& key, std::wstring& value);
    bool ParseCell(std::wstring& text);
    bool ParseDataroot();
    bool ParseStringDef(std::wstring& key, std::wstring& value);
    bool ReadElementText(std::wstring& text);
    bool SkipToEndTag(const std::string& name);

    ITextSink* mApplication;
    std::unique_ptr<XMLParser> mXMLParser;  // only while a file is parsed
    std::string mError;
    bool mHasFailed = false;
};

}  // namespace Engine
