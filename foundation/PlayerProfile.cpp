/*
 * Stores each profile value as wide text in one map under a qualified key, so every typed setter
 * ends in SetWString and every getter in Find, and both pass the plain key through QualifyKey
 * first. The getters report whether a stored value was usable and otherwise write the caller's
 * default; with a null out pointer only the result is given.
 */
#include "foundation/PlayerProfile.h"

#include <boost/lexical_cast.hpp>

#include "foundation/IProfileServices.h"
#include "foundation/ProfileManager.h"
#include "foundation/Strings.h"

namespace Engine {

PlayerProfile::PlayerProfile() : mName(L"Player") {}

// The qualification depends on the running program's services: with no services or no manager the
// key is used as given, so a value set then may sit under a different key than later lookups use.
std::string PlayerProfile::QualifyKey(const std::string& key) {
    IProfileServices* services = GetProfileServices();
    std::shared_ptr<ProfileManager> manager = services ? services->GetProfileManager() : nullptr;
    return manager ? manager->QualifyKey(key) : key;
}

const std::wstring* PlayerProfile::Find(const std::string& key) const {
    auto found = mVariables.find(QualifyKey(key));
    return found == mVariables.end() ? nullptr : &found->second;
}

bool PlayerProfile::HasValue(const std::string& key) const {
    return Find(key) != nullptr;
}

void PlayerProfile::SetString(const std::string& key, const std::string& value) {
    SetWString(key, WidenString(value));
}

void PlayerProfile::SetWString(const std::string& key, const std::wstring& value) {
    mVariables[QualifyKey(key)] = value;
}

void PlayerProfile::SetInt(const std::string& key, int value) {
    SetWString(key, std::to_wstring(value));
}

void PlayerProfile::SetBool(const std::string& key, bool value) {
    SetWString(key, value ? L"1" : L"0");
}

void PlayerProfile::SetFloat(const std::string& key, float value) {
    // lexical_cast writes a float with nine significant digits.
    SetWString(key, boost::lexical_cast<std::wstring>(value));
}

bool PlayerProfile::GetString(const std::string& key, std::string* out,
                              const std::string& defaultValue) const {
    const std::wstring* value = Find(key);
    // A null `out` still reports presence, so GetString(key, nullptr, "") works as a typed
    // HasValue.
    if (out) *out = value ? NarrowString(*value) : defaultValue;
    return value != nullptr;
}

bool PlayerProfile::GetWString(const std::string& key, std::wstring* out,
                               const std::wstring& defaultValue) const {
    const std::wstring* value = Find(key);
    if (out) *out = value ? *value : defaultValue;
    return value != nullptr;
}

std::string PlayerProfile::GetStringValue(const std::string& key,
                                          const std::string& defaultValue) const {
    const std::wstring* value = Find(key);
    return value ? NarrowString(*value) : defaultValue;
}

bool PlayerProfile::GetInt(const std::string& key, int* out, int defaultValue) const {
    const std::wstring* value = Find(key);
    int converted = 0;
    // try_lexical_convert accepts only a whole, in-range number: "12" gives 12 and true, while
    // "12a", "" or "99999999999" give the default and false.
    const bool ok = value && boost::conversion::try_lexical_convert(*value, converted);
    if (out) *out = ok ? converted : defaultValue;
    return ok;
}

bool PlayerProfile::GetBool(const std::string& key, bool* out, bool defaultValue) const {
    const std::wstring* value = Find(key);
    // Only the exact texts SetBool writes count: "true" or " 1" give the default and false.
    const bool ok = value && (*value == L"1" || *value == L"0");
    if (out) *out = ok ? *value == L"1" : defaultValue;
    return ok;
}

void PlayerProfile::SetMusicVolume(float volume) {
    SetFloat("MusicVolume", volume);
}

void PlayerProfile::SetSoundVolume(float volume) {
    SetFloat("SoundVolume", volume);
}

void PlayerProfile::SetUseGameCursors(bool use) {
    SetBool("UseGameCursors", use);
}

}  // namespace Engine
