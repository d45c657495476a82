// The stage number as the briefing and summary panels show it with the
// sample text table: the game writes the number straight after the table's
// "COMMON_LEVEL", so that text must end in its separator for the panels to
// read as the player list does ("Stage: 1").
#include "PanelTestSupport.h"
#include "foundation/ITextSink.h"
#include "foundation/PropertiesParser.h"

namespace SessionTest {
namespace {

class TableSink : public Engine::ITextSink {
public:
    explicit TableSink(std::map<std::string, std::wstring>& table) : mTable(table) {}
    void StoreText(const std::string& id, const std::wstring& text) override {
        mTable[id] = text;
    }

private:
    std::map<std::string, std::wstring>& mTable;
};

class SampleStageTextTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        const char* const table = "properties/localized/Text.xml";
        const std::string text = ReadWholeFile(std::string(SAMPLE_DATA_DIR) + "/" + table);
        ASSERT_FALSE(text.empty()) << table;
        pak.AddFile(table, text);
        app_->texts.clear();
        TableSink sink(app_->texts);
        Engine::PropertiesParser parser(&sink);
        ASSERT_TRUE(parser.ParsePropertiesFile(table))
            << parser.GetError();
    }
};

TEST_F(SampleStageTextTest, BriefingAndSummaryReadStageColonSpaceNumber) {
    struct Case {
        int level;
        int stage;
        const wchar_t* shown;
    };
    for (const Case& c : {Case{0, 0, L"Stage: 1"}, Case{1, 1, L"Stage: 12"}}) {
        SCOPED_TRACE(c.shown);
        app_->level = c.level;
        app_->stage = c.stage;
        Profile()->SetLevelPoints(0, c.level);
        OpenPlaying([&](const TMenuBase& briefing) {
            EXPECT_EQ(Text(briefing.GetScene(), "Panel.LevelStageText"), c.shown);
        });
        ASSERT_FALSE(HasFatalFailure());

        const auto summary = EndStage(100);
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(Text(summary->GetScene(), "Panel.LevelStageText"), c.shown);
        menus->SwitchTo(EMenuId::ID_MAIN);
        Frame();
        screen.reset();
        session.reset();
    }
}

}  // namespace
}  // namespace SessionTest
