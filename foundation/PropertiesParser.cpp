/*
 * Parses a properties file by recursive descent, with one method per element level, all pulling
 * items from the shared mXMLParser. ParsePropertiesFile creates that parser and ParseRoot resets
 * it at the end, so Fail adds the line and file only while a parse runs. Each row reaches the sink
 * as a key narrowed byte-wise by NarrowString plus the wide text, and a null sink drops the row.
 */
#include "foundation/PropertiesParser.h"

#include "foundation/Strings.h"

namespace Engine {

namespace {
// mName may be null, and building a std::string from a null pointer is undefined, so a missing
// name becomes the empty name.
std::string NameOf(const XMLItem& item) {
    return item.mName ? item.mName : "";
}
}  // namespace

PropertiesParser::PropertiesParser(ITextSink* application) : mApplication(application) {}

PropertiesParser::~PropertiesParser() = default;

bool PropertiesParser::ParsePropertiesFile(const std::string& fileName) {
    mXMLParser = std::make_unique<XMLParser>();
    mXMLParser->OpenFile(fileName, TextFileReader::ModeUtf8Bom, false);
    mXMLParser->SetIgnoreAttributes(true);
    return ParseRoot();
}

void PropertiesParser::Fail(const std::string& message) {
    // This keeps an earlier, more specific message when ParseRoot later calls Fail("") after an
    // XML error.
    if (mHasFailed) return;
    mHasFailed = true;
    mError = "PropertiesParser::" + message;
    if (!mXMLParser) return;
    mError += FormatString(" on Line %d", mXMLParser->GetCurrentLine());
    const std::string file = mXMLParser->GetFileName();
    if (!file.empty()) mError += FormatString(" in File '%s'", file.c_str());
}

bool PropertiesParser::ParseRoot() {
    if (!mXMLParser->HasFailed()) {
        XMLItem item;
        bool ok = true;
        // Only Start items dispatch at the top level, and End or other item types are passed over;
        // the loop ends at the end of the input or once a section fails.
        while (ok && mXMLParser->NextItem(item)) {
            if (item.mType == XMLItemType::Start) {
                if (item.NameIs("Dataroot"))
                    ok = ParseDataroot();
                else if (item.NameIs("Workbook"))
                    ok = ParseWorkbook();
                else {
                    Fail("Invalid Section '" + NameOf(item) + "'");
                    ok = false;
                }
            } else if (item.mType == XMLItemType::Text) {
                Fail("Element Not Expected '" + NameOf(item) + "'");
                ok = false;
            }
        }
    }
    // An error inside the XML parser gets a message of just the prefix and position, unless a
    // message was already recorded.
    if (mXMLParser->HasFailed()) Fail("");
    mXMLParser.reset();
    return !mHasFailed;
}

bool PropertiesParser::ParseContainer(const char* childName,
                                      bool (PropertiesParser::*parseChild)()) {
    XMLItem item;
    while (mXMLParser->NextItem(item)) {
        // This is the End item that closes this element; a child's End item is consumed by the
        // child's own parse or by SkipToEndTag.
        if (item.mType == XMLItemType::End) return true;
        if (item.mType == XMLItemType::Text) {
            Fail("Element Not Expected '" + NameOf(item) + "'");
            return false;
        }
        if (item.NameIs(childName)) {
            if (!(this->*parseChild)()) return false;
        } else if (!SkipToEndTag(NameOf(item))) {
            return false;
        }
    }
    // The input ran out before this element closed.
    return false;
}

bool PropertiesParser::ParseWorkbook() {
    return ParseContainer("Worksheet", &PropertiesParser::ParseWorksheet);
}

bool PropertiesParser::ParseWorksheet() {
    return ParseContainer("Table", &PropertiesParser::ParseTable);
}

bool PropertiesParser::ParseTable() {
    XMLItem item;
    std::wstring key, value;
    while (mXMLParser->NextItem(item)) {
        if (item.mType == XMLItemType::End) return true;
        if (item.mType == XMLItemType::Text) {
            Fail("Element Not Expected '" + NameOf(item) + "'");
            return false;
        }
        if (item.NameIs("Row")) {
            if (!ParseRow(key, value)) return false;
            // Rows whose first cell is empty are dropped, and key and value are cleared for the
            // next row.
            if (!key.empty() && mApplication) mApplication->StoreText(NarrowString(key), value);
            key.clear();
            value.clear();
        } else if (!SkipToEndTag(NameOf(item))) {
            return false;
        }
    }
    return false;
}

bool PropertiesParser::ParseRow(std::wstring& key, std::wstring& value) {
    key.clear();
    value.clear();
    int cells = 0;
    XMLItem item;
    while (mXMLParser->NextItem(item)) {
        if (item.mType == XMLItemType::End) return true;
        if (item.mType == XMLItemType::Text) {
            Fail("Element Not Expected '" + NameOf(item) + "'");
            return false;
        }
        // Only the first two Cell elements are read, cell 0 into key and cell 1 into value: a row
        // of cells A, B, C stores A -> B and skips C whole.
        if (item.NameIs("Cell") && cells < 2) {
            if (!ParseCell(cells == 0 ? key : value)) return false;
            ++cells;
        } else if (!SkipToEndTag(NameOf(item))) {
            return false;
        }
    }
    return false;
}

bool PropertiesParser::ParseCell(std::wstring& text) {
    XMLItem item;
    while (mXMLParser->NextItem(item)) {
        if (item.mType == XMLItemType::End) return true;
        if (item.mType == XMLItemType::Text) {
            Fail("Element Not Expected '" + NameOf(item) + "'");
            return false;
        }
        if (item.NameIs("Data")) {
            // ReadElementText clears its target, so with several Data elements the last one wins.
            if (!ReadElementText(text)) return false;
        } else if (!SkipToEndTag(NameOf(item))) {
            return false;
        }
    }
    return false;
}

bool PropertiesParser::ParseDataroot() {
    XMLItem item;
    std::wstring key, value;
    while (mXMLParser->NextItem(item)) {
        if (item.mType == XMLItemType::End) return true;
        if (item.mType == XMLItemType::Text) {
            Fail("Element Not Expected '" + NameOf(item) + "'");
            return false;
        }
        // Unlike at the workbook levels, any element other than Row here is an error and is not
        // skipped.
        if (!item.NameIs("Row")) {
            Fail("Invalid Section '" + NameOf(item) + "'");
            return false;
        }
        if (!ParseStringDef(key, value)) return false;
        // ParseTable checks for an empty key but this does not, so a Row without an Id is stored
        // under the empty key.
        if (mApplication) mApplication->StoreText(NarrowString(key), value);
    }
    return false;
}

bool PropertiesParser::ParseStringDef(std::wstring& key, std::wstring& value) {
    key.clear();
    value.clear();
    XMLItem item;
    while (mXMLParser->NextItem(item)) {
        if (item.mType == XMLItemType::End) return true;
        if (item.mType == XMLItemType::Text) {
            Fail("Unexpected Element: '" + NameOf(item) + "'");
            return false;
        }
        // Id and String may come in either order; a repeated one replaces the earlier value, and a
        // missing one stays empty.
        if (item.NameIs("Id")) {
            if (!ReadElementText(key)) return false;
        } else if (item.NameIs("String")) {
            if (!ReadElementText(value)) return false;
        } else {
            Fail("Invalid Section '" + NameOf(item) + "'");
            return false;
        }
    }
    return false;
}

bool PropertiesParser::ReadElementText(std::wstring& text) {
    text.clear();
    XMLItem item;
    while (mXMLParser->NextItem(item)) {
        if (item.mType == XMLItemType::End) return true;
        if (item.mType == XMLItemType::Text) {
            // The text is assigned, not appended, so if several Text items come before the End
            // item, only the last is kept.
            text = item.mText;
        } else {
            Fail("Unexpected Section: '" + NameOf(item) + "'");
            return false;
        }
    }
    return false;
}

// This consumes items up to the first End item carrying that name, nested children included, and
// returns false if the input ends first.
bool PropertiesParser::SkipToEndTag(const std::string& name) {
    XMLItem item;
    while (mXMLParser->NextItem(item))
        if (item.mType == XMLItemType::End && item.NameIs(name.c_str())) return true;
    return false;
}

}  // namespace Engine
