// Bytes as one stored profile beside two good ones: the game's profile list
// starts over them and shuts down. No file is ever deleted, and a file that
// was set aside keeps its bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "foundation/CurrentProfile.h"
#include "foundation/IProfileServices.h"
#include "foundation/Paths.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileArchive.h"
#include "foundation/ProfileManager.h"
#include "foundation/Strings.h"
#include "fuzz/FuzzTempFolder.h"
#include "game/shell/TCuravelProfile.h"
#include "game/shell/TProfileManager.h"

namespace {

namespace fs = std::filesystem;

// Hands the profile code whatever manager is in store; the input sets store before installing this
// object and resets it afterwards, and the volumes and cursor flag are fixed.
class Services final : public Engine::IProfileServices {
public:
    std::shared_ptr<Engine::ProfileManager> GetProfileManager() override { return store; }
    void ProfileChanged(const std::shared_ptr<Engine::PlayerProfile>&) override {}
    float MusicVolume() override { return 0.75f; }
    float SfxVolume() override { return 0.75f; }
    bool UsesCustomCursors() override { return true; }
    std::shared_ptr<Engine::ProfileManager> store;
};

const fs::path& Folder() {
    return FuzzSupport::FuzzTempFolder("fuzz-profile-list-");
}

void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Folder() / name, std::ios::binary) << bytes;
}

std::string Read(const std::string& name) {
    std::ifstream in(Folder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& name) {
    return fs::exists(Folder() / name);
}

std::string GoodProfile(const std::wstring& name) {
    Engine::PlayerProfile profile;
    profile.SetName(name);
    profile.SetWString("1.PlayingTime", L"5");
    std::string bytes;
    Engine::ProfileArchive::Write(profile, bytes);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The folder is emptied first so that the checks at the end see only this input's files, not a
    // ".unreadable" copy left by an earlier one.
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
    // The two good profiles are built once and rewritten on every input, so only Profile_02
    // varies.
    static const std::string ann = GoodProfile(L"Ann");
    static const std::string cid = GoodProfile(L"Cid");
    Write("Profile_01.xml", ann);
    Write("Profile_02.xml", input);
    // The companion file has known bytes, so the end checks can tell whether it stayed beside its
    // profile or was set aside with it.
    Write("Profile_02.locsave", "companion");
    Write("Profile_03.xml", cid);
    // Points user data at the temp folder, as a wide string ending in a slash.
    Engine::SetUserDataFolder(Engine::WidenString(Folder().string()) + L"/");

    static Services services;
    // Each input gets a new manager, which loads the global profile before the services are
    // installed.
    services.store = std::make_shared<Engine::ProfileManager>(1);
    services.store->LoadGlobalProfile();
    Engine::SetProfileServices(&services);
    {
        // The block scope destroys the list before the current profile and the services are
        // cleared below.
        const std::shared_ptr<TProfileManager> list =
            TProfileManager::Create(nullptr, &TCuravelProfile::Create);
        list->Init();
        list->Shutdown();
    }
    // Clearing the current profile and services, then the store, leaves no profile state for the
    // next input, while the static services object itself lives on.
    Engine::SetCurrentProfile(nullptr);
    Engine::SetProfileServices(nullptr);
    services.store.reset();

    // The neighbours of the fuzzed profile must survive, whatever it held.
    if (!Exists("Profile_01.xml") || !Exists("Profile_03.xml")) std::abort();
    if (Exists("Profile_02.xml")) {
        // Listed and opened, or not listed at all: never written.
        if (Read("Profile_02.xml") != input || !Exists("Profile_02.locsave")) std::abort();
    } else {
        // A file set aside must carry the ".unreadable" suffix, and its companion must be moved
        // with it, bytes unchanged.
        if (Read("Profile_02.xml.unreadable") != input) std::abort();
        if (Read("Profile_02.locsave.unreadable") != "companion") std::abort();
    }
    return 0;
}
