#pragma once
// Runs the XML parser over a text and describes the items it gives, one
// string per item: "S:name{a=1,b=2}@line", "E:name@line", "T:text@line".
// Characters outside printable ASCII in texts show as "\u{hex}".
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/PakTestFiles.h"
#include "foundation/XMLParser.h"

namespace PakTest {

struct XmlRun {
    std::vector<std::string> items;
    bool failed = false;
};

inline std::string DescribeText(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(c));
            out += hex;
        }
    }
    return out;
}

inline std::string DescribeItem(const Engine::XMLItem& item, int line) {
    std::string out;
    switch (item.mType) {
        case Engine::XMLItemType::Start:
            out = std::string("S:") + item.mName + "{";
            for (auto it = item.mAttributes.begin(); it != item.mAttributes.end(); ++it)
                out += std::string(it == item.mAttributes.begin() ? "" : ",") + it->first + "=" +
                       it->second;
            out += "}";
            break;
        case Engine::XMLItemType::End:
            out = std::string("E:") + item.mName;
            break;
        case Engine::XMLItemType::Text:
            out = "T:" + DescribeText(item.mText);
            break;
        case Engine::XMLItemType::None:
            out = "none";
            break;
    }
    return out + "@" + std::to_string(line);
}

// Parses `bytes` written to a file, until NextItem answers false.
inline XmlRun RunXml(const TempFolder& folder, const std::string& bytes, int mode = 1,
                     bool force = true, bool ignoreAttributes = false) {
    Engine::XMLParser parser;
    XmlRun run;
    if (!parser.OpenFile(folder.Write("doc.xml", bytes), mode, force)) {
        run.failed = true;
        return run;
    }
    parser.SetIgnoreAttributes(ignoreAttributes);
    Engine::XMLItem item;
    while (parser.NextItem(item)) run.items.push_back(DescribeItem(item, parser.GetCurrentLine()));
    run.failed = parser.HasFailed();
    return run;
}

}  // namespace PakTest
