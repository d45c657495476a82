// The profile list: its rows, its buttons' states, the create dialog it
// opens (by itself when there is no profile), selecting and deleting.
#include <cstdlib>
#include <ctime>

#include "MenuScreensTestSupport.h"
#include "app/EditWidget.h"
#include "game/menus/TMenuChooseProfile.h"
#include "game/menus/TMenuCreateProfileDialog.h"
#include "game/shell/TProfileInfo.h"
#include "scene/Clip.h"
#include "scene/TRenderableString.h"

namespace MenuScreensTest {
namespace {

class ProfileListTest : public MenuScreensFixture {
protected:
    void SetUp() override {
        MenuScreensFixture::SetUp();
        // Dates are shown in local time.
        const char* zone = std::getenv("TZ");
        savedZone = zone ? zone : "";
        hadZone = zone != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        MenuScreensFixture::TearDown();
        if (hadZone)
            setenv("TZ", savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    std::shared_ptr<TMenuChooseProfile> OpenList() {
        menus->ShowDialog(EMenuId::ID_CHOOSE_PROFILE);
        Frames();
        return Top<TMenuChooseProfile>();
    }

    static std::wstring Text(TMenuChooseProfile& list, int row, const std::string& child) {
        return TextAt(list, "List.Slot" + std::to_string(row) + "." + child);
    }

    // "name*" for the selected row, "-" for an empty one.
    static std::string Rows(const TMenuChooseProfile& list) {
        std::string out;
        for (const auto& row : list.GetRows()) {
            out += out.empty() ? "" : " ";
            if (!row->mEntry) {
                out += "-";
                continue;
            }
            out += Engine::NarrowString(row->mEntry->GetName());
            if (row == list.GetSelectedRow()) out += "*";
            EXPECT_EQ(row->mButton->mChecked, row == list.GetSelectedRow());
            EXPECT_TRUE(row->mClip->IsVisible());
        }
        return out;
    }

    static std::string Enabled(const TMenuChooseProfile& list) {
        std::string out;
        for (const char* name : {"CreateButton", "DeleteButton", "SelectButton", "BackButton"})
            out += list.GetControl(name)->IsEnabled() ? "1" : "0";
        return out;
    }

    // Typed into the create dialog's field.
    void Type(const std::wstring& text) {
        const auto dialog = Top<TMenuCreateProfileDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->GetEditWidget()->ChooseFont(&font, nullptr);
        for (wchar_t ch : text) dialog->GetEditWidget()->OnCharTyped(ch);
    }

    TestFont font;
    std::string savedZone;
    bool hadZone = false;
};

TEST_F(ProfileListTest, RowsFollowTheStoreAndCreationStopsAtEight) {
    struct Row {
        int players;
        const char* rows;
        const char* enabled;
    };
    const Row rows[] = {
        {7, "P1* P2 P3 P4 P5 P6 P7 -", "1111"},
        {8, "P1* P2 P3 P4 P5 P6 P7 P8", "0111"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.players);
        Start(Players(row.players));
        const auto list = OpenList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetRows().size(), 8u);
        EXPECT_EQ(Rows(*list), row.rows);
        EXPECT_EQ(Enabled(*list), row.enabled);
        EXPECT_FALSE(list->GetRows().back()->mClip->IsVisible() && row.players < 8);
        app->StopApplication();
    }
}

// Ada is current, so her row shows the progress her selection wrote; Bea's
// row shows what her file holds.
TEST_F(ProfileListTest, ARowShowsNameDateLevelStageAndPoints) {
    Start({{L"Ada",
            {{"DifficultySelected", L"1"},
             {"CreationTime", L"1772712000"},
             {"Level", L"0"},
             {"Level0Stage", L"4"}}},
           {L"Bea",
            {{"DifficultySelected", L"1"},
             {"CreationTime", L"1772712000"},
             {"CurrentLevel", L"-1"},
             {"CurrentStage", L"-1"},
             {"PointCount", L"250"}}}});
    const auto list = OpenList();
    ASSERT_NE(list, nullptr);
    for (int row : {0, 1})
        for (const char* child : {"ProfileName", "TimeStamp", "Level", "Stage", "Points"})
            Text(*list, row, child);
    list->FillRows();
    EXPECT_EQ(Text(*list, 0, "ProfileName"), L"Ada");
    EXPECT_EQ(Text(*list, 0, "TimeStamp"), L"05/03/2026");
    EXPECT_EQ(Text(*list, 0, "Level"), L"Level: 1");
    EXPECT_EQ(Text(*list, 0, "Stage"), L"Stage: 5");
    EXPECT_EQ(Text(*list, 0, "Points"), L"Points: 0");
    EXPECT_EQ(Text(*list, 1, "ProfileName"), L"Bea");
    EXPECT_EQ(Text(*list, 1, "Level"), L"");
    EXPECT_EQ(Text(*list, 1, "Stage"), L"");
    EXPECT_EQ(Text(*list, 1, "Points"), L"Points: 250");
}

TEST_F(ProfileListTest, WithoutAnyProfileTheListAsksForOneAndClosesAfterwards) {
    for (const bool create : {false, true}) {
        SCOPED_TRACE(create ? "created" : "cancelled");
        Start();
        // The main menu's own mandatory dialog is put aside first.
        menus->ShowDialog(EMenuId::ID_BACK);
        Frames();
        ASSERT_EQ(Stack(), "MAIN");
        OpenList();
        EXPECT_EQ(Stack(), "MAIN [CHOOSE_PROFILE] [CREATE_PROFILE]");
        const auto list =
            std::dynamic_pointer_cast<TMenuChooseProfile>(menus->GetStack()[1].mScreen);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Enabled(*list), "1000");
        if (create) {
            Type(L"Ada");
            ClickTop("CreateButton");
        } else {
            ClickTop("CancelButton");
        }
        Frames();
        // A new player is asked for the difficulty once the list has closed.
        EXPECT_EQ(Stack(), create ? "MAIN [CHOOSE_DIFFICULTY_DIALOG]" : "MAIN");
        EXPECT_EQ(CurrentName(), create ? L"Ada" : L"<none>");
        if (create) Profiles()->DeleteCurrentProfile();
        app->StopApplication();
    }
}

TEST_F(ProfileListTest, OnlyTheCreateButtonClosesTheListAfterCreating) {
    struct Row {
        const char* how;
        const char* stack;
        const char* rows;
    };
    const Row rows[] = {
        // The main menu then asks the new player for the difficulty.
        {"button", "MAIN [CHOOSE_DIFFICULTY_DIALOG]", nullptr},
        {"enter", "MAIN [CHOOSE_PROFILE]", "Ada Zed* - - - - - -"},
        {"cancel", "MAIN [CHOOSE_PROFILE]", "Ada* - - - - - - -"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        Start({Chosen(L"Ada")});
        const auto list = OpenList();
        ASSERT_NE(list, nullptr);
        const EventTrace trace;
        ClickTop("CreateButton");
        EXPECT_EQ(trace.Lines(), Log{"PROFILE action=create"});
        ASSERT_EQ(Stack(), "MAIN [CHOOSE_PROFILE] [CREATE_PROFILE]");
        Type(L"Zed");
        const std::string how = row.how;
        if (how == "button")
            ClickTop("CreateButton");
        else if (how == "enter")
            Top<TMenuCreateProfileDialog>()->GetEditWidget()->OnKeyPressed(13);
        else
            ClickTop("CancelButton");
        Frames();
        EXPECT_EQ(Stack(), row.stack);
        if (row.rows) {
            EXPECT_EQ(Rows(*list), row.rows);
        }
        EXPECT_EQ(CurrentName(), how == "cancel" ? L"Ada" : L"Zed");
        if (how != "cancel") Profiles()->DeleteCurrentProfile();
        app->StopApplication();
    }
}

TEST_F(ProfileListTest, SelectingMakesTheRowsPlayerCurrentAndCloses) {
    Start({Chosen(L"Ada"), Chosen(L"Bea")});
    const auto list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Rows(*list), "Ada* Bea - - - - - -");
    Click(*list, "SelectSlot1Button");
    EXPECT_EQ(Rows(*list), "Ada Bea* - - - - - -");
    // A second click keeps the row selected.
    Click(*list, "SelectSlot1Button");
    EXPECT_EQ(Rows(*list), "Ada Bea* - - - - - -");
    const EventTrace trace;
    ClickTop("SelectButton");
    EXPECT_EQ(CurrentName(), L"Bea");
    EXPECT_EQ(Stack(), "MAIN");
    EXPECT_EQ(trace.Lines(), Log{"PROFILE action=select"});
}

TEST_F(ProfileListTest, DeletingThePlayerCurrentAtOpeningLetsBackTakeTheSelection) {
    Start({Chosen(L"Ada"), Chosen(L"Bea"), Chosen(L"Cy")});
    const auto list = OpenList();
    ASSERT_NE(list, nullptr);
    const EventTrace trace;
    ClickTop("DeleteButton");
    EXPECT_EQ(Stack(), "MAIN [CHOOSE_PROFILE] [CONFIRM_DIALOG]");
    ClickTop("NoButton");
    EXPECT_EQ(Rows(*list), "Ada* Bea Cy - - - - -");
    ClickTop("DeleteButton");
    ClickTop("YesButton");
    EXPECT_EQ(trace.Lines(), Log(2, "PROFILE action=delete"));
    EXPECT_EQ(Stack(), "MAIN [CHOOSE_PROFILE]");
    EXPECT_EQ(Rows(*list), "Bea* Cy - - - - - -");
    EXPECT_EQ(CurrentName(), L"Bea");

    Click(*list, "SelectSlot1Button");
    ClickTop("BackButton");
    EXPECT_EQ(CurrentName(), L"Cy");
    EXPECT_EQ(Stack(), "MAIN");
}

TEST_F(ProfileListTest, DeletingTheLastPlayerLeavesNothingSelected) {
    Start({Chosen(L"Ada")});
    const auto list = OpenList();
    ASSERT_NE(list, nullptr);
    ClickTop("DeleteButton");
    ClickTop("YesButton");
    EXPECT_EQ(Rows(*list), "- - - - - - - -");
    EXPECT_EQ(list->GetSelectedRow(), nullptr);
    EXPECT_EQ(Enabled(*list), "1000");
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(Profiles()->GetProfileCount(), 0);
}

}  // namespace
}  // namespace MenuScreensTest
