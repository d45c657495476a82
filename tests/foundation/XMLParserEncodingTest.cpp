/*
 * Feeds byte strings through RunXml with varying mode and force arguments and compares the
 * described item stream. It covers byte order marks, multi-byte sequences, and malformed sequences
 * that stop the text. Every case also requires that HasFailed stays false, so a malformed sequence
 * stops parsing without being reported as an error.
 */
#include "foundation/XMLParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/PakTestFiles.h"
#include "foundation/XMLParserTestSupport.h"

namespace {

// Prefixed to the first three cases to show how a byte order mark interacts with the force flag.
const std::string kBom = "\xEF\xBB\xBF";

TEST(XMLParserEncoding, ModesBomsAndBadSequences) {
    // mode and force go straight to OpenFile. With force false a leading mark decides the reading,
    // and with force true the mode wins, as the first three cases show.
    struct Case {
        const char* label;
        std::string xml;
        int mode;
        bool force;
        // Expected descriptions, one per item. The missing "E:r" in the malformed cases shows that
        // nothing after the bad bytes is read.
        std::vector<std::string> items;
    } cases[] = {
        {"BOM, UTF-8", kBom + "<r>\xC3\xA9</r>", 2, false, {"S:r{}@1", "T:\\u{e9}@1", "E:r@1"}},
        {"BOM, forced single byte",
         kBom + "<r>\xC3\xA9</r>",
         1,
         true,
         {"S:r{}@1", "T:\\u{c3}\\u{a9}@1", "E:r@1"}},
        {"BOM overrides single byte",
         kBom + "<r>\xC3\xA9</r>",
         1,
         false,
         {"S:r{}@1", "T:\\u{e9}@1", "E:r@1"}},
        {"UTF-8 without BOM",
         "<r>\xE2\x82\xAC</r>",
         0,
         false,
         {"S:r{}@1", "T:\\u{20ac}@1", "E:r@1"}},
        {"single byte without BOM", "<r>\xE9</r>", 1, true, {"S:r{}@1", "T:\\u{e9}@1", "E:r@1"}},
        {"4-byte sequence keeps 16 bits",
         "<r>\xF0\x9F\x98\x80</r>",
         2,
         false,
         {"S:r{}@1", "T:\\u{f600}@1", "E:r@1"}},
        {"5-byte sequence",
         "<r>\xF8\x88\x80\x80\x80</r>",
         2,
         false,
         {"S:r{}@1", "T:\\u{0}@1", "E:r@1"}},
        {"BOM inside the text is a character",
         "<r>\xEF\xBB\xBFx</r>",
         2,
         false,
         {"S:r{}@1", "T:\\u{feff}x@1", "E:r@1"}},
        // A malformed sequence ends the text, and with it the input.
        {"cut sequence", "<r>a\xC3(b</r><s/>", 2, false, {"S:r{}@1", "T:a@1"}},
        {"stray continuation", "<r>a\x80</r>", 2, false, {"S:r{}@1", "T:a@1"}},
        {"overlong 2-byte", "<r>a\xC0\xAF</r>", 2, false, {"S:r{}@1", "T:a@1"}},
        {"overlong 3-byte", "<r>a\xE0\x80\xAF</r>", 2, false, {"S:r{}@1", "T:a@1"}},
        {"overlong 4-byte", "<r>a\xF0\x80\x80\xAF</r>", 2, false, {"S:r{}@1", "T:a@1"}},
        {"surrogate", "<r>a\xED\xA0\x80</r>", 2, false, {"S:r{}@1", "T:a@1"}},
        {"U+FFFE", "<r>a\xEF\xBF\xBE</r>", 2, false, {"S:r{}@1", "T:a@1"}},
        {"6-byte lead", "<r>a\xFC\x84\x80\x80\x80\x80</r>", 2, false, {"S:r{}@1", "T:a@1"}},
        {"bad sequence before any text", "<r>\xFF</r><s/>", 2, false, {"S:r{}@1"}},
        {"bad bytes in a tag are bytes",
         "<r\xFF a='\xFF'/>",
         2,
         false,
         {"S:r\xFF{a=\xFF}@1", "E:r\xFF@1"}},
    };
    // One folder for all cases, since RunXml rewrites the same doc.xml each time.
    PakTest::TempFolder folder;
    for (const Case& c : cases) {
        const PakTest::XmlRun run = PakTest::RunXml(folder, c.xml, c.mode, c.force);
        EXPECT_EQ(run.items, c.items) << c.label;
        // Holds even where the items stop early, so a bad sequence alone never sets the failure
        // flag.
        EXPECT_FALSE(run.failed) << c.label;
    }
}

}  // namespace
