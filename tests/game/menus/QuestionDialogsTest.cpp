// The four question dialogs over the main menu: what each answer writes in
// the profile, reports and runs, with and without a current player, and
// which of them Escape closes.
#include "MenuScreensTestSupport.h"
#include "game/menus/TMenuConfirmDialog.h"
#include "game/menus/TMenuSkipTutorialDialog.h"
#include "game/menus/TMenuTryExpertModeDialog.h"
#include "game/shell/TTutorial.h"
#include "game/world/LevelGame.h"

namespace MenuScreensTest {
namespace {

// "-" marks a key that must stay unwritten.
using Values = std::vector<std::pair<std::string, std::string>>;

struct AnswerRow {
    int32_t dialog;
    const char* answer;
    // For the tutorial question; "*" asks about every tutorial.
    const char* tutorialId;
    Values values;
    const char* event;
    bool actionRuns;
};

const AnswerRow kAnswers[] = {
    {EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG,
     "NormalButton",
     "",
     {{"DifficultySelected", "1"}, {"ExpertMode", "0"}},
     "CHOOSE_DIFFICULTY expert=0",
     false},
    {EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG,
     "ExpertButton",
     "",
     {{"DifficultySelected", "1"}, {"ExpertMode", "1"}},
     "CHOOSE_DIFFICULTY expert=1",
     false},
    {EMenuId::ID_CONFIRM_DIALOG, "YesButton", "", {{"DifficultySelected", "-"}}, nullptr, true},
    {EMenuId::ID_CONFIRM_DIALOG, "NoButton", "", {}, nullptr, false},
    {EMenuId::ID_CONFIRM_RESET_PROFILE_DIALOG, "YesButton", "", {}, nullptr, true},
    {EMenuId::ID_SKIP_TUTORIAL_DIALOG,
     "YesButton",
     "*",
     {{"Tutorial.All.Skip", "0"}, {"Tutorial.All.Asked", "1"}},
     "SKIP_TUTORIAL_DIALOG skip=0",
     true},
    {EMenuId::ID_SKIP_TUTORIAL_DIALOG,
     "NoButton",
     "*",
     {{"Tutorial.All.Skip", "1"}, {"Tutorial.All.Asked", "1"}},
     "SKIP_TUTORIAL_DIALOG skip=1",
     false},
    {EMenuId::ID_SKIP_TUTORIAL_DIALOG,
     "YesButton",
     "Ward",
     {{"Tutorial.Id.Ward.Skip", "0"}, {"Tutorial.Id.Ward.Asked", "1"}, {"Tutorial.All.Asked", "-"}},
     "SKIP_TUTORIAL_DIALOG skip=0",
     true},
    {EMenuId::ID_SKIP_TUTORIAL_DIALOG,
     "NoButton",
     "Ward",
     {{"Tutorial.Id.Ward.Skip", "1"}, {"Tutorial.Id.Ward.Asked", "1"}, {"Tutorial.All.Skip", "-"}},
     "SKIP_TUTORIAL_DIALOG skip=1",
     false},
    {EMenuId::ID_TRY_EXPERT_MODE_DIALOG,
     "YesButton",
     "",
     {{"ExpertMode", "1"}, {"DifficultySelected", "1"}, {"ExpertInRowAsked", "1"}},
     "RAISE_DIFFICULTY raise=1",
     true},
    {EMenuId::ID_TRY_EXPERT_MODE_DIALOG,
     "NoButton",
     "",
     {{"ExpertMode", "-"}, {"DifficultySelected", "1"}, {"ExpertInRowAsked", "1"}},
     "RAISE_DIFFICULTY raise=0",
     true},
};

class QuestionDialogsTest : public MenuScreensFixture {
protected:
    // Opens the dialog alone over the main menu and hands it the row's
    // action, which notes the stack as it finds it.
    void Open(const AnswerRow& row) {
        menus->SwitchTo(EMenuId::ID_MAIN);
        menus->ShowDialog(row.dialog);
        Frames();
        ASSERT_EQ(Stack(), "MAIN [" + TMenuManager::GetEntryName(row.dialog).substr(3) + "]");
        const auto action = [this] { stackInAction.push_back(Stack()); };
        if (const auto confirm = Top<TMenuConfirmDialog>()) confirm->SetCallback(action);
        if (const auto expert = Top<TMenuTryExpertModeDialog>()) expert->SetCallback(action);
        if (const auto skip = Top<TMenuSkipTutorialDialog>()) {
            if (std::string(row.tutorialId) == "*")
                skip->SetAllTutorials(tutorial);
            else
                skip->SetTutorial(row.tutorialId, tutorial);
            skip->SetCallback(action);
        }
    }

    std::string Stored(const std::string& key) const {
        const auto profile = Current();
        return profile && profile->HasKey(key) ? (profile->GetBool(key, false) ? "1" : "0") : "-";
    }

    // A tutorial that has not shown a step yet.
    std::shared_ptr<TTutorial> tutorial = std::make_shared<TTutorial>();
    Log stackInAction;
};

TEST_F(QuestionDialogsTest, EachAnswerClosesFirstThenWritesRunsAndReports) {
    Start({Chosen(L"Ada")});
    int player = 0;
    for (const AnswerRow& row : kAnswers) {
        SCOPED_TRACE(TMenuManager::GetEntryName(row.dialog) + " " + row.answer + " " +
                     row.tutorialId);
        // A new player each time, with nothing stored yet.
        ASSERT_NE(Profiles()->CreateProfile(L"P" + std::to_wstring(++player)), nullptr);
        stackInAction.clear();
        const EventTrace trace;
        Open(row);

        Click(*Top(), row.answer);
        EXPECT_EQ(Stack(), "MAIN");
        for (const auto& value : row.values)
            EXPECT_EQ(Stored(value.first), value.second) << value.first;
        EXPECT_EQ(stackInAction, row.actionRuns ? Log{"MAIN"} : Log{});
        EXPECT_EQ(trace.Lines(), row.event ? Log{row.event} : Log{});
        // A tutorial that showed no step is left unstarted.
        EXPECT_EQ(tutorial->GetCurrentIndex(), -1);
        Profiles()->DeleteCurrentProfile();
    }
}

TEST_F(QuestionDialogsTest, WithoutAPlayerTheAnswersStillCloseRunAndReport) {
    Start({Chosen(L"Ada")});
    Profiles()->DeleteCurrentProfile();
    for (const AnswerRow& row : kAnswers) {
        SCOPED_TRACE(TMenuManager::GetEntryName(row.dialog) + " " + row.answer + " " +
                     row.tutorialId);
        const EventTrace trace;
        stackInAction.clear();
        Open(row);
        Click(*Top(), row.answer);
        EXPECT_EQ(Stack(), "MAIN");
        EXPECT_EQ(Current(), nullptr);
        EXPECT_EQ(stackInAction, row.actionRuns ? Log{"MAIN"} : Log{});
        EXPECT_EQ(trace.Lines(), row.event ? Log{row.event} : Log{});
    }
}

TEST_F(QuestionDialogsTest, EscapeClosesOnlyTheConfirmationsAndOnlyWithTheEscapeFlag) {
    struct EscapeRow {
        int32_t dialog;
        bool escapeFlag;
        bool closes;
    };
    const EscapeRow rows[] = {
        {EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG, true, false},
        {EMenuId::ID_TRY_EXPERT_MODE_DIALOG, true, false},
        {EMenuId::ID_CONFIRM_DIALOG, false, false},
        {EMenuId::ID_CONFIRM_DIALOG, true, true},
        {EMenuId::ID_CONFIRM_RESET_PROFILE_DIALOG, true, true},
        {EMenuId::ID_SKIP_TUTORIAL_DIALOG, false, false},
        {EMenuId::ID_SKIP_TUTORIAL_DIALOG, true, true},
    };
    Start({Chosen(L"Ada")});
    for (const EscapeRow& row : rows) {
        SCOPED_TRACE(TMenuManager::GetEntryName(row.dialog) + (row.escapeFlag ? " flag" : ""));
        const EventTrace trace;
        menus->SetEscapeEnabled(row.escapeFlag);
        menus->ShowDialog(row.dialog);
        Frames();
        Top()->OnKeyDown(27);
        Frames();
        EXPECT_EQ(Stack(), row.closes
                               ? "MAIN"
                               : "MAIN [" + TMenuManager::GetEntryName(row.dialog).substr(3) + "]");
        EXPECT_EQ(trace.Lines(), Log{});
        EXPECT_FALSE(Current()->HasKey("Tutorial.All.Asked"));
        menus->SwitchTo(EMenuId::ID_MAIN);
        Frames();
    }
}

// The shell's tutorial asking through the real dialog: "Yes" starts it,
// "No" before the first step leaves it unstarted until its next start finds
// the skip flag, "No" while a step shows skips it at once.
TEST_F(QuestionDialogsTest, TheTutorialQuestionStartsOrSkipsTheTutorial) {
    const std::string file =
        data.Write("tutorial.xml",
                   "<scene><variables>"
                   "<struct name='TutorialNextButton' normal='IMAGE_NEXT' clip='NextHost'/>"
                   "<struct name='TutorialSkipButton' normal='IMAGE_SKIP' clip='SkipHost'/>"
                   "</variables><root><clip name='NextHost'/><clip name='SkipHost'/>"
                   "<clip name='Tutorial'><clip name='Intro'><clip name='Next'/></clip>"
                   "<clip name='Outro'><clip name='Next'/></clip></clip>"
                   "</root></scene>");
    struct Row {
        const char* answers;
        int indexAfterAnswer;
        // After the next start of the tutorial.
        int indexAfterNextStep;
    };
    // Two steps: index 2 is past the last one (finished or skipped).
    const Row rows[] = {{"Yes", 0, 1}, {"No", -1, 2}, {"Yes No", 2, 2}};
    Start({Chosen(L"Ada")});
    int player = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.answers);
        ASSERT_NE(Profiles()->CreateProfile(L"T" + std::to_wstring(++player)), nullptr);
        Current()->SetDifficultySelected(true);
        // The game screen on the tutorial's file.
        const auto game = std::make_shared<WorldTest::FakeGame>();
        game->screen->Init(game->screen, app, file, nullptr);
        game->screen->SetSceneFile(file);
        game->screen->Initialise();
        game->screen->scene = game->screen->TMenuBase::GetScene();
        const auto tutorial = TTutorial::Create(game, "", game->screen, nullptr);
        ASSERT_NE(tutorial, nullptr);
        ASSERT_EQ(tutorial->GetSteps().size(), 2u);

        tutorial->NextStep(nullptr);
        Frames();
        ASSERT_EQ(Stack(), "MAIN [SKIP_TUTORIAL_DIALOG]");
        const std::string answers = row.answers;
        ClickTop(answers.substr(0, answers.find(' ')) + "Button");
        if (answers.find(' ') != std::string::npos) {
            // Asked again while the first step shows.
            menus->ShowDialog(EMenuId::ID_SKIP_TUTORIAL_DIALOG);
            Frames();
            Top<TMenuSkipTutorialDialog>()->SetAllTutorials(tutorial);
            ClickTop("NoButton");
        }
        EXPECT_EQ(Stack(), "MAIN");
        EXPECT_EQ(tutorial->GetCurrentIndex(), row.indexAfterAnswer);
        tutorial->NextStep(nullptr);
        Frames();
        EXPECT_EQ(Stack(), "MAIN");
        EXPECT_EQ(tutorial->GetCurrentIndex(), row.indexAfterNextStep);
        Profiles()->DeleteCurrentProfile();
    }
}

}  // namespace
}  // namespace MenuScreensTest
