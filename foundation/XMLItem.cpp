/*
 * Item reset and attribute access, each handed to the attribute map; a null name or value is
 * refused rather than stored.
 */
#include "foundation/XMLItem.h"

#include <cstring>

namespace Engine {

void XMLItem::Clear() {
    mType = XMLItemType::None;
    mName = nullptr;
    mText.clear();
    mAttributes.clear();
}

bool XMLItem::NameIs(const char* text) const {
    // Both must be non-null; the comparison is exact, whatever the attribute map's case setting.
    return mName && text && std::strcmp(mName, text) == 0;
}

bool XMLItem::GetAttribute(const char* name, const char*& value) const {
    if (!name) return false;
    const char* found = mAttributes.Find(name);
    if (!found) return false;
    value = found;
    return true;
}

bool XMLItem::GetAttributeString(const char* name, std::string& value) const {
    const char* text = nullptr;
    if (!GetAttribute(name, text)) return false;
    // The string takes a copy, so it stays valid after the parser's buffer changes.
    value = text;
    return true;
}

void XMLItem::SetAttribute(const char* name, const char* value) {
    if (name && value) mAttributes.insert_or_assign(name, value);
}

}  // namespace Engine
