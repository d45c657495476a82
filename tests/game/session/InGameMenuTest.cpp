// The request for the pause menu on behalf of the running stage (the
// application makes it when the window loses the focus): only in play over
// the game screen, or in the shop over the shop or the game screen.
#include "PanelTestSupport.h"

namespace SessionTest {
namespace {

using InGameMenuTest = PanelFixture;

TEST_F(InGameMenuTest, TheMenuOpensOnlyInPlayOrTheShopWithNothingElseOnTop) {
    enum Arrange { kNothing, kBriefing, kShop, kShopClosed, kStageStart, kSummary, kStageEnd, kPause };
    struct Case {
        const char* label;
        Arrange arrange;
        bool opens;
    };
    const Case cases[] = {
        {"play over the game screen", kNothing, true},
        {"play under the briefing", kBriefing, false},
        {"the shop over the stage", kShop, true},
        {"the shop closed, the game screen on top", kShopClosed, true},
        {"stage start", kStageStart, false},
        {"stage end under the summary", kSummary, false},
        {"stage end over the game screen", kStageEnd, false},
        {"pause", kPause, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(OpenPlaying());
        switch (c.arrange) {
        case kBriefing: menus->ShowDialog(EMenuId::ID_BREIFING); break;
        case kShop: session->SetState(ECuravelState::Shop); break;
        case kShopClosed:
            session->SetState(ECuravelState::Shop);
            menus->ShowDialog(EMenuId::ID_BACK);
            break;
        case kStageStart: session->SetState(ECuravelState::StageStart); break;
        case kSummary:
            session->SetState(ECuravelState::StageEnd);
            session->Update(0.0f);
            break;
        case kStageEnd: session->SetState(ECuravelState::StageEnd); break;
        case kPause: session->SetState(ECuravelState::Pause); break;
        case kNothing: break;
        }
        Frame();
        const size_t depth = menus->GetStack().size();
        session->ShowInGameMenu();
        EXPECT_EQ(menus->GetTopEntry()->mId == EMenuId::ID_IN_GAME, c.opens);
        EXPECT_EQ(menus->GetStack().size(), depth + (c.opens ? 1 : 0));
        Close();
    }
}

TEST_F(InGameMenuTest, LosingTheFocusTwiceOpensOneMenu) {
    ASSERT_NO_FATAL_FAILURE(OpenPlaying());
    session->ShowInGameMenu();
    Frame();
    session->ShowInGameMenu();
    Frame();
    int menusOpen = 0;
    for (const MenuStackEntry& entry : menus->GetStack())
        menusOpen += entry.mId == EMenuId::ID_IN_GAME ? 1 : 0;
    EXPECT_EQ(menusOpen, 1);
    // Under the menu the stage pauses itself.
    session->Update(0.1f);
    EXPECT_EQ(session->GetState(), ECuravelState::Pause);
}

}  // namespace
}  // namespace SessionTest
