#pragma once
// A fresh user data folder for profile tests, with the test itself standing in
// for the service locator (profile manager, application, cursor manager).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/CurrentProfile.h"
#include "foundation/IProfileServices.h"
#include "foundation/Paths.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileArchive.h"
#include "foundation/ProfileManager.h"
#include "foundation/Strings.h"

namespace ProfileTest {

namespace fs = std::filesystem;

class ProfileFolderTest : public ::testing::Test, public Engine::IProfileServices {
protected:
    void SetUp() override {
        savedFolder_ = fs::current_path();
        root_ = fs::canonical(fs::temp_directory_path()) /
                ("profile_test_" + std::to_string(std::random_device()()));
        fs::create_directories(root_);
        Engine::SetUserDataFolder(Engine::WidenString(root_.string()) + L"/");
        manager_ = std::make_shared<Engine::ProfileManager>(1);
        Engine::SetProfileServices(this);
    }

    void TearDown() override {
        Engine::SetCurrentProfile(nullptr);
        Engine::SetProfileServices(nullptr);
        Engine::SetUserDataFolder(L"");
        // No operation may leave the process in another folder.
        EXPECT_EQ(fs::current_path(), savedFolder_);
        fs::current_path(savedFolder_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // IProfileServices
    std::shared_ptr<Engine::ProfileManager> GetProfileManager() override { return manager_; }
    void ProfileChanged(const std::shared_ptr<Engine::PlayerProfile>& profile) override {
        changes_.push_back(profile);
    }
    float MusicVolume() override { return musicVolume_; }
    float SfxVolume() override { return sfxVolume_; }
    bool UsesCustomCursors() override { return customCursors_; }

    fs::path Path(const std::string& name) const { return root_ / name; }

    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream out(Path(name), std::ios::binary);
        out << bytes;
    }

    std::string ReadFile(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Every file and folder of the user data folder with its bytes, to show
    // that an operation changed nothing on disk.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            const std::string name = fs::relative(entry.path(), root_).string();
            files[name] = entry.is_directory() ? "<folder>" : ReadFile(name);
        }
        return files;
    }

    // A profile file as the store writes it, with a display name and values
    // under plain keys.
    static std::string ProfileFile(const std::wstring& name,
                                   const std::map<std::string, std::wstring>& values = {}) {
        Engine::PlayerProfile profile;
        profile.SetName(name);
        for (const auto& value : values) profile.SetWString(value.first, value.second);
        std::string bytes;
        EXPECT_TRUE(Engine::ProfileArchive::Write(profile, bytes));
        return bytes;
    }

    std::vector<std::wstring> ListedNames() const {
        std::vector<std::wstring> names;
        for (int i = 0; i < manager_->GetProfileCount(); ++i) {
            std::wstring name;
            manager_->GetProfileName(i, &name);
            names.push_back(name);
        }
        return names;
    }

    fs::path savedFolder_, root_;
    std::shared_ptr<Engine::ProfileManager> manager_;
    std::vector<std::shared_ptr<Engine::PlayerProfile>> changes_;
    float musicVolume_ = 0.75f;
    float sfxVolume_ = 0.5f;
    bool customCursors_ = true;
};

}  // namespace ProfileTest
