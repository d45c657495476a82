// A won stage leads on to the Clinic when the player owns enough hearts:
// a look bought there stays in the profile, and the way back leads to the
// next stage's game screen.
#include "PanelTestSupport.h"
#include "game/clinic/ClinicScreens.h"
#include "game/clinic/TClinicGame.h"
#include "game/clinic/TMenuBuyDialog.h"

namespace SessionTest {
namespace {

class ClinicVisitTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        RegisterClinicScreens();
        pak.AddFile("properties\\level\\Clinic.xml", ReadFixture("ClinicVisit.xml"));
        pak.AddFile("properties/menu/MenuBuyDialog.xml", ReadFixture("BuyVisit.xml"));
    }
    void TearDown() override {
        PanelFixture::TearDown();
        RegisterGameScreenFactory(EModuleScreen::ID_CLINIC_GAME, nullptr);
        RegisterGameScreenFactory(EModuleScreen::ID_BUY_DIALOG, nullptr);
    }
    static void Click(TMenuBase& screen, const std::string& name) {
        const auto control = screen.GetControl(name);
        ASSERT_NE(control, nullptr) << name;
        screen.OnButtonClick(control->mId, 0);
    }
};

TEST_F(ClinicVisitTest, TenHeartsLeadFromTheSummaryToTheClinicAndBackToTheNextStage) {
    app_->gameStarted = true;
    Profile()->SetSpecialPointCount(10);
    Profile()->SetInt("Clinic.TutorialDone", 1);
    ASSERT_FALSE(Profile()->GetSpecialStageVisited());
    app_->level = 0;
    app_->stage = 0;
    ASSERT_NO_FATAL_FAILURE(OpenPlaying());
    const auto summary = EndStage(1600);
    ASSERT_NE(summary, nullptr);
    Press(*summary, "ContinueButton");
    Frame();
    session.reset();
    screen.reset();

    const auto clinic = std::dynamic_pointer_cast<TClinicGame>(menus->GetTopScreen());
    ASSERT_NE(clinic, nullptr) << menus->GetTopEntry()->mId;
    EXPECT_EQ(app_->stage, 1);
    EXPECT_TRUE(Profile()->GetSpecialStageVisited());
    EXPECT_EQ(clinic->GetHearts(), 10);

    // The entry's check hook, as its check box calls it (the test resources
    // have no images, so the entry is a plain control).
    ASSERT_NE(clinic->GetControl("B"), nullptr);
    clinic->OnCheckChanged(clinic->GetControl("B"));
    Frame();
    const auto dialog = std::dynamic_pointer_cast<TMenuBuyDialog>(menus->GetTopScreen());
    ASSERT_NE(dialog, nullptr) << menus->GetTopEntry()->mId;
    Click(*dialog, "Upgrade1Button");
    Frame();
    EXPECT_EQ(Profile()->GetInt("Clinic.A.B", -1), 1);
    EXPECT_EQ(Profile()->GetSpecialPointCount(), 5);

    ASSERT_EQ(menus->GetTopScreen(), clinic);
    Click(*clinic, "BackButton");
    Frame();
    screen = std::dynamic_pointer_cast<TCuravelGame>(menus->GetTopScreen());
    ASSERT_NE(screen, nullptr) << menus->GetTopEntry()->mId;
    ASSERT_NE(screen->GetSession(), nullptr) << screen->GetFailure();
    EXPECT_EQ(app_->level, 0);
    EXPECT_EQ(app_->stage, 1);
    // The look bought stays the player's.
    EXPECT_EQ(Profile()->GetInt("Clinic.A.B", -1), 1);
}

}  // namespace
}  // namespace SessionTest
