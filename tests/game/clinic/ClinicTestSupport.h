#pragma once
// The Clinic over the real screen registry, profile list and scene loader,
// on a Direct3D 9 device drawing into memory (so entries and tooltips have
// their images' sizes). The test's folder is the working folder, holding
// "properties/level/Clinic.xml" and "properties/menu/MenuBuyDialog.xml"
// made from the fixtures, and the user folder with the player "Ann".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/System.h"
#include "app/TestApplication.h"
#include "foundation/CurrentProfile.h"
#include "foundation/IProfileServices.h"
#include "foundation/Paths.h"
#include "foundation/ProfileManager.h"
#include "game/clinic/ClinicScreens.h"
#include "game/clinic/TClinicGame.h"
#include "game/clinic/TMenuBuyDialog.h"
#include "game/config/TConfig.h"
#include "game/config/TUpgradeConfig.h"
#include "game/shell/CaraduneModule.h"
#include "game/shell/GameModules.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/ScreenTestSupport.h"
#include "game/shell/TCuravelProfile.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "game/shell/TTutorial.h"
#include "graphics/GraphicsServices.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRenderableString.h"

namespace ClinicTest {

namespace fs = std::filesystem;

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(GAME_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the first `from` of the text; the test fails when there is none.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Where the Clinic leads: plain screens stand in for them.
const int32_t kPlainScreens[] = {EMenuId::ID_MAIN, EModuleScreen::ID_CURAVEL_GAME};

class ClinicFixture : public ScreenTest::ScreenFixture, public Engine::IProfileServices {
protected:
    void SetUp() override {
        savedFolder = fs::current_path();
        ScreenFixture::SetUp();
        ASSERT_TRUE(kCaraduneModuleLinked);
        ASSERT_NE(SelectGameModule("Caradune"), nullptr);
        fs::current_path(files.Path());
        Engine::SetGameSize(1024, 768);
        Engine::SetUserDataFolder(Engine::WidenString(files.File("user")) + L"/");
        fs::create_directories(files.File("user"));
        Engine::SetProfileServices(this);
        store->LoadGlobalProfile();
        profiles = TProfileManager::Create(app, &TCuravelProfile::Create);
        app->profiles = profiles;
        app->texts["UPG_B"] = L"Bed";
        screens.widgetManager = widgets;
        app->screens = &screens;
        menus = TMenuManager::Create(app, EMenuId::ID_NONE);
        menus->SetEventReporter([](const std::string&, const std::string&) {});
        app->menus = menus;
        RegisterClinicScreens();
        for (int32_t id : kPlainScreens) RegisterGameScreenFactory(id, &TMenuBase::CreatePlain);
        WriteScenes(ReadFixture("ClinicScene.xml"), ReadFixture("BuyDialog.xml"));
        ASSERT_TRUE(profiles->CreateProfile(L"Ann"));
        // The skip question is not asked: the tutorial starts at once.
        Player()->SetAllTutorialsFlags(false, true);
    }

    void TearDown() override {
        screens.StopApplication();
        clinic.reset();
        app->menus.reset();
        menus.reset();
        RegisterGameScreenFactory(EModuleScreen::ID_CLINIC_GAME, nullptr);
        RegisterGameScreenFactory(EModuleScreen::ID_BUY_DIALOG, nullptr);
        for (int32_t id : kPlainScreens) RegisterGameScreenFactory(id, nullptr);
        if (profiles) profiles->Shutdown();
        app->profiles.reset();
        profiles.reset();
        Engine::SetCurrentProfile(nullptr);
        Engine::SetProfileServices(nullptr);
        Engine::SetUserDataFolder(L"");
        fs::current_path(savedFolder);
        ScreenFixture::TearDown();
    }

    void WriteScenes(const std::string& clinicScene, const std::string& dialogScene) {
        files.Write("properties/level/Clinic.xml", clinicScene);
        files.Write("properties/menu/MenuBuyDialog.xml", dialogScene);
    }

    // IProfileServices
    std::shared_ptr<Engine::ProfileManager> GetProfileManager() override { return store; }
    void ProfileChanged(const std::shared_ptr<Engine::PlayerProfile>&) override {}
    float MusicVolume() override { return 1.0f; }
    float SfxVolume() override { return 1.0f; }
    bool UsesCustomCursors() override { return true; }

    std::shared_ptr<TGameProfile> Player() const {
        return std::dynamic_pointer_cast<TGameProfile>(profiles->GetCurrentProfile());
    }

    // A player who has seen the tutorial, with these hearts.
    void Returning(int hearts) {
        Player()->SetInt("Clinic.TutorialDone", 1);
        Player()->SetSpecialPointCount(hearts);
    }
    // The item's upgrade owned (level 0) with this look.
    void Own(const std::string& upgrade, const std::string& item, int variant) {
        Player()->SetInt("Level_01." + upgrade, 0);
        Player()->SetInt("Clinic." + item, variant);
    }

    // Opens the Clinic as the menu manager does and runs one tick.
    std::shared_ptr<TClinicGame> Open() {
        menus->SwitchTo(EModuleScreen::ID_CLINIC_GAME);
        screens.AdvanceFrame(0.0f);
        clinic = std::dynamic_pointer_cast<TClinicGame>(menus->GetTopScreen());
        EXPECT_TRUE(clinic);
        if (clinic) clinic->TickTimed(0.0f);
        return clinic;
    }

    std::shared_ptr<TMenuBuyDialog> TopDialog() {
        screens.AdvanceFrame(0.0f);
        return std::dynamic_pointer_cast<TMenuBuyDialog>(menus->GetTopScreen());
    }

    int32_t TopId() const {
        const MenuStackEntry* top = menus->GetTopEntry();
        return top ? top->mId : -1;
    }
    std::string GameplayLog() const {
        std::ifstream in(files.File("user/GameplayLog.txt"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Leaves the Clinic for the screen "ID_NEXT" stands for; the Clinic is
    // released with the next frame.
    void Leave(const std::string& how = "BackButton") {
        Click(clinic, how);
        clinic.reset();
        screens.AdvanceFrame(0.0f);
    }

    std::shared_ptr<TUpgradeConfig> Upgrade(const std::string& name) const {
        return clinic->GetConfig()->GetUpgrades().at(name);
    }
    std::shared_ptr<TMenuControl> Entry(const std::string& name) const {
        for (const auto& entry : clinic->GetEntries())
            if (entry->mName == name) return entry;
        return nullptr;
    }
    std::shared_ptr<Engine::Clip> ClinicClip(const std::string& path) const {
        return clinic->GetScene()->GetRootClip()->FindChild(path);
    }
    // A look is shown when its clip and its image both are.
    bool LookShown(const std::string& path) const {
        const auto clip = ClinicClip(path);
        const auto image = Engine::GetClipContentAs<Engine::TImageExRenderable>(clip);
        return clip && image && clip->IsVisible() && image->IsShown();
    }
    static std::wstring TextOf(const std::shared_ptr<Engine::Clip>& clip) {
        const auto text = Engine::GetClipContentAs<Engine::TRenderableString>(clip);
        return text ? text->GetText() : L"<none>";
    }
    // The menu registry's click: the hook, then the control's target.
    void Click(const std::shared_ptr<TMenuBase>& screen, const std::string& control) {
        const auto found = screen->GetControl(control);
        ASSERT_TRUE(found) << control;
        screen->OnButtonClick(found->mId, 0);
    }
    void Hover(const std::shared_ptr<TMenuControl>& control) {
        const Engine::WidgetPoint at = control->mWidget->GetScreenPosition();
        PointerAt(static_cast<float>(at.x + 2), static_cast<float>(at.y + 2));
    }

    std::shared_ptr<Engine::ProfileManager> store = std::make_shared<Engine::ProfileManager>(1);
    std::shared_ptr<TProfileManager> profiles;
    EngineTest::TestApplication screens;
    std::shared_ptr<TMenuManager> menus;
    std::shared_ptr<TClinicGame> clinic;
    fs::path savedFolder;
};

}  // namespace ClinicTest
