/*
 * Reads a struct variable's fields by exact name and converts their text with the shared
 * conversion helpers. Every typed getter goes through FindField, so a scalar variable, which has
 * no field list, answers each read with the default and false.
 */
#include "scene/sVar.h"

#include <cstring>

#include "foundation/Conversions.h"

namespace Engine {

namespace {

// A found field answers true even when its text does not convert.
template <class T>
bool ReadField(const std::string* text, T& out, T defaultValue,
               bool (*convert)(const std::string&, T&, T)) {
    if (!text) {
        out = defaultValue;
        return false;
    }
    // The converter's own result is dropped, so the answer says only whether the field was found.
    convert(*text, out, defaultValue);
    return true;
}

}  // namespace

sVar::~sVar() = default;

const std::string* sVar::FindField(const char* name) const {
    if (!mFields || !name) return nullptr;
    const size_t length = std::strlen(name);
    // Lengths are compared before the bytes, so a field named "ab" does not match the name "a".
    // With duplicate names, the first in the list wins.
    for (const Field& field : *mFields)
        if (field.first.size() == length && std::memcmp(field.first.data(), name, length) == 0)
            return &field.second;
    return nullptr;
}

bool sVar::GetString(const char* name, std::string& out, const std::string& defaultValue) const {
    const std::string* text = FindField(name);
    out = text ? *text : defaultValue;
    return text != nullptr;
}

bool sVar::GetBool(const char* name, bool& out, bool defaultValue) const {
    return ReadField(FindField(name), out, defaultValue, StringToBool);
}

bool sVar::GetFloat(const char* name, float& out, float defaultValue) const {
    return ReadField(FindField(name), out, defaultValue, StringToFloat);
}

bool sVar::GetInt(const char* name, int& out, int defaultValue) const {
    return ReadField(FindField(name), out, defaultValue, StringToInt);
}

std::shared_ptr<sVar> sVar::Clone() const {
    auto copy = std::make_shared<sVar>();
    copy->mValue = mValue;
    // A new list, so later writes to the copy's fields do not show in the original.
    if (mFields) copy->mFields = std::make_shared<FieldList>(*mFields);
    return copy;
}

}  // namespace Engine
