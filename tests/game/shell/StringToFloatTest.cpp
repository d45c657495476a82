#include "game/shell/StringToFloat.h"

#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

namespace {

TEST(StringToFloatTest, ReadsWholeNumbers) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"2.5", 2.5f}, {"0", 0.0f}, {"-3", -3.0f}, {"+4.25", 4.25f}, {"1e3", 1000.0f}, {".5", 0.5f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(StringToFloat(c.text), c.value) << c.text;
}

TEST(StringToFloatTest, ThrowsOnTextThatIsNotAllNumber) {
    // Each of these would read as a number (or a prefix of one) through atof.
    for (const char* text : {"", "abc", "2.5s", " 2.5", "2.5 ", "1,5", "--1", "0x10", "1e"})
        EXPECT_THROW(StringToFloat(text), boost::bad_lexical_cast) << '"' << text << '"';
}

}  // namespace
