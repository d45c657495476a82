#pragma once
// The settings dialog, the level selection, the credits and the report over
// the real game application, screen registry and profile list: a fresh user
// data folder with the framework's profile store, screen files from
// tests/game/fixtures (the registry's "properties/menu/X.xml" is read as the
// fixture "X.xml"), images on a Direct3D 9 device drawing into memory, and
// spies for music, sound, cursors and the main loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ICursorManager.h"
#include "app/IMainLoop.h"
#include "app/InputManager.h"
#include "app/System.h"
#include "app/win32/WinZoomManager.h"
#include "foundation/IProfileServices.h"
#include "game/shell/TApplication.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "music/MusicInterface.h"
#include "scene/ContentSceneFixture.h"

namespace MenusMore {

using Log = std::vector<std::string>;

class MusicSpy : public Engine::MusicInterface {
public:
    explicit MusicSpy(Log* log) : mLog(log) {}
    bool LoadMusic(int32_t, const std::string&) override { return false; }
    void SelectGroup(const std::string& name) override { mLog->push_back("group " + name); }

private:
    Log* mLog;
};

class CursorSpy : public Engine::ICursorManager {
public:
    void CreateOsCursors() override {}
    void DestroyOsCursors() override {}
};

class LoopSpy : public Engine::IMainLoop {
public:
    void RunLoop() override {}
    void DestroyMainWindow() override {}
    bool IsFullscreen() override { return fullscreen; }
    void OpenFeedback() override { ++feedbacks; }
    bool fullscreen = false;
    int feedbacks = 0;
};

// The game application without resource manifests or the intro; sounds
// are written down by name.
class MenusApplication : public TApplication {
public:
    void LoadResourceManifests() override {}
    void AfterManifests() override {}
    void PlaySoundNamedSimple(const std::string& name) override { sounds.push_back(name); }
    bool IsFullscreenChosen() const { return mFullscreenChosen; }
    Log sounds;
};

class MenusFixture : public SceneContentTest::ContentSceneFixture, public Engine::IProfileServices {
protected:
    MenusFixture();
    ~MenusFixture() override;
    void SetUp() override;
    void TearDown() override;

    // IProfileServices: the application's live settings.
    std::shared_ptr<Engine::ProfileManager> GetProfileManager() override { return store; }
    void ProfileChanged(const std::shared_ptr<Engine::PlayerProfile>&) override {}
    float MusicVolume() override { return app ? app->MusicVolume() : 0.0f; }
    float SfxVolume() override { return app ? app->SfxVolume() : 0.0f; }
    bool UsesCustomCursors() override { return cursors->UsesCustomCursors(); }

    // Makes and starts the application over the user folder as it is.
    void StartApplication();
    // Frame steps of the application (screen operations run in them).
    void Frame(int count = 1);
    std::shared_ptr<TMenuManager> Menus() const { return app->GetMenuManager(); }
    std::shared_ptr<TProfileManager> Profiles() const { return app->GetProfileManager(); }
    std::shared_ptr<TGameProfile> Profile() const;
    // A new current player of that name.
    std::shared_ptr<TGameProfile> CreatePlayer(const std::wstring& name);
    int TopId() const;
    std::shared_ptr<TMenuBase> Top() const { return Menus()->GetTopScreen(); }
    template <class T>
    std::shared_ptr<T> TopAs() const {
        return std::dynamic_pointer_cast<T>(Top());
    }
    TMenuBase::ControlPtr Control(const std::string& name) const {
        return Top() ? Top()->GetControl(name) : nullptr;
    }
    // The button events of a click on the named control of the top screen.
    void Click(const std::string& name);
    // Presses the slider, drags it to `value` and, when asked, releases it.
    void Drag(const std::string& name, float value, bool release);
    // The displayed text of a clip of the top screen, under its root.
    std::wstring TextOf(const std::string& path) const;
    std::shared_ptr<Engine::Clip> ClipOf(const std::string& path) const;
    std::filesystem::path UserPath(const std::string& name) const { return root / name; }

    Log music;
    std::shared_ptr<Engine::WinZoomManager> zoom = std::make_shared<Engine::WinZoomManager>();
    std::shared_ptr<Engine::InputManager> input = std::make_shared<Engine::InputManager>();
    std::shared_ptr<CursorSpy> cursors = std::make_shared<CursorSpy>();
    std::shared_ptr<LoopSpy> loop = std::make_shared<LoopSpy>();
    std::shared_ptr<Engine::ProfileManager> store;
    std::shared_ptr<MenusApplication> app;
    std::filesystem::path root;

private:
    class Locator;
    std::unique_ptr<Locator> mLocator;
    std::filesystem::path mSavedFolder;
};

}  // namespace MenusMore
