// Loads a profile file as listing and opening a profile would. Whatever loads
// must also save, and read back to the same values: a profile that could be
// opened but not kept would be lost on the next save.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/PlayerProfile.h"
#include "foundation/ProfileArchive.h"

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
    return 0;
}
