#include "foundation/XMLItem.h"

#include <cstring>

namespace Engine {

namespace {
inline unsigned char LowerByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
}  // namespace

bool XMLAttributeLess::operator()(const char* a, const char* b) const {
    if (!mIgnoreCase) return std::strcmp(a, b) < 0;
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        const unsigned char cx = LowerByte(*x);
        const unsigned char cy = LowerByte(*y);
        if (cx != cy) return cx < cy;
        if (cx == 0) return false;
    }
}

void XMLItem::Clear() {
    mType = XMLItemType::None;
    mName = nullptr;
    mText.clear();
    mAttributes.clear();
}

bool XMLItem::NameIs(const char* text) const {
    return mName && text && std::strcmp(mName, text) == 0;
}

bool XMLItem::GetAttribute(const char* name, const char*& value) const {
    if (!name) return false;
    auto found = mAttributes.find(name);
    if (found == mAttributes.end()) return false;
    value = found->second;
    return true;
}

bool XMLItem::GetAttributeString(const char* name, std::string& value) const {
    const char* text = nullptr;
    if (!GetAttribute(name, text)) return false;
    value = text;
    return true;
}

void XMLItem::SetAttribute(const char* name, const char* value) {
    if (name && value) mAttributes[name] = value;
}

}  // namespace Engine
