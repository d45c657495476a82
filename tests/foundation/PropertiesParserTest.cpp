/*
 * Exercises PropertiesParser, which reads id and text pairs from XML in one of two layouts, a
 * spreadsheet Workbook or a Dataroot, and passes each pair to an ITextSink. RecordingSink keeps
 * the last text for each id, so a whole result can be compared at once. The Workbook, Row and Cell
 * helpers build spreadsheet XML around given rows. The error tests check the exact message, which
 * names the first fault, its line and the file.
 */
#include "foundation/PropertiesParser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/PakTestFiles.h"

namespace {

class RecordingSink : public Engine::ITextSink {
public:
    // A later text for the same id overwrites the earlier one.
    void StoreText(const std::string& id, const std::wstring& text) override { mTexts[id] = text; }
    std::map<std::string, std::wstring> mTexts;
};

std::string Workbook(const std::string& rows) {
    return "<?xml version=\"1.0\"?>\n"
           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
           " <Styles><Style ss:ID=\"Default\"/></Styles>\n"
           " <Worksheet ss:Name=\"Sheet1\">\n"
           "  <Table ss:ExpandedColumnCount=\"2\">\n" +
           rows +
           "  </Table>\n"
           " </Worksheet>\n"
           "</Workbook>\n";
}

std::string Row(const std::string& cells) {
    return "   <Row>" + cells + "</Row>\n";
}
std::string Cell(const std::string& text) {
    return "<Cell><Data ss:Type=\"String\">" + text + "</Data></Cell>";
}

class PropertiesParserTest : public ::testing::Test {
protected:
    // Writes the XML to texts.xml in the temporary folder and keeps the path, which error messages
    // quote.
    bool Parse(const std::string& xml) {
        mPath = mFolder.Write("texts.xml", xml);
        return mParser.ParsePropertiesFile(mPath);
    }

    PakTest::TempFolder mFolder;
    RecordingSink mSink;
    // The parser is given the address of mSink, which is declared earlier and so constructed
    // first.
    Engine::PropertiesParser mParser{&mSink};
    std::string mPath;
};

// A row's first cell gives the id and its second the text. A lone cell gives an empty text and a
// third cell is ignored. Rows opened by an empty indexed cell or a comment cell add nothing. UTF-8
// is decoded and entities are resolved.
TEST_F(PropertiesParserTest, WorkbookRowsBecomeTexts) {
    const std::string xml =
        Workbook(Row(Cell("alpha") + Cell("beta")) + Row(Cell("gamma")) +
                 Row("<Cell ss:Index=\"1\"/>" + Cell("delta")) +
                 Row(Cell("three") + Cell("cells") + Cell("skipped")) +
                 Row(Cell("caf\xC3\xA9") + Cell("&lt;\xE2\x82\xAC&gt;")) +
                 "   <Row><Cell><Comment>x</Comment></Cell>" + Cell("n") + "</Row>\n");
    ASSERT_TRUE(Parse(xml)) << mParser.GetError();
    EXPECT_EQ(mParser.GetError(), "");
    const std::map<std::string, std::wstring> expected = {
        {"alpha", L"beta"},
        {"gamma", L""},
        {"three", L"cells"},
        {"caf\xE9", L"<\u20AC>"},  // ids keep the low byte of each character
    };
    EXPECT_EQ(mSink.mTexts, expected);
}

// In a Dataroot a row without an Id stores under the empty id, and a second String replaces the
// first. A later Dataroot root is read too, and the stray end tag after it causes no failure.
TEST_F(PropertiesParserTest, DatarootRowsBecomeTexts) {
    ASSERT_TRUE(
        Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Dataroot>\n"
              "  <Row><Id>MENU_PLAY</Id><String>Play</String></Row>\n"
              "  <Row><String>no id</String></Row>\n"
              "  <Row><Id>TWICE</Id><String>a</String><String>b</String></Row>\n"
              "</Dataroot>\n"
              "<Dataroot><Row><Id>SECOND_ROOT</Id><String>yes</String></Row></Dataroot>\n"
              "</Stray>"));
    const std::map<std::string, std::wstring> expected = {
        {"MENU_PLAY", L"Play"}, {"", L"no id"}, {"TWICE", L"b"}, {"SECOND_ROOT", L"yes"}};
    EXPECT_EQ(mSink.mTexts, expected);
}

// The expected error is the message, then " on Line N in File '" and the path; for malformed XML
// the message part is empty and only the line is given.
TEST_F(PropertiesParserTest, ErrorTextsWordForWord) {
    struct Case {
        const char* label;
        std::string xml;
        std::string message;  // before " on Line"
        int line;
    } cases[] = {
        {"unknown root", "<Book/>", "Invalid Section 'Book'", 1},
        {"Dataroot child", "<Dataroot>\n<Row>\n<Note>x</Note></Row></Dataroot>",
         "Invalid Section 'Note'", 3},
        {"Dataroot other start", "<Dataroot><Item/></Dataroot>", "Invalid Section 'Item'", 1},
        {"text in a Dataroot", "<Dataroot>oops</Dataroot>", "Element Not Expected ''", 1},
        {"text in a Dataroot Row", "<Dataroot><Row>oops</Row></Dataroot>", "Unexpected Element: ''",
         1},
        // Text is only seen after a start tag: text after an end tag is skipped.
        {"text before the Rows", Workbook("stray\n" + Row(Cell("a") + Cell("b"))),
         "Element Not Expected ''", 7},
        {"text in a Worksheet", "<Workbook><Worksheet>w</Worksheet></Workbook>",
         "Element Not Expected ''", 1},
        {"text in a Row", Workbook(Row("x" + Cell("a"))), "Element Not Expected ''", 6},
        {"text in a Cell", Workbook(Row("<Cell>x</Cell>")), "Element Not Expected ''", 6},
        {"nested start in Data", Workbook(Row("<Cell><Data>a<b>c</b></Data></Cell>")),
         "Unexpected Section: 'b'", 6},
        {"nested start in Id", "<Dataroot><Row><Id><i/></Id></Row></Dataroot>",
         "Unexpected Section: 'i'", 1},
        {"malformed XML", "<Dataroot>\n<Row><Id>a</Id\n", "", 3},
    };
    // Each case uses a new parser, because a parser keeps only its first error.
    for (const Case& c : cases) {
        RecordingSink sink;
        Engine::PropertiesParser parser(&sink);
        const std::string path = mFolder.Write("bad.xml", c.xml);
        EXPECT_FALSE(parser.ParsePropertiesFile(path)) << c.label;
        EXPECT_EQ(parser.GetError(), "PropertiesParser::" + c.message + " on Line " +
                                         std::to_string(c.line) + " in File '" + path + "'")
            << c.label;
    }
}

// A second failing parse on the same parser leaves the first message in place.
TEST_F(PropertiesParserTest, OnlyTheFirstErrorIsKept) {
    EXPECT_FALSE(Parse("<Dataroot><Row><Note/></Row></Dataroot>"));
    const std::string first = mParser.GetError();
    EXPECT_EQ(first, "PropertiesParser::Invalid Section 'Note' on Line 1 in File '" + mPath + "'");
    const std::string other = mFolder.Write("other.xml", "<Other/>");
    EXPECT_FALSE(mParser.ParsePropertiesFile(other));
    EXPECT_EQ(mParser.GetError(), first);
}

TEST_F(PropertiesParserTest, MissingAndEmptyFiles) {
    EXPECT_FALSE(mParser.ParsePropertiesFile(mFolder.File("missing.xml")));
    EXPECT_EQ(mParser.GetError(), "PropertiesParser:: on Line 1");

    RecordingSink sink;
    Engine::PropertiesParser parser(&sink);
    EXPECT_TRUE(parser.ParsePropertiesFile(mFolder.Write("empty.xml", "")));
    EXPECT_EQ(parser.GetError(), "");
    EXPECT_TRUE(sink.mTexts.empty());

    // Running out of input inside an element is no error.
    EXPECT_TRUE(parser.ParsePropertiesFile(
        mFolder.Write("cut.xml", "<Dataroot><Row><Id>K</Id><String>V</String></Row><Row><Id>L")));
    EXPECT_EQ(sink.mTexts, (std::map<std::string, std::wstring>{{"K", L"V"}}));
}

}  // namespace
