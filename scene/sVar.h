#pragma once
// A scene variable: a value text ("var") or a struct of named text fields
// ("struct"). Its name is only its key in the scene's variable table.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class sVar {
public:
    using Field = std::pair<std::string, std::string>;
    using FieldList = std::vector<Field>;

    sVar() = default;
    virtual ~sVar();

    // Typed reads of a struct field, by exact name. True when the field
    // exists, even when its text does not convert and the default is stored;
    // false with the default for a missing field or a scalar variable.
    bool GetString(const char* name, std::string& out, const std::string& defaultValue) const;
    bool GetBool(const char* name, bool& out, bool defaultValue) const;
    bool GetFloat(const char* name, float& out, float defaultValue) const;
    bool GetInt(const char* name, int& out, int defaultValue) const;

    // An independent copy: fields are copied, not shared.
    std::shared_ptr<sVar> Clone() const;

    std::string mValue;                // a "var"'s value; empty for a struct
    std::shared_ptr<FieldList> mFields;  // none for a "var"

private:
    const std::string* FindField(const char* name) const;
};

}  // namespace Engine
