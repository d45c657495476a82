// The profile creation dialog: which characters a name may hold, its length,
// names already used in any letter case, the first (mandatory) profile, a
// store that refuses the profile, and a profile whose file cannot be written.
#include <clocale>
#include <filesystem>
#include <fstream>

#include "MenuScreensTestSupport.h"
#include "app/EditWidget.h"
#include "game/menus/TMenuCreateProfileDialog.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace MenuScreensTest {
namespace {

class CreateProfileDialogTest : public MenuScreensFixture {
protected:
    std::shared_ptr<TMenuCreateProfileDialog> OpenDialog() {
        menus->ShowDialog(EMenuId::ID_CREATE_PROFILE);
        Frames();
        const auto dialog = Top<TMenuCreateProfileDialog>();
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_NE(dialog->GetEditWidget(), nullptr);
        }
        return dialog;
    }

    void Type(TMenuCreateProfileDialog& dialog, const std::wstring& text) {
        dialog.GetEditWidget()->ChooseFont(&font, nullptr);
        for (wchar_t ch : text) dialog.GetEditWidget()->OnCharTyped(ch);
    }

    // "warning", "info" or "save failed": the one note the dialog shows.
    static std::string Note(TMenuCreateProfileDialog& dialog) {
        const auto root = dialog.GetScene()->GetRootClip();
        std::string shown;
        for (const auto& note :
             {std::make_pair("Dialog.Warning", "warning"), std::make_pair("Dialog.Info", "info"),
              std::make_pair("Dialog.SaveFailed", "save failed")})
            if (root->FindChild(note.first)->IsVisible())
                shown += (shown.empty() ? "" : "+") + std::string(note.second);
        return shown.empty() ? "none" : shown;
    }

    TestFont font;
};

TEST_F(CreateProfileDialogTest, NamesTakeLettersDigitsAndUnderscoresOnly) {
    struct Row {
        const wchar_t* typed;
        const wchar_t* kept;
    };
    const Row rows[] = {
        {L" Ada", L"Ada"},
        {L"Ada Lee", L"AdaLee"},
        {L"a_b", L"a_b"},
        {L"Zed42", L"Zed42"},
        {L"a-b.c", L"abc"},
        {L"\tx\n", L"x"},
        {L"1234567890abcdef", L"1234567890abcde"},
    };
    Start({Chosen(L"Anna")});
    const std::string localeBefore = std::setlocale(LC_ALL, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(Engine::NarrowString(row.typed));
        const auto dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        Type(*dialog, row.typed);
        EXPECT_EQ(dialog->GetEditWidget()->GetText(), row.kept);
        EXPECT_TRUE(dialog->GetControl("CreateButton")->IsEnabled());
        EXPECT_EQ(Note(*dialog), "info");
        menus->ShowDialog(EMenuId::ID_BACK);
        Frames();
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), localeBefore);
}

TEST_F(CreateProfileDialogTest, ANameUsedInAnyLetterCaseCannotBeCreated) {
    Start({Chosen(L"Anna")});
    const auto dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->GetControl("CreateButton")->IsEnabled());
    for (const std::wstring name : {L"anna", L"Anna", L"ANNA"}) {
        SCOPED_TRACE(Engine::NarrowString(name));
        dialog->GetEditWidget()->AssignText(L"", false);
        Type(*dialog, name);
        EXPECT_FALSE(dialog->GetControl("CreateButton")->IsEnabled());
        EXPECT_EQ(Note(*dialog), "warning");
        dialog->GetEditWidget()->OnKeyPressed(13);
        EXPECT_EQ(Stack(), "MAIN [CREATE_PROFILE]");
        EXPECT_EQ(Profiles()->GetProfileCount(), 1);
    }
    // One more letter makes it a new name.
    Type(*dialog, L"b");
    EXPECT_TRUE(dialog->GetControl("CreateButton")->IsEnabled());
    EXPECT_EQ(Note(*dialog), "info");
}

TEST_F(CreateProfileDialogTest, TheFirstProfileCannotBeCancelledAndAsksForTheDifficulty) {
    Start();
    const auto dialog = Top<TMenuCreateProfileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsMandatory());
    EXPECT_FALSE(dialog->GetControl("CancelButton")->IsEnabled());
    Type(*dialog, L"Ada");
    ClickTop("CreateButton");
    EXPECT_EQ(Stack(), "MAIN [CHOOSE_DIFFICULTY_DIALOG]");
    EXPECT_EQ(CurrentName(), L"Ada");
    ClickTop("ExpertButton");
    EXPECT_EQ(Stack(), "MAIN");
    EXPECT_TRUE(Current()->GetExpertMode());
}

TEST_F(CreateProfileDialogTest, AProfileTheStoreRefusesIsNotReportedAsMade) {
    // Ten profile files fill the store.
    Start(Players(10));
    const std::wstring before = CurrentName();
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "enter" : "button");
        const auto dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->SetMandatory();
        int created = 0;
        dialog->SetOnCreated([&created] { ++created; });
        Type(*dialog, L"Zed");
        ASSERT_TRUE(dialog->GetControl("CreateButton")->IsEnabled());
        if (enter)
            dialog->GetEditWidget()->OnKeyPressed(13);
        else
            ClickTop("CreateButton");
        Frames();
        EXPECT_EQ(Stack(), "MAIN [CREATE_PROFILE]");
        EXPECT_EQ(Note(*dialog), "warning");
        EXPECT_EQ(created, 0);
        EXPECT_EQ(Profiles()->GetProfileCount(), 10);
        EXPECT_EQ(CurrentName(), before);
        menus->ShowDialog(EMenuId::ID_BACK);
        Frames();
    }
}

// The first profile in a user folder where nothing can be written: its
// parent is a plain file, which stops root as well. The dialog says the
// profile could not be saved (not that the name is taken), stderr names the
// file, and the window's close button still ends the program.
TEST_F(CreateProfileDialogTest, AFirstProfileThatCannotBeSavedSaysSoAndLeavesAWayOut) {
    Start();
    const auto dialog = Top<TMenuCreateProfileDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsMandatory());
    WriteFile("blocker", "a file, not a folder");
    const std::filesystem::path folder = Path("blocker") / "user";
    Engine::SetUserDataFolder(Engine::WidenString(folder.string()) + L"/");
    Type(*dialog, L"Ada");

    testing::internal::CaptureStderr();
    ClickTop("CreateButton");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Saving new profile failed. Filename: " +
                          (folder / "Profile_01.xml").string() + "\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(Stack(), "MAIN [CREATE_PROFILE]");
    EXPECT_EQ(Note(*dialog), "save failed");
    EXPECT_EQ(CurrentName(), L"<none>");
    EXPECT_EQ(Profiles()->GetProfileCount(), 0);
    // The name is free: Create stays on offer, and typing brings the info back.
    EXPECT_TRUE(dialog->GetControl("CreateButton")->IsEnabled());
    Type(*dialog, L"a");
    EXPECT_EQ(Note(*dialog), "info");

    app->OnCloseButton();
    EXPECT_TRUE(app->IsQuitting());
}

// A folder where the new file's temporary copy goes fails the write in a
// folder that takes the gameplay log. Once it is gone, Create makes the
// profile.
TEST_F(CreateProfileDialogTest, AProfileThatCannotBeSavedIsLoggedAndMadeOnceItCanBe) {
    Start();
    const auto dialog = Top<TMenuCreateProfileDialog>();
    ASSERT_NE(dialog, nullptr);
    std::filesystem::create_directory(Path("Profile_01.xml.tmp"));
    Type(*dialog, L"Ada");
    ClickTop("CreateButton");
    EXPECT_EQ(Note(*dialog), "save failed");
    EXPECT_NE(ReadFile("GameplayLog.txt")
                  .find(": Saving new profile failed. Filename: " +
                        Path("Profile_01.xml").string() + "\n"),
              std::string::npos)
        << ReadFile("GameplayLog.txt");
    EXPECT_EQ(Stack(), "MAIN [CREATE_PROFILE]");

    std::filesystem::remove(Path("Profile_01.xml.tmp"));
    ClickTop("CreateButton");
    EXPECT_EQ(Stack(), "MAIN [CHOOSE_DIFFICULTY_DIALOG]");
    EXPECT_EQ(CurrentName(), L"Ada");
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("Profile_01.xml")));
}

}  // namespace
}  // namespace MenuScreensTest
