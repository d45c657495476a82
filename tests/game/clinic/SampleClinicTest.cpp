// The sample game's Clinic scene, read from the source tree's data folder,
// set up by the real Clinic screen. The test's font stands in for the
// sample font, so that the text clips are built.
#include "ClinicTestSupport.h"
#include "game/config/TUpgrade.h"

namespace ClinicTest {
namespace {

class SampleClinicTest : public ClinicFixture {
protected:
    void SetUp() override {
        ClinicFixture::SetUp();
        std::ifstream in(std::string(SAMPLE_DATA_DIR) + "/properties/level/Clinic.xml",
                         std::ios::binary);
        std::string scene{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(scene.empty());
        for (size_t at = scene.find("FONT_DEFAULT"); at != std::string::npos;
             at = scene.find("FONT_DEFAULT", at))
            scene.replace(at, 12, "FONT_TEST");
        WriteScenes(scene, ReadFixture("BuyDialog.xml"));
    }
};

// The hearts of a first won stage buy a first look of every item.
TEST_F(SampleClinicTest, EveryItemIsAffordableWithTheFirstTenHearts) {
    Returning(10);
    Open();
    ASSERT_TRUE(clinic);
    EXPECT_EQ(TextOf(ClinicClip("HeartCount")), L"10");
    EXPECT_TRUE(clinic->GetControl("BackButton"));
    EXPECT_TRUE(clinic->GetControl("ResetButton"));
    const auto& upgrades = clinic->GetConfig()->GetUpgrades();
    ASSERT_EQ(upgrades.size(), 3u);
    ASSERT_EQ(clinic->GetEntries().size(), 3u);
    for (const auto& entry : clinic->GetEntries()) {
        SCOPED_TRACE(entry->mName);
        EXPECT_FALSE(entry->mChecked);
        const auto upgrade = Upgrade(entry->mName);
        ASSERT_EQ(upgrade->mLevels.size(), 1u);
        EXPECT_LE(upgrade->mLevels[0]->mPrice, 10);
        EXPECT_LE(clinic->GetUpgradePrice("Lobby." + entry->mName + "_1"), 10);
        // The item's clip "Lobby.<item>" holds its three looks.
        const auto item = ClinicClip("Lobby." + entry->mName);
        ASSERT_TRUE(item);
        ASSERT_EQ(item->GetChildCount(), 3);
        for (int look = 1; look <= 3; ++look)
            EXPECT_TRUE(item->FindChild(entry->mName + "_" + std::to_string(look)));
    }
}

TEST_F(SampleClinicTest, AFirstVisitShowsTheTutorial) {
    Player()->SetSpecialPointCount(10);
    Open();
    ASSERT_TRUE(clinic);
    ASSERT_TRUE(clinic->GetTutorial());
    EXPECT_TRUE(clinic->GetTutorial()->HasCurrentStep());
}

}  // namespace
}  // namespace ClinicTest
