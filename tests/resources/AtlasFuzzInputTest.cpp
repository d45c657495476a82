// The atlas fuzz target's input reaches the atlas parser: a description is
// read, anything else is not, so a campaign explores the parser and not
// only a failed open.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fuzz/FuzzAtlasInput.h"

namespace ResourceTest {
namespace {

bool Read(const std::string& text) {
    return FuzzSupport::ReadAtlasInput(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(AtlasFuzzInputTest, TheInputIsParsedAsADescription) {
    struct Case {
        const char* text;
        bool read;
    };
    const Case cases[] = {
        {"<AtlasSet><Atlas width=\"16\" height=\"16\"><Image path=\"gfx/a\" X=\"0\" Y=\"0\"/>"
         "</Atlas></AtlasSet>",
         true},
        {"<MetaAtlas><AtlasSet><Atlas/></AtlasSet><AtlasSet/></MetaAtlas>", true},
        {"<AtlasSet><Atlas>", false},
        {"<Manifest/>", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Read(c.text), c.read);
    }
}

}  // namespace
}  // namespace ResourceTest
