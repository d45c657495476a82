// The damaged-profile report over a user folder holding damaged profile
// files, the credits, and the registration of this library's screens.
#include <fstream>

#include "SettingsLevelsFixture.h"
#include "foundation/ProfileManager.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/TMenuCredits.h"
#include "game/menus/TMenuReportProfileCorruptionDialog.h"
#include "game/menus/TMenuSelectLevel.h"
#include "game/menus/TMenuSettingsDialog.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/TProfileManager.h"

namespace MenusMore {
namespace {

constexpr int kEscape = 27;

class ReportTest : public MenusFixture {
protected:
    // Files Profile_01 ... of text that is no profile: each is listed as
    // damaged under its file name.
    void StartWithDamagedFiles(int count) {
        for (int i = 1; i <= count; ++i) {
            std::ofstream out(UserPath("Profile_0" + std::to_string(i) + ".xml"));
            out << "garbage that is no archive";
        }
        store->ScanProfiles();
        StartApplication();
        Menus()->SwitchTo(EMenuId::ID_MAIN);
        Menus()->ShowDialog(EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG);
        Frame();
    }
};

TEST_F(ReportTest, EntriesFillTheSlotsInListOrderAndTheRestKeepTheirText) {
    struct Case {
        int entries;
        std::vector<std::wstring> slots;
    };
    const std::wstring kept = L"FREE_SLOT";
    const Case cases[] = {
        {3, {L"Profile_01.xml", L"Profile_02.xml", L"Profile_03.xml", kept, kept}},
        // More entries than slots: the extra ones are not shown.
        {7,
         {L"Profile_01.xml", L"Profile_02.xml", L"Profile_03.xml", L"Profile_04.xml",
          L"Profile_05.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        StartWithDamagedFiles(c.entries);
        ASSERT_EQ(Profiles()->GetCorruptProfiles().size(), static_cast<size_t>(c.entries));
        ASSERT_TRUE(TopAs<TMenuReportProfileCorruptionDialog>());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(TextOf("Dialog.Slot0" + std::to_string(i) + ".Text"), c.slots[i]) << i;
        EXPECT_EQ(TextOf("Dialog.Slot00.TextShadow"), c.slots[0]);
        app->StopApplication();
        app.reset();
    }
}

TEST_F(ReportTest, OkClosesAndEscapeOnlyWhileAllowed) {
    StartWithDamagedFiles(1);
    Menus()->SetEscapeEnabled(false);
    Top()->OnKeyDown(kEscape);
    Frame();
    EXPECT_EQ(TopId(), EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG);
    Menus()->SetEscapeEnabled(true);
    Top()->OnKeyDown(kEscape);
    Frame();
    EXPECT_EQ(TopId(), EMenuId::ID_MAIN);

    Menus()->ShowDialog(EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG);
    Frame();
    Click("OKButton");
    Frame();
    EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
}

TEST_F(ReportTest, CreditsIgnoreEscapeAndLeaveThroughTheirSceneTargets) {
    StartApplication();
    Menus()->SetEscapeEnabled(true);
    Menus()->SwitchTo(EMenuId::ID_SELECT_LEVEL);
    Menus()->ShowDialog(EMenuId::ID_CREDITS);
    Frame();
    ASSERT_TRUE(TopAs<TMenuCredits>());
    Top()->OnKeyDown(kEscape);
    Frame();
    EXPECT_EQ(TopId(), EMenuId::ID_CREDITS);
    Click("CloseButton");
    Frame();
    EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
}

TEST(MenuScreensTest, RegistersEachScreenClassOnTheFileItIsGiven) {
    RegisterMenuScreens();
    struct Case {
        int32_t id;
        bool (*isClass)(const std::shared_ptr<TMenuBase>&);
    };
    const Case cases[] = {
        {EMenuId::ID_SETTINGS_DIALOG,
         [](const std::shared_ptr<TMenuBase>& s) {
             return !!std::dynamic_pointer_cast<TMenuSettingsDialog>(s);
         }},
        {EMenuId::ID_SELECT_LEVEL,
         [](const std::shared_ptr<TMenuBase>& s) {
             return !!std::dynamic_pointer_cast<TMenuSelectLevel>(s);
         }},
        {EMenuId::ID_CREDITS,
         [](const std::shared_ptr<TMenuBase>& s) {
             return !!std::dynamic_pointer_cast<TMenuCredits>(s);
         }},
        {EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG,
         [](const std::shared_ptr<TMenuBase>& s) {
             return !!std::dynamic_pointer_cast<TMenuReportProfileCorruptionDialog>(s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::shared_ptr<TMenuBase> screen = CreateGameScreen(c.id, nullptr, "screen.xml");
        ASSERT_TRUE(screen);
        EXPECT_TRUE(c.isClass(screen));
        EXPECT_EQ(screen->GetSceneFile(), "screen.xml");
        EXPECT_EQ(screen->GetSelf(), screen);
        RegisterGameScreenFactory(c.id, nullptr);
    }
}

}  // namespace
}  // namespace MenusMore
