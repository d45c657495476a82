#pragma once
// One item of the XML pull parser: a start tag with its attributes, an end
// tag or a run of text. Names and values point into the parser's buffer and
// stay valid while the parser lives and is not reopened.
#include <string>

#include "foundation/XMLAttributeMap.h"

namespace Engine {

enum class XMLItemType { None = 0, Start = 1, End = 2, Text = 3 };

class XMLItem {
public:
    // Attribute names compared ignoring case.
    XMLItem() : mAttributes(XMLAttributeLess{true}) {}
    // Attribute names compared exactly when `ignoreCase` is false.
    explicit XMLItem(bool ignoreCase) : mAttributes(XMLAttributeLess{ignoreCase}) {}

    void Clear();

    // False for an item without a name.
    bool NameIs(const char* text) const;
    // False (and `value` untouched) when the attribute is absent.
    bool GetAttribute(const char* name, const char*& value) const;
    bool GetAttributeString(const char* name, std::string& value) const;
    // Inserts or replaces; both texts must outlive the item's use.
    void SetAttribute(const char* name, const char* value);
    std::wstring GetText() const { return mText; }

    XMLItemType mType = XMLItemType::None;
    const char* mName = nullptr;  // none for a text item
    std::wstring mText;           // text items only
    XMLAttributeMap mAttributes;
};

}  // namespace Engine
