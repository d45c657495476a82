// The briefing panel at the start of a stage: filled once, at its first
// attach when it was still loading, with the stage number, texts, picture
// and goals.
#include "PanelTestSupport.h"

namespace SessionTest {
namespace {

class BriefingTest : public PanelFixture {
protected:
    // Opens the stage and shows its briefing: the panel is made by the
    // first update and filled when the next frame attaches it.
    std::shared_ptr<Engine::Scene> ShowBriefing() {
        Open();
        EXPECT_NE(session, nullptr);
        if (!session) return nullptr;
        session->Update(0.0f);
        const MenuStackEntry* top = menus->GetTopEntry();
        EXPECT_TRUE(top && top->mId == EMenuId::ID_BREIFING && !top->mScreen->IsInitialised());
        Frame();
        return menus->GetTopScreen()->GetScene();
    }
    static bool PictureShown(const std::shared_ptr<Engine::Scene>& scene, const char* name) {
        const auto image = Engine::GetClipContentAs<Engine::TImageExRenderable>(
            scene->GetRootClip()->FindChild(std::string("Panel.BriefingImages.") + name));
        return image && image->IsShown();
    }
};

TEST_F(BriefingTest, APanelStillLoadingIsFilledOnceAtItsFirstAttach) {
    const auto scene = ShowBriefing();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Text(scene, "Panel.LevelStageText"), L"Stage 1");
    EXPECT_EQ(Key(scene, "Panel.BriefingText"), "BRIEF_00");
    EXPECT_TRUE(PictureShown(scene, "Level00Stage00"));
    EXPECT_FALSE(PictureShown(scene, "Level00Stage01"));
    EXPECT_EQ(Text(scene, "Panel.GoalPanel.Goal.Value"), L"1500");
    EXPECT_EQ(Text(scene, "Panel.GoalPanel.ExpertGoal.Value"), L"2000");
    EXPECT_TRUE(Visible(scene, "Panel.GoalPanel"));

    // Posted again over the open panel: nothing new opens.
    const size_t depth = menus->GetStack().size();
    session->ShowBriefing();
    Frame();
    EXPECT_EQ(menus->GetStack().size(), depth);
    EXPECT_EQ(menus->GetTopEntry()->mId, EMenuId::ID_BREIFING);
}

TEST_F(BriefingTest, NumbersAndGoalsByLevelStageAndMode) {
    struct Case {
        int level;
        int stage;
        bool endless;
        bool commonLevel;
        const wchar_t* number;
        const wchar_t* goal;
        const wchar_t* expert;
    };
    const Case cases[] = {
        // Goals of 1499.9 and 1999.9 are cut to whole points.
        {0, 1, false, true, L"Stage 2", L"1499", L"1999"},
        {1, 1, false, true, L"Stage 12", L"1499", L"1999"},
        {3, 9, false, false, L"40", L"1500", L"2000"},
        // Endless play: the level's number whatever the stage.
        {2, 10, true, true, L"Stage 3", L"1500", L"2000"},
    };
    for (const Case& c : cases) {
        app_->level = c.level;
        app_->stage = c.stage;
        app_->endless = c.endless;
        if (!c.commonLevel) app_->texts.erase("COMMON_LEVEL");
        const auto scene = ShowBriefing();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(Text(scene, "Panel.LevelStageText"), c.number) << c.level << "/" << c.stage;
        EXPECT_EQ(Text(scene, "Panel.GoalPanel.Goal.Value"), c.goal);
        EXPECT_EQ(Text(scene, "Panel.GoalPanel.ExpertGoal.Value"), c.expert);
        EXPECT_EQ(Visible(scene, "Panel.GoalPanel"), !c.endless);
        // The panel holds level 0's first two pictures.
        EXPECT_EQ(PictureShown(scene, "Level00Stage01"),
                  c.level == 0 && c.stage == 1 && !c.endless);
        menus->SwitchTo(EMenuId::ID_MAIN);
        Frame();
        app_->texts["COMMON_LEVEL"] = L"Stage ";
    }
}

TEST_F(BriefingTest, EndlessPlayShowsNoPicture) {
    app_->level = 0;
    app_->stage = 10;
    app_->endless = true;
    const auto scene = ShowBriefing();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Text(scene, "Panel.LevelStageText"), L"Stage 1");
    EXPECT_FALSE(PictureShown(scene, "Level00Stage00"));
    EXPECT_FALSE(PictureShown(scene, "Level00Stage01"));
}

}  // namespace
}  // namespace SessionTest
