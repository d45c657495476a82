#pragma once
// A named set of stored values: one player's progress and options, or the
// global settings. Values are wide text under keys qualified with the game
// number; callers always pass the plain key.
#include <map>
#include <string>

namespace boost {
namespace serialization {
class access;
}
}  // namespace boost

namespace Engine {

class PlayerProfile {
public:
    PlayerProfile();

    // The file stem ("Profile_03", "globalcfg"); not stored in the file.
    const std::string& GetId() const { return mId; }
    void SetId(const std::string& id) { mId = id; }
    const std::wstring& GetName() const { return mName; }
    void SetName(const std::wstring& name) { mName = name; }

    // The stored form of `key`, through the profile manager of the running
    // program; unchanged when there is none.
    static std::string QualifyKey(const std::string& key);
    bool HasValue(const std::string& key) const;

    // Narrow text is widened byte by byte and read back narrowed the same way.
    void SetString(const std::string& key, const std::string& value);
    void SetWString(const std::string& key, const std::wstring& value);
    void SetInt(const std::string& key, int value);
    void SetBool(const std::string& key, bool value);
    // Nine significant digits: 0.1f is stored as "0.100000001".
    void SetFloat(const std::string& key, float value);

    // When the key is stored: out = the value and true; else out = the
    // default and false.
    bool GetString(const std::string& key, std::string* out, const std::string& defaultValue) const;
    bool GetWString(const std::string& key, std::wstring* out,
                    const std::wstring& defaultValue) const;
    std::string GetStringValue(const std::string& key, const std::string& defaultValue) const;
    // Strict: an integer is an optional sign and decimal digits only, a
    // boolean "1" or "0". Anything else gives the default and false.
    bool GetInt(const std::string& key, int* out, int defaultValue) const;
    bool GetBool(const std::string& key, bool* out, bool defaultValue) const;

    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    void SetUseGameCursors(bool use);

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned int version);

    const std::wstring* Find(const std::string& key) const;

    std::string mId;
    std::wstring mName;
    std::map<std::string, std::wstring> mVariables;
};

}  // namespace Engine
