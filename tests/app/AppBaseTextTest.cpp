// The application's text table: lookups, variable expansion on first use and
// properties files.
#include <gtest/gtest.h>

#include "AppBaseTestSupport.h"
#include "foundation/TextVariables.h"

namespace AppBaseTest {
namespace {

using AppTextTableTest = AppFixture;

TEST_F(AppTextTableTest, AMissingIdAnswersItselfOrTheFallback) {
    TestAppBase& app = MakeApp();
    std::wstring text = L"unchanged";
    // A failed lookup returns false and writes the id into the output.
    EXPECT_FALSE(app.LookupText("MISSING", text));
    EXPECT_EQ(text, L"MISSING");
    EXPECT_EQ(app.GetText("MISSING"), L"MISSING");
    // GetTextOr answers with the fallback instead of the id.
    EXPECT_EQ(app.GetTextOr("MISSING", "fallback"), L"fallback");

    text = L"unchanged";
    // The empty id is the exception: the output is left as it was.
    EXPECT_FALSE(app.LookupText("", text));
    EXPECT_EQ(text, L"unchanged");
    EXPECT_EQ(app.GetText(""), L"");
}

TEST_F(AppTextTableTest, StoringAnIdTwiceKeepsTheSecondText) {
    TestAppBase& app = MakeApp();
    app.StoreText("TITLE", L"first");
    EXPECT_EQ(app.GetText("TITLE"), L"first");
    // This replaces the already-expanded "first". NAME is stored afterwards but before the next
    // read, and expansion happens at that read, so it still picks NAME up.
    app.StoreText("TITLE", L"second $(NAME)");
    app.StoreText("NAME", L"Ann");
    EXPECT_EQ(app.GetText("TITLE"), L"second Ann");
    EXPECT_EQ(app.GetTextOr("TITLE", "fallback"), L"second Ann");
}

// Expansion happens at the first GetText and its result replaces the stored text, so later changes
// to PLAYER no longer reach GREETING. Unknown variables are kept as written.
TEST_F(AppTextTableTest, VariablesAreExpandedOnFirstUseAndKept) {
    TestAppBase& app = MakeApp();
    app.StoreText("GREETING", L"Hello $(PLAYER)! $(NOBODY)");
    app.StoreText("PLAYER", L"Ann");
    EXPECT_EQ(app.GetText("GREETING"), L"Hello Ann! $(NOBODY)");
    app.StoreText("PLAYER", L"Bob");
    EXPECT_EQ(app.GetText("GREETING"), L"Hello Ann! $(NOBODY)");
    // Variable expansion anywhere in the program reads this table.
    EXPECT_EQ(Engine::ExpandVariablesW(L"[$(PLAYER)]"), L"[Bob]");
}

TEST_F(AppTextTableTest, ATextReferringToItselfKeepsTheReferenceInsteadOfRecursing) {
    TestAppBase& app = MakeApp();
    app.StoreText("SELF", L"x $(SELF) y");
    app.StoreText("PING", L"ping $(PONG)");
    app.StoreText("PONG", L"pong $(PING)");
    EXPECT_EQ(app.GetText("SELF"), L"x $(SELF) y");
    // Expanding PING expands PONG on the way, but leaves PONG's $(PING) alone because PING is
    // already being expanded. PONG keeps that result, so reading PONG later shows $(PING)
    // unexpanded.
    EXPECT_EQ(app.GetText("PING"), L"ping pong $(PING)");
    EXPECT_EQ(app.GetText("PONG"), L"pong $(PING)");
    // Once expanded, the texts answer as they are.
    EXPECT_EQ(app.GetText("SELF"), L"x $(SELF) y");
}

TEST_F(AppTextTableTest, PropertiesFilesFillTheTable) {
    TestAppBase& app = MakeApp();
    // Each Row pairs an Id with a String. A text may refer to another text from the same file, and
    // the reference is expanded when the text is first read.
    const std::string file = folder_.Write(
        "texts.xml",
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dataroot>\n"
                    "  <Row><Id>COMMON_TITLE</Id><String>The Game</String></Row>\n"
                    "  <Row><Id>MENU_PLAY</Id><String>Play $(COMMON_TITLE)</String></Row>\n"
                    "</Dataroot>\n"));
    EXPECT_TRUE(app.LoadProperties(file, true));
    EXPECT_EQ(app.GetText("MENU_PLAY"), L"Play The Game");
}

TEST_F(AppTextTableTest, AnUnreadablePropertiesFileFailsOnlyWhenErrorsAreReported) {
    TestAppBase& app = MakeApp();
    app.StoreText("KEPT", L"kept");
    const std::string missing = folder_.File("missing.xml");
    // A missing file fails only when errors are to be reported; in either case the texts already
    // stored stay.
    EXPECT_FALSE(app.LoadProperties(missing, true));
    EXPECT_TRUE(app.LoadProperties(missing, false));
    EXPECT_EQ(app.GetText("KEPT"), L"kept");
}

}  // namespace
}  // namespace AppBaseTest
