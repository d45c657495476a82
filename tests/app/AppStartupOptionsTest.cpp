// The command line: the arguments the locator hands over, and the raw
// command text read for the game's options.
#include <gtest/gtest.h>

#include <vector>

#include "AppBaseTestSupport.h"
#include "app/StartupOptions.h"

namespace AppBaseTest {
namespace {

using AppStartupOptionsTest = AppFixture;

void Parse(TestAppBase& app, std::vector<std::string> arguments) {
    std::vector<char*> argv;
    // The vector of strings owns the characters, so the pointers stay valid for as long as the
    // call lasts.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    app.ParseArguments(static_cast<int>(argv.size()), argv.data());
}

TEST_F(AppStartupOptionsTest, ArgumentsAreMatchedExactly) {
    struct Case {
        std::vector<std::string> arguments;
        bool atlasOnly;
        bool nativeOnly;
        std::string language;
    };
    // 17 characters is one more than the longest code accepted; 16 still passes.
    const std::string longCode(17, 'a');
    // Flags match only in exact lowercase with no surrounding blanks. -dds_only is a second
    // spelling of -native_only, and when -lang appears more than once the last valid one wins.
    const Case cases[] = {
        {{"C:\\Games\\game.exe"}, false, false, ""},
        {{"game.exe", "-atlas_only"}, true, false, ""},
        {{"game.exe", "-native_only"}, false, true, ""},
        {{"game.exe", "-dds_only"}, false, true, ""},
        {{"game.exe", "-ATLAS_ONLY", "-Dds_only", "-LANG=de"}, false, false, ""},
        {{"game.exe", " -atlas_only", "-atlas_only "}, false, false, ""},
        {{"game.exe", "-lang=de"}, false, false, "de"},
        {{"game.exe", "-lang=pt_br"}, false, false, "pt_br"},
        {{"game.exe", "-lang=zh-Hant"}, false, false, "zh-Hant"},
        {{"game.exe", "-lang=de", "-lang=fr"}, false, false, "fr"},
        // Codes become parts of paths: anything but a short plain code is ignored.
        {{"game.exe", "-lang=de", "-lang=../../etc"}, false, false, "de"},
        {{"game.exe", "-lang=a/b"}, false, false, ""},
        {{"game.exe", "-lang=de fr"}, false, false, ""},
        {{"game.exe", "-lang="}, false, false, ""},
        {{"game.exe", "-lang=" + longCode}, false, false, ""},
        {{"game.exe", "-lang=" + longCode.substr(1)}, false, false, longCode.substr(1)},
        {{"game.exe", "-lang=d\xC3\xA9"}, false, false, ""},
        {{"-atlas_only", "-dds_only", "-lang=en"}, true, true, "en"},
    };
    for (const Case& c : cases) {
        // The last argument names the case in failure output.
        SCOPED_TRACE(c.arguments.back());
        TestAppBase& app = MakeApp();
        Parse(app, c.arguments);
        // The accessors report whether a flag is off, so their results are negated.
        EXPECT_EQ(!app.IsAtlasOnlyOff(), c.atlasOnly);
        EXPECT_EQ(!app.IsNativeOnlyOff(), c.nativeOnly);
        EXPECT_EQ(app.GetLanguageCode(), c.language);
    }
}

TEST_F(AppStartupOptionsTest, TheCommandTextIsSplitIntoOptions) {
    struct Case {
        const char* commandLine;
        Log options;
    };
    // The program path, quoted or not, is skipped. Each remaining token becomes an option split at
    // '=': a token without '=' gets an empty value, a token with an empty name is dropped, and
    // quotes join blanks into one token. A line containing /cutscene followed by a word, or ending
    // in level/HO, applies no option at all, while /ho alone becomes an option with an empty
    // value.
    const Case cases[] = {
        {"\"C:\\Program Files\\Game\\game.exe\" a=1 \"b c=2\"", {"option a=1", "option b c=2"}},
        {"game.exe a=1", {"option a=1"}},
        {"game.exe -atlas_only  -lang=de", {"option -atlas_only=", "option -lang=de"}},
        {"game.exe x= =5 y=2", {"option x=", "option y=2"}},
        {"game.exe \"a=b c\"d", {"option a=b c", "option d="}},
        {"game.exe a=\"1 2\"", {"option a=1 2"}},
        // A program path whose quote is never closed leaves nothing to read.
        {"\"C:\\Program Files\\game.exe a=1", {}},
        {"game.exe", {}},
        {"\"game.exe\"", {}},
        {"", {}},
        // Text glued to the closing quote still belongs to the program path.
        {"\"game.exe\"a=1 b=2", {"option b=2"}},
        {"game.exe /cutscene intro a=1", {}},
        {"game.exe a=1 level/HO", {}},
        {"game.exe /ho a=1", {"option /ho=", "option a=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        TestAppBase& app = MakeApp();
        // Makes ReadCommandLine read this text instead of the process's real command line.
        app.hasProcessCommandLine = true;
        app.processCommandLine = c.commandLine;
        app.ReadCommandLine();
        EXPECT_EQ(app.log, c.options);
        EXPECT_TRUE(app.CommandLineRead());
    }
}

TEST_F(AppStartupOptionsTest, TheSessionReadsTheArgumentsGivenToTheApplicationOnce) {
    TestAppBase& app = MakeApp();
    // Both the program path and "b c=2" contain a blank, and each still comes through as one whole
    // item. -lang=de is also passed on as an option.
    Parse(app, {"/opt/my games/game", "a=1", "b c=2", "-lang=de"});
    app.StartSession();
    EXPECT_EQ(app.log, (Log{"option a=1", "option b c=2", "option -lang=de"}));
    app.log.clear();
    // A second StartSession applies no options.
    app.StartSession();
    EXPECT_TRUE(app.log.empty());
}

TEST(AppCommandLineTest, ComposedLinesQuoteTheProgramAndArgumentsWithBlanks) {
    const char* argv[] = {"/opt/game", "a=1", "b c", ""};
    // The program is quoted even without a blank; later items are quoted only when they contain a
    // blank or are empty.
    EXPECT_EQ(Engine::ComposeCommandLine(4, argv), "\"/opt/game\" a=1 \"b c\" \"\"");
    std::string arguments;
    // FindArgumentText returns everything after the program path, with its quotes kept.
    ASSERT_TRUE(Engine::FindArgumentText(Engine::ComposeCommandLine(4, argv), arguments));
    EXPECT_EQ(arguments, "a=1 \"b c\" \"\"");
    EXPECT_EQ(Engine::ComposeCommandLine(0, nullptr), "");
}

}  // namespace
}  // namespace AppBaseTest
