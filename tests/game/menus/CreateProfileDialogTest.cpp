// The profile creation dialog: which characters a name may hold, its length,
// names already used in any letter case, the first (mandatory) profile, and
// a store that refuses the profile.
#include <clocale>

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

    // "warning" or "info": the note the dialog shows.
    static std::string Note(TMenuCreateProfileDialog& dialog) {
        const auto root = dialog.GetScene()->GetRootClip();
        const bool warning = root->FindChild("Dialog.Warning")->IsVisible();
        const bool info = root->FindChild("Dialog.Info")->IsVisible();
        return warning == info ? "both or neither" : (warning ? "warning" : "info");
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

}  // namespace
}  // namespace MenuScreensTest
