/*
 * Checks Widget::DrawDigits and CountDigits against a renderer that logs, for each image draw, the
 * clip in force and the draw position. The 80 × 12 strip holds ten 8-pixel glyphs in digit order.
 * Each digit is drawn under a clip over its own screen cell, with the strip shifted left by digit
 * × 8. For 105 at x 10 with spacing 2 the cells sit 10 apart, and the 5 at x 30 draws the strip at
 * 30 − 40 = -10. Negative values draw nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Widget.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/NullImage.h"
#include "graphics/NullRenderer.h"

namespace {

// Records the clip and position of every image drawn.
class DrawSpy : public Engine::NullRenderer {
public:
    std::vector<std::string> draws;

    void SetClipRect(Engine::FloatRect rect) override { mClip = rect; }
    // Logs whichever clip was set last, so each entry is only right if SetClipRect comes before
    // its draw.
    void DrawImageAtWithOptions(Engine::Image*, float x, float y,
                                const Engine::ImageDrawOptions*) override {
        draws.push_back("clip " + Num(mClip.x) + "+" + Num(mClip.width) + " draw " + Num(x) + "," +
                        Num(y));
    }

private:
    // The long long cast drops any fraction, keeping the log in whole pixels.
    static std::string Num(float v) { return std::to_string(static_cast<long long>(v)); }
    Engine::FloatRect mClip;
};

// Ten glyphs of 8 x 12 pixels.
class DigitStrip : public Engine::NullImage {
public:
    DigitStrip() {
        mWidth = 80;
        mHeight = 12;
    }
};

class DigitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SetGameSize(1024, 768);
        Engine::SetCurrentRenderer(spy);
    }
    void TearDown() override { Engine::SetCurrentRenderer(nullptr); }

    std::shared_ptr<DrawSpy> spy = std::make_shared<DrawSpy>();
    DigitStrip strip;
    Engine::Widget widget;
};

TEST_F(DigitsTest, EachDigitShowsItsCellOfTheStrip) {
    const struct {
        int64_t value;
        std::vector<std::string> draws;  // cells at x = 10, 20, 30, ... (8 wide, 2 apart)
    } cases[] = {
        {0, {"clip 10+8 draw 10,5"}},
        {105, {"clip 10+8 draw 2,5", "clip 20+8 draw 20,5", "clip 30+8 draw -10,5"}},
        {-1, {}},
        {INT64_MIN, {}},
    };
    for (const auto& c : cases) {
        spy->draws.clear();
        Engine::Graphics g;
        widget.DrawDigits(g, c.value, 10, 5, &strip, 2);
        EXPECT_EQ(spy->draws, c.draws) << c.value;
    }
}

TEST_F(DigitsTest, ValuesBeyondThirtyTwoBitsDrawEveryDigit) {
    Engine::Graphics g;
    widget.DrawDigits(g, 9876543210LL, 0, 0, &strip, 0);
    ASSERT_EQ(spy->draws.size(), 10u);
    // Spacing 0 puts the cells 8 apart. The leading 9 at x 0 draws the strip at -72, and the final
    // 0 at x 72 draws it unshifted.
    EXPECT_EQ(spy->draws.front(), "clip 0+8 draw -72,0");  // 9
    EXPECT_EQ(spy->draws.back(), "clip 72+8 draw 72,0");   // 0
    spy->draws.clear();
    widget.DrawDigits(g, INT64_MAX, 0, 0, &strip, 0);
    EXPECT_EQ(spy->draws.size(), 19u);
}

TEST_F(DigitsTest, CountDigits) {
    const struct {
        int64_t n;
        int digits;
    } cases[] = {{0, 1},          {9, 1},         {10, 2},          {99, 2},
                 {100, 3},        {999999999, 9}, {1000000000, 10}, {4294967296LL, 10},
                 {INT64_MAX, 19}, {-5, 1},        {INT64_MIN, 1}};
    // 4294967296 still counts 10 digits, so counting does not pass through a 32-bit value.
    // Negatives, INT64_MIN included, count as one digit.
    for (const auto& c : cases) EXPECT_EQ(widget.CountDigits(c.n), c.digits) << c.n;
}

}  // namespace
