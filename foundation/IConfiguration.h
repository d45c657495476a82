#pragma once
// The settings interface of the application shell. Every operation acts on
// the global settings profile; nothing reaches the disk before Save.
#include <string>

namespace Engine {

class IConfiguration {
public:
    virtual bool Save() = 0;
    virtual bool GetString(const std::string& key, std::string* out,
                           const std::string& defaultValue) = 0;
    virtual bool GetInt(const std::string& key, int* out, int defaultValue) = 0;
    virtual bool GetBool(const std::string& key, bool* out, bool defaultValue) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;

protected:
    // Never destroyed through this interface.
    ~IConfiguration() = default;
};

}  // namespace Engine
