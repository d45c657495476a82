#pragma once
// The text of a profile file: a wide XML archive of Boost.Serialization in
// UTF-8, holding the entry "name" (the display name, all that listing the
// profiles reads) and then the entry "profile" (display name and values).
// Nothing here throws; damaged text gives a failure result.
#include <string>

namespace Engine {

class PlayerProfile;

class ProfileArchive {
public:
    enum class NameResult {
        Read,       // the name entry was read
        BadHeader,  // the archive header is missing, damaged or of an unknown version
        BadName,    // the header is sound but the name entry cannot be read
    };

    static NameResult ReadName(const std::string& bytes, std::wstring& name);
    // Fills `profile` (display name and values); on failure it may be half filled.
    static bool ReadProfile(const std::string& bytes, PlayerProfile& profile);
    // Written with the installed library's archive version; every key and
    // value reads back unchanged.
    static bool Write(const PlayerProfile& profile, std::string& bytes);
};

}  // namespace Engine
