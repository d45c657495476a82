/*
 * Exercises the XML parser through described item streams: a table of small documents, attribute
 * lookup and SkipToEndTag, open failure and reopening, and a sweep over every prefix of one
 * document. A PakInterface subclass counts opened and closed handles so the tests can see when the
 * parser releases files. Items are compared as the "S:", "E:" and "T:" strings built by RunXml,
 * each tagged with GetCurrentLine as read after the item.
 */
#include "foundation/XMLParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/PakFunctions.h"
#include "foundation/PakInterface.h"
#include "foundation/PakTestFiles.h"
#include "foundation/XMLParserTestSupport.h"

using PakTest::RunXml;
using Items = std::vector<std::string>;

namespace {

TEST(XMLParser, ItemStreamTable) {
    struct Case {
        const char* label;
        std::string xml;
        Items items;
        // True when the input ends inside a tag, an attribute or a "<!" section, but not when it
        // ends inside text or "<?".
        bool failed;
        // Passed to SetIgnoreAttributes, which leaves every start item's attribute list empty even
        // for prefixed names or values containing '/'.
        bool ignoreAttributes;
    } cases[] = {
        {"self-closing with both quote styles",
         "<a x=\"1\" y='two'/>",
         {"S:a{x=1,y=two}@1", "E:a@1"},
         false,
         false},
        {"declaration and comment skipped",
         "<?xml version=\"1.0\"?>\n<!-- note -->\n<r>t</r>",
         {"S:r{}@3", "T:t@3", "E:r@3"},
         false,
         false},
        {"leading blanks dropped, trailing kept",
         "<r>  two words  </r>",
         {"S:r{}@1", "T:two words  @1", "E:r@1"},
         false,
         false},
        {"entities",
         "<r>a&amp;b&#65;&#x41;&zz;c&lt;&gt;&quot;&apos;&nbsp;&cr;</r>",
         {"S:r{}@1", "T:a&bA\\u{0}c<>\"' \\u{a}@1", "E:r@1"},
         false,
         false},
        {"reference open at the next tag is dropped",
         "<r>a&amp</r>",
         {"S:r{}@1", "T:a@1", "E:r@1"},
         false,
         false},
        {"comment not closed by three dashes",
         "<!-- a --->b --><r/>",
         {"S:r{}@1", "E:r@1"},
         false,
         false},
        {"any <! section runs to -->",
         "<!DOCTYPE r><r/>-->\n<q/>",
         {"S:q{}@2", "E:q@2"},
         false,
         false},
        {"blanks and line ends around =",
         "<a x = \"1\"\r\n y\n=\n'2' />",
         {"S:a{x=1,y=2}@4", "E:a@4"},
         false,
         false},
        {"tab after = fails", "<a x=\t\"1\"/>", {}, true, false},
        {"tab before = joins the name", "<a x\t=\"1\"/>", {"S:a{x\t=1}@1", "E:a@1"}, false, false},
        {"first value of a name stays, names ignore case",
         "<a x=\"1\" X=\"2\" x=\"3\"/>",
         {"S:a{x=1}@1", "E:a@1"},
         false,
         false},
        {"nesting and white space between tags",
         "<a>\n  <b k='v'/>\n  <c>\n</c>\n</a>",
         {"S:a{}@1", "S:b{k=v}@2", "E:b@2", "S:c{}@3", "E:c@4", "E:a@5"},
         false,
         false},
        {"line feed after a tag name still counts",
         "<a\nx='1'>\n<b\n/></a>",
         {"S:a{x=1}@2", "S:b{}@4", "E:b@4", "E:a@4"},
         false,
         false},
        {"ignored attributes, self-closing",
         "<Cell ss:Index=\"2\"/><Data a='x/y'>v</Data>",
         {"S:Cell{}@1", "E:Cell@1", "S:Data{}@1", "T:v@1", "E:Data@1"},
         false,
         true},
        {"text running to the end", "<r>abc", {"S:r{}@1", "T:abc@1"}, false, false},
        {"end inside <? is clean", "<r/><?xml", {"S:r{}@1", "E:r@1"}, false, false},
        {"end tag without >", "<r></r", {"S:r{}@1"}, true, false},
        {"end inside a tag name", "<r><abc", {"S:r{}@1"}, true, false},
        {"end inside an attribute value", "<r a='x", {}, true, false},
        {"end inside an attribute name", "<r ab", {}, true, false},
        {"end right after <", "<r/><", {"S:r{}@1", "E:r@1"}, true, false},
        {"end of an ignored attribute list", "<r a='1' /", {}, true, true},
        {"unterminated comment", "<r/><!-- never closed", {"S:r{}@1", "E:r@1"}, true, false},
        {"white space only", " \n\t ", {}, false, false},
        {"empty file", "", {}, false, false},
    };
    PakTest::TempFolder folder;
    for (const Case& c : cases) {
        // The whole table reads with mode 1 and force true.
        const PakTest::XmlRun run = RunXml(folder, c.xml, 1, true, c.ignoreAttributes);
        EXPECT_EQ(run.items, c.items) << c.label;
        // Compared exactly, so an unexpected failure flag fails the case just as a missing one
        // does.
        EXPECT_EQ(run.failed, c.failed) << c.label;
    }
}

TEST(XMLParser, AttributeLookupAndSkipToEndTag) {
    PakTest::TempFolder folder;
    Engine::XMLParser parser;
    // The document holds a nested <skip> and an empty attribute value for the checks below.
    ASSERT_TRUE(parser.OpenFile(
        folder.Write("a.xml",
                     "<root Name='n' empty=''><skip><x/><skip>in</skip></skip><after/></root>"),
        1, true));
    Engine::XMLItem item;
    ASSERT_TRUE(parser.NextItem(item));
    // Starts as a marker so the failed lookup can be seen to leave the out value alone.
    const char* value = "untouched";
    EXPECT_TRUE(item.GetAttribute("name", value));
    EXPECT_STREQ(value, "n");
    // Lookup on a parsed item ignores case, so "name" finds Name and "EMPTY" finds empty, while
    // NameIs on the next lines is case-sensitive.
    EXPECT_TRUE(item.GetAttribute("EMPTY", value));
    EXPECT_STREQ(value, "");
    value = "untouched";
    EXPECT_FALSE(item.GetAttribute("missing", value));
    EXPECT_STREQ(value, "untouched");
    std::string text;
    EXPECT_TRUE(item.GetAttributeString("Name", text));
    EXPECT_EQ(text, "n");
    EXPECT_TRUE(item.NameIs("root"));
    EXPECT_FALSE(item.NameIs("Root"));

    // An item built with false matches attribute names exactly. A second SetAttribute replaces the
    // first value, unlike a parsed duplicate, where the first value stays.
    Engine::XMLItem exact(false);
    exact.SetAttribute("Key", "1");
    exact.SetAttribute("Key", "2");
    EXPECT_FALSE(exact.GetAttribute("key", value));
    EXPECT_TRUE(exact.GetAttribute("Key", value));
    EXPECT_STREQ(value, "2");
    // An item with no name set matches no name.
    EXPECT_FALSE(exact.NameIs("anything"));

    // Nesting is not counted: the first end of that name ends the skip.
    ASSERT_TRUE(parser.NextItem(item));
    // Trace: the outer <skip> start has just been read, the skip consumes <x/>, the inner start,
    // "in" and the inner end, and the outer </skip> comes next.
    ASSERT_TRUE(parser.SkipToEndTag("skip"));
    ASSERT_TRUE(parser.NextItem(item));
    EXPECT_EQ(item.mType, Engine::XMLItemType::End);
    EXPECT_TRUE(item.NameIs("skip"));
    ASSERT_TRUE(parser.NextItem(item));
    EXPECT_TRUE(item.NameIs("after"));
    // A name that never ends runs to the end of input and answers false without setting the
    // failure flag.
    EXPECT_FALSE(parser.SkipToEndTag("nowhere"));
    EXPECT_FALSE(parser.HasFailed());
}

// Counts the files handed out and given back.
class CountingPak : public Engine::PakInterface {
public:
    // Forwards to the base and counts only the handles actually returned.
    Engine::PakFileHandle* FOpen(const char* name, const char* mode) override {
        Engine::PakFileHandle* handle = PakInterface::FOpen(name, mode);
        if (handle) ++mOpened;
        return handle;
    }
    int FClose(Engine::PakFileHandle* handle) override {
        // Counts before delegating, since the handle must not be used after the base closes it.
        if (handle) ++mClosed;
        return PakInterface::FClose(handle);
    }
    int mOpened = 0;
    int mClosed = 0;
};

TEST(XMLParser, OpenFailureAndReopening) {
    PakTest::TempFolder folder;
    CountingPak pak;
    // The counts below mean anything only if constructing the pak made it the active interface.
    ASSERT_EQ(Engine::ActivePakInterface, &pak);
    auto parser = std::make_unique<Engine::XMLParser>();
    EXPECT_EQ(parser->GetCurrentLine(), 1);
    EXPECT_EQ(parser->GetFileName(), "");
    // A missing file gives no handle, so it is not counted, and leaves the name empty and NextItem
    // false.
    EXPECT_FALSE(parser->OpenFile(folder.File("missing.xml"), 1, true));
    EXPECT_TRUE(parser->HasFailed());
    EXPECT_EQ(parser->GetFileName(), "");
    Engine::XMLItem item;
    EXPECT_FALSE(parser->NextItem(item));

    const std::string first = folder.Write("first.xml", "<a>\n<b/>");
    const std::string second = folder.Write("second.xml", "<c/>");
    ASSERT_TRUE(parser->OpenFile(first, 1, true));
    // A successful open clears the failure left by the missing file.
    EXPECT_FALSE(parser->HasFailed());
    EXPECT_EQ(parser->GetFileName(), first);
    ASSERT_TRUE(parser->NextItem(item));
    ASSERT_TRUE(parser->NextItem(item));
    EXPECT_EQ(parser->GetCurrentLine(), 2);

    // Reopening starts afresh on the new file (the previous one is closed).
    ASSERT_TRUE(parser->OpenFile(second, 1, true));
    EXPECT_EQ(parser->GetFileName(), second);
    EXPECT_EQ(parser->GetCurrentLine(), 1);
    ASSERT_TRUE(parser->NextItem(item));
    EXPECT_TRUE(item.NameIs("c"));
    ASSERT_TRUE(parser->NextItem(item));
    EXPECT_EQ(item.mType, Engine::XMLItemType::End);
    EXPECT_FALSE(parser->NextItem(item));
    EXPECT_FALSE(parser->HasFailed());
    // Two handles, one per existing file.
    EXPECT_EQ(pak.mOpened, 2);
    EXPECT_EQ(pak.mClosed, 1);  // the first file, closed by reopening
    // Destroying the parser closes the file it still holds.
    parser.reset();
    EXPECT_EQ(pak.mClosed, 2);
}

// Every prefix of a representative document: no read past the data, the
// items given are those of the whole document, and the error flag is set
// exactly when the cut lies inside a tag or a "<!" section.
TEST(XMLParser, TruncationSweep) {
    // Ends with eleven items: scene, layer, img and its end, layer's end, text with its text and
    // end, empty's start and end, and scene's end. The white space between tags yields no text
    // items.
    const std::string doc =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<!-- scene -->\r\n"
        "<scene name=\"Intro\" w='1024'>\r\n"
        "  <layer id=\"bg\" alpha = \"0.5\"><img src='a.png'/></layer>\r\n"
        "  <text>Caf\xC3\xA9 &amp; &#65;ok</text>\r\n"
        "  <empty></empty>\r\n"
        "</scene>\r\n";
    PakTest::TempFolder folder;
    // Both modes must agree on which cuts fail, whatever bytes they decode.
    for (int mode : {1, 2}) {
        const PakTest::XmlRun whole = RunXml(folder, doc, mode, true);
        ASSERT_FALSE(whole.failed);
        ASSERT_EQ(whole.items.size(), 11u);
        for (size_t length = 0; length < doc.size(); ++length) {
            const std::string prefix = doc.substr(0, length);
            const PakTest::XmlRun run = RunXml(folder, prefix, mode, true);
            // A cut inside a tag is the last '<' with no later '>', unless it opens "<?". A bare
            // trailing '<' fails to match "<?", so it counts as inside. A "<!--" has no '>' until
            // "-->", so a cut comment counts too.
            const size_t open = prefix.rfind('<');
            const bool insideTag = open != std::string::npos &&
                                   prefix.find('>', open) == std::string::npos &&
                                   prefix.compare(open, 2, "<?") != 0;
            EXPECT_EQ(run.failed, insideTag) << "mode " << mode << " length " << length;
            // A prefix can never produce more items than the whole document.
            ASSERT_LE(run.items.size(), whole.items.size()) << length;
            for (size_t i = 0; i < run.items.size(); ++i) {
                const std::string& got = run.items[i];
                const std::string& full = whole.items[i];
                if (i + 1 == run.items.size() && got.rfind("T:", 0) == 0) {
                    // A text cut short: a prefix of the whole text (line aside).
                    const std::string text = got.substr(0, got.rfind('@'));
                    EXPECT_EQ(full.compare(0, text.size(), text), 0) << length << " " << got;
                } else {
                    // Only the part before '@' is compared, so the check does not depend on the
                    // line reported when input stops early.
                    EXPECT_EQ(got.substr(0, got.rfind('@')), full.substr(0, full.rfind('@')))
                        << "mode " << mode << " length " << length;
                }
            }
        }
    }
}

}  // namespace
