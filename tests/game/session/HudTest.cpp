// The HUD: the counters and shop button the session writes, and the time,
// goal and expert bars the game screen draws over the scene.
#include <cmath>

#include "PanelTestSupport.h"
#include "game/session/HudText.h"

namespace SessionTest {
namespace {

// Minutes and seconds each come from truncation, so 125.7 gives 125 s, which is 2 min 5 s, shown
// as "02:05". As a float, 1e12 is 999999995904: its expected minutes stop at the int maximum while
// its seconds, 24, are the remainder mod 60. Negative values, infinity and NaN all read "00:00".
TEST(HudTextTest, TimeIsMinutesAndSecondsEachTruncatedTowardZeroAndStandsAtZeroPastTheShift) {
    const std::pair<float, const char*> cases[] = {
        // Positive: minutes and seconds, each truncated toward zero.
        {125.7f, "02:05"}, {59.99f, "00:59"}, {60.0f, "01:00"}, {6000.0f, "100:00"},
        {1e12f, "2147483647:24"},
        // Zero and fractions of a second.
        {0.0f, "00:00"}, {-0.0f, "00:00"}, {0.9f, "00:00"}, {61.5f, "01:01"},
        // Below zero, however little or much: the clock stands at zero.
        {-0.1f, "00:00"}, {-0.9f, "00:00"}, {-2.5f, "00:00"}, {-65.0f, "00:00"},
        {-6000.0f, "00:00"}, {-1e12f, "00:00"}, {-INFINITY, "00:00"},
        {NAN, "00:00"},
    };
    // Streaming the input names the failing case.
    for (const auto& c : cases) EXPECT_EQ(FormatHudTime(c.first), c.second) << c.first;
}

// Trailing zeros are dropped, so 1500.0 prints as "1500" while 1234.5 keeps its fraction.
TEST(HudTextTest, GoalValuesKeepNineSignificantDigitsWithoutTrailingZeros) {
    EXPECT_EQ(FormatHudGoal(1500.0f), "1500");
    EXPECT_EQ(FormatHudGoal(1234.5f), "1234.5");
    EXPECT_EQ(FormatHudGoal(0.0f), "0");
}

class HudTest : public PanelFixture {
protected:
    // This opens a playing stage and gives the three bar clips images of known widths: time 200,
    // goal 400 and expert 300. Drawn source widths can then be checked against those totals.
    void OpenWithBars() {
        ASSERT_NO_FATAL_FAILURE(OpenPlaying());
        const auto scene = screen->GetScene();
        timeBar = GiveImage(scene, "HUD.TimeProgressBar", timeImage);
        goalBar = GiveImage(scene, "HUD.GoalPointsProgressBar", goalImage);
        expertBar = GiveImage(scene, "HUD.ExpertPointsProgressBar", expertImage);
    }

    // What the screen draws over what its base (the scene) draws.
    std::vector<DrawnBar> Bars() {
        // Rendering runs twice: once through TGameBase alone (the scene), then through the screen.
        // The bars past the base count are the ones the screen adds; for example, 3 base bars and
        // 5 in all return the last 2.
        BarGraphics base;
        screen->TGameBase::Render(base);
        BarGraphics all;
        screen->Render(all);
        EXPECT_GE(all.bars.size(), base.bars.size());
        // The size is cast to a signed type for iterator arithmetic.
        return std::vector<DrawnBar>(all.bars.begin() + static_cast<long>(base.bars.size()),
                                     all.bars.end());
    }

    std::shared_ptr<BarImage> timeImage = std::make_shared<BarImage>(200, 10);
    std::shared_ptr<BarImage> goalImage = std::make_shared<BarImage>(400, 20);
    std::shared_ptr<BarImage> expertImage = std::make_shared<BarImage>(300, 20);
    std::shared_ptr<Engine::TImageExRenderable> timeBar, goalBar, expertBar;
};

TEST_F(HudTest, CountersShowScoreTimeAndHeartsOwnedPlusEarned) {
    ASSERT_NO_FATAL_FAILURE(OpenPlaying());
    Profile()->SetSpecialPointCount(7);
    // The score starts at 0, so AddPoints(-15) leaves it at -15.
    session->AddPoints(-15);
    TCuravelImpl::TStageCounters counters;
    counters.mHeartsEarned = 3;
    session->SetStageCounters(counters);
    session->SetTimeLeft(-65.0f);
    session->UpdateHud();
    const auto scene = screen->GetScene();
    EXPECT_EQ(Text(scene, "HUD.PointCount"), L"-15");
    // Overtime: the clock stands at zero.
    EXPECT_EQ(Text(scene, "HUD.TimeLeft"), L"00:00");
    // Ten hearts are the 7 owned in the profile plus the 3 earned this stage.
    EXPECT_EQ(Text(scene, "HUD.HeartCount"), L"10");
    // Outside endless play the shop button is hidden.
    EXPECT_FALSE(screen->GetControl("ShopButton")->IsVisible());
}

TEST_F(HudTest, TheBarsFollowTimeScoreGoalAndExpert) {
    ASSERT_NO_FATAL_FAILURE(OpenWithBars());
    // Stage 0: 120 s, goal 1500, expert 2000.
    struct Case {
        float timeLeft;
        int score;
        // The time width is the elapsed share of the 120 s stage times 200. For 90 s left, 30/120
        // × 200 = 50.
        float timeWidth;
        const Engine::Image* bar;
        // Up to the goal, the goal bar gets score/1500 × 400: 750 gives 200. Past it, the expert
        // bar gets (score − 1500)/(2000 − 1500) × 300: 1501 gives 0.6.
        float barWidth;
        bool goalCaption;
        const char* value;
    };
    const Case cases[] = {
        {120.0f, 0, 0.0f, goalImage.get(), 0.0f, true, "1500"},
        {90.0f, 750, 50.0f, goalImage.get(), 200.0f, true, "1500"},
        // Equal to the goal: the goal bar is full.
        {60.0f, 1500, 100.0f, goalImage.get(), 400.0f, true, "1500"},
        // One point more: the expert bar almost empty.
        {30.0f, 1501, 150.0f, expertImage.get(), 0.6f, false, "2000"},
        {0.0f, 2000, 200.0f, expertImage.get(), 300.0f, false, "2000"},
        // Past the expert points, and past the stage time: both full.
        {-5.0f, 9000, 200.0f, expertImage.get(), 300.0f, false, "2000"},
    };
    // AddPoints adds to the score, so each case adds only the difference from the one before.
    int previous = 0;
    for (const Case& c : cases) {
        session->SetTimeLeft(c.timeLeft);
        session->AddPoints(c.score - previous);
        previous = c.score;
        const std::vector<DrawnBar> bars = Bars();
        ASSERT_EQ(bars.size(), 2u) << c.score;
        EXPECT_EQ(bars[0].image, timeImage.get());
        EXPECT_FLOAT_EQ(bars[0].sourceWidth, c.timeWidth) << c.timeLeft;
        // Left edges at 670 and 314, vertical centres at 745.
        EXPECT_FLOAT_EQ(bars[0].x, 670.0f + c.timeWidth / 2);
        EXPECT_FLOAT_EQ(bars[0].y, 745.0f);
        EXPECT_EQ(bars[1].image, c.bar) << c.score;
        // A tolerance is used because fractional widths such as 0.6 come from float division.
        EXPECT_NEAR(bars[1].sourceWidth, c.barWidth, 1e-3) << c.score;
        EXPECT_NEAR(bars[1].x, 314.0f + c.barWidth / 2, 1e-3);
        EXPECT_FLOAT_EQ(bars[1].y, 745.0f);
        const auto scene = screen->GetScene();
        EXPECT_EQ(Visible(scene, "HUD.GoalTextContainer"), c.goalCaption) << c.score;
        EXPECT_EQ(Visible(scene, "HUD.ExpertTextContainer"), !c.goalCaption) << c.score;
        EXPECT_EQ(Text(scene, c.goalCaption ? "HUD.GoalTextContainer.GoalPointsText"
                                            : "HUD.ExpertTextContainer.ExpertPointsText"),
                  Engine::WidenString(c.value));
    }
}

TEST_F(HudTest, PauseAndShopDrawNoBarButStillSetTheCaptions) {
    ASSERT_NO_FATAL_FAILURE(OpenWithBars());
    // 1600 points is past the goal of 1500, so the caption in play would be the expert one.
    session->AddPoints(1600);
    for (const int state : {ECuravelState::Pause, ECuravelState::Shop}) {
        session->SetState(state);
        const std::vector<DrawnBar> bars = Bars();
        // Only the time bar.
        ASSERT_EQ(bars.size(), 1u) << state;
        EXPECT_EQ(bars[0].image, timeImage.get());
        const auto scene = screen->GetScene();
        EXPECT_FALSE(Visible(scene, "HUD.GoalTextContainer"));
        // The shop hides the whole HUD; in Pause the caption shows.
        if (state == ECuravelState::Pause) {
            EXPECT_TRUE(Visible(scene, "HUD.ExpertTextContainer"));
        }
        EXPECT_EQ(Text(scene, "HUD.ExpertTextContainer.ExpertPointsText"), L"2000");
        // Play is restored before the next state is tried.
        session->SetState(ECuravelState::Play);
    }
}

TEST_F(HudTest, ExpertPointsOfZeroShowAnEmptyBarAndAFullTimeBarWithoutStageTime) {
    // Stage 2: no stage time, goal 1000, expert 0.
    app_->stage = 2;
    ASSERT_NO_FATAL_FAILURE(OpenWithBars());
    // With no stage time, the time bar is expected full at 200 even though no time is left.
    session->SetTimeLeft(0.0f);
    // 1001 passes the goal of 1000, so the expert bar is drawn. With expert points of 0, it is
    // expected at width 0.
    session->AddPoints(1001);
    const std::vector<DrawnBar> bars = Bars();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_FLOAT_EQ(bars[0].sourceWidth, 200.0f);
    EXPECT_EQ(bars[1].image, expertImage.get());
    EXPECT_FLOAT_EQ(bars[1].sourceWidth, 0.0f);
    EXPECT_EQ(Text(screen->GetScene(), "HUD.ExpertTextContainer.ExpertPointsText"), L"0");
}

TEST_F(HudTest, EndlessPlayDrawsNoBarAndOffersTheShopWhenAnUpgradeIsAffordable) {
    app_->endless = true;
    app_->stage = 10;
    ASSERT_NO_FATAL_FAILURE(OpenWithBars());
    const auto shop = screen->GetControl("ShopButton");
    ASSERT_NE(shop, nullptr);
    // The button is hidden first, so only UpdateHud can make it visible again.
    shop->SetVisible(false);
    session->UpdateHud();
    EXPECT_TRUE(shop->IsVisible());
    // With 0 points, the upgrade costing 100 cannot be afforded.
    EXPECT_FALSE(shop->IsEnabled());
    // The cart's next level costs 100.
    session->AddPoints(100);
    session->UpdateHud();
    EXPECT_TRUE(shop->IsEnabled());
    EXPECT_TRUE(Bars().empty());
    // Endless hearts are kept apart.
    Profile()->SetSpecialPointCount(4);
    session->UpdateHud();
    // Only the profile's 4 hearts are shown, with none earned this stage added.
    EXPECT_EQ(Text(screen->GetScene(), "HUD.HeartCount"), L"4");
}

TEST_F(HudTest, MissingCountersAndBarsAreSkipped) {
    std::string bare = level;
    // This removes the point counter, the time bar and the goal caption container along with its
    // children.
    for (const char* clip : {"<clip name=\"PointCount\"/>", "<clip name=\"TimeProgressBar\"/>",
                             "<clip name=\"GoalTextContainer\" transx=\"300\" transy=\"700\">"})
        bare = Replace(bare, clip, "");
    bare = Replace(bare,
                   "<clip name=\"GoalPointsText\" transx=\"10\"/>\n"
                   "        <clip name=\"GoalText\" transx=\"50\"/>\n"
                   "      </clip>",
                   "");
    level = bare;
    ASSERT_NO_FATAL_FAILURE(OpenPlaying());
    const auto scene = screen->GetScene();
    // Only the goal bar gets an image, so a single goal bar is the one expected to be drawn.
    GiveImage(scene, "HUD.GoalPointsProgressBar", goalImage);
    session->SetTimeLeft(30.0f);
    session->UpdateHud();
    // The time text is still written when the time bar is missing.
    EXPECT_EQ(Text(scene, "HUD.TimeLeft"), L"00:30");
    const std::vector<DrawnBar> bars = Bars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].image, goalImage.get());
}

}  // namespace
}  // namespace SessionTest
