// Loads a profile file as listing and opening a profile would. Whatever loads
// must also save, and read back to the same values: a profile that could be
// opened but not kept would be lost on the next save. Every typed getter
// then reads every key the profile holds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/PlayerProfile.h"
#include "foundation/ProfileArchive.h"

namespace {

// The keys as the writer stores them, between <first> and </first>.
std::vector<std::string> StoredKeys(const std::string& written) {
    std::vector<std::string> keys;
    static const std::string kOpen = "<first>", kClose = "</first>";
    for (size_t at = written.find(kOpen); at != std::string::npos; at = written.find(kOpen, at)) {
        at += kOpen.size();
        const size_t end = written.find(kClose, at);
        if (end == std::string::npos) break;
        keys.push_back(written.substr(at, end - at));
    }
    return keys;
}

void ReadEveryWay(const Engine::PlayerProfile& profile, const std::string& key) {
    std::string text;
    std::wstring wide;
    int number = 0;
    bool flag = false;
    const bool held = profile.HasValue(key);
    if (profile.GetString(key, &text, "d") != held || profile.GetWString(key, &wide, L"d") != held)
        std::abort();
    if (profile.GetStringValue(key, "d") != text) std::abort();
    if (!profile.GetInt(key, &number, 7) && number != 7) std::abort();
    if (!profile.GetBool(key, &flag, true) && !flag) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Engine::ProfileArchive;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::wstring name;
    ProfileArchive::ReadName(bytes, name);

    Engine::PlayerProfile profile;
    if (!ProfileArchive::ReadProfile(bytes, profile)) return 0;
    std::string written;
    if (!ProfileArchive::Write(profile, written)) std::abort();

    Engine::PlayerProfile again;
    std::string rewritten;
    if (!ProfileArchive::ReadProfile(written, again) || !ProfileArchive::Write(again, rewritten) ||
        rewritten != written)
        std::abort();
    for (const std::string& key : StoredKeys(written)) ReadEveryWay(again, key);
    return 0;
}
