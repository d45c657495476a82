// Animation timing of image strips: the manifest attributes, the set-up of
// the tables, and the frame shown at a time.
#include <gtest/gtest.h>

#include "SpyRenderers.h"
#include "graphics/Image.h"
#include "graphics/ImageAnimInfo.h"
#include "graphics/ImageRes.h"

namespace Engine {
namespace {

// Fills in the type, uniform delay, per-frame delays and frame map, then runs Compute over count
// cells with no begin, end or pong delay. This leaves the tables ready for GetFrameAtTime.
ImageAnimInfo Anim(int type, int delay, int count, std::vector<int32_t> delays,
                   std::vector<int32_t> map) {
    ImageAnimInfo info;
    info.mType = type;
    info.mFrameDelay = delay;
    info.mPerFrameDelays = std::move(delays);
    info.mFrameMap = std::move(map);
    info.Compute(count, 0, 0, 0);
    return info;
}

TEST(ImageAnimationTest, FrameAtTime) {
    // 100 per frame over 4 cells makes a cycle of 400, the delays {50,100,50} make 200, and the
    // 6-entry map makes 600.
    const ImageAnimInfo loop4 = Anim(ImageAnimInfo::kLoop, 100, 4, {}, {});
    const ImageAnimInfo once4 = Anim(ImageAnimInfo::kOnce, 100, 4, {}, {});
    const ImageAnimInfo perFrame = Anim(ImageAnimInfo::kLoop, 100, 3, {50, 100, 50}, {});
    const ImageAnimInfo mapped = Anim(ImageAnimInfo::kLoop, 100, 4, {}, {0, 1, 2, 3, 2, 1});
    const ImageAnimInfo mappedOnce = Anim(ImageAnimInfo::kOnce, 100, 4, {}, {0, 1, 2, 3, 2, 1});
    const struct {
        const char* what;
        const ImageAnimInfo& info;
        int time;
        int frame;
    } cases[] = {
        {"uniform", loop4, 0, 0},
        {"uniform", loop4, 250, 2},
        {"uniform, loop repeats", loop4, 450, 0},
        {"uniform, once stays on the last frame", once4, 450, 3},
        {"uniform, once before the end", once4, 250, 2},
        {"uniform, once exactly at the end", once4, 400, 3},
        {"uniform, before the start counts back", loop4, -50, 3},
        {"per-frame", perFrame, 49, 0},
        {"per-frame", perFrame, 50, 1},
        {"per-frame", perFrame, 149, 1},
        {"per-frame", perFrame, 150, 2},
        {"per-frame, second run", perFrame, 250, 1},
        {"frame map: entry 4 is cell 2", mapped, 450, 2},
        {"frame map, second run", mapped, 650, 0},
        {"frame map, once ends on the last entry", mappedOnce, 5000, 1},
    };
    // Worked examples: loop4 at 450 wraps to 50, giving frame 0, and at -50 counts back to 350,
    // giving frame 3. once4 holds frame 3 from 400 on. perFrame at 250 is 50 into its second run,
    // which is past the first 50, so frame 1. mapped at 450 reaches entry 4, which holds cell 2.
    for (const auto& c : cases)
        EXPECT_EQ(c.info.GetFrameAtTime(c.time), c.frame) << c.what << " at " << c.time;
}

TEST(ImageAnimationTest, ComputeEstablishesTheTables) {
    // Ping-pong over 6 cells: the map runs there and back without repeating
    // the ends.
    ImageAnimInfo pingPong;
    pingPong.mType = ImageAnimInfo::kPingPong;
    pingPong.mFrameDelay = 0;
    // Ping-pong builds its own map from 0 to 5 and back without repeating either end, so 6 cells
    // give 10 entries. A frame delay of 0 is raised to 1, which makes the total 10.
    pingPong.Compute(6, 0, 0, 0);
    EXPECT_EQ(pingPong.mFrameMap, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 4, 3, 2, 1}));
    EXPECT_EQ(pingPong.mFrameCount, 10);
    EXPECT_EQ(pingPong.mFrameDelay, 1);
    EXPECT_EQ(pingPong.mTotal, 10);

    ImageAnimInfo once;
    once.mType = ImageAnimInfo::kOnce;
    once.mFrameDelay = 100;
    // The begin delay of 500 replaces the first frame's delay, so the total is 500+3*100 = 800.
    once.Compute(4, 500, 0, 0);
    EXPECT_EQ(once.mPerFrameDelays, (std::vector<int32_t>{500, 100, 100, 100}));
    EXPECT_EQ(once.mTotal, 800);

    // The end delay lands on the last frame, the pong delay on the turn.
    ImageAnimInfo turn;
    turn.mType = ImageAnimInfo::kPingPong;
    turn.mFrameDelay = 10;
    // Three cells map to 0,1,2,1, so 50 goes to entry 2 and 70 to entry 3, for a total of
    // 10+10+50+70 = 140.
    turn.Compute(3, 0, 70, 50);
    EXPECT_EQ(turn.mPerFrameDelays, (std::vector<int32_t>{10, 10, 50, 70}));
    EXPECT_EQ(turn.mTotal, 140);

    // A delay list longer than the strip is cut to it.
    ImageAnimInfo cut;
    cut.mType = ImageAnimInfo::kLoop;
    cut.mFrameDelay = 5;
    cut.mPerFrameDelays = {1, 2, 3, 4};
    cut.Compute(2, 0, 0, 0);
    // Only the first two delays are kept, so the total is 1+2 = 3.
    EXPECT_EQ(cut.mPerFrameDelays, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(cut.mTotal, 3);

    // No cells still gives one frame.
    ImageAnimInfo none;
    none.mType = ImageAnimInfo::kLoop;
    // A negative count is treated like zero cells, and any time then maps to frame 0.
    none.Compute(-3, 0, 0, 0);
    EXPECT_EQ(none.mFrameCount, 1);
    EXPECT_EQ(none.GetFrameAtTime(12345), 0);
}

TEST(ImageAnimationTest, HugeValuesStayBounded) {
    ImageAnimInfo info;
    info.mType = ImageAnimInfo::kPingPong;
    info.mFrameDelay = INT32_MAX;
    // Counts are capped at kMaxFrames, so the ping-pong map has 2*kMaxFrames-2 entries. Summing
    // INT32_MAX delays saturates the total at INT32_MAX instead of wrapping, and lookups at either
    // extreme time stay non-negative.
    info.Compute(INT32_MAX, 0, INT32_MAX, 0);
    EXPECT_EQ(info.mFrameMap.size(), static_cast<size_t>(2 * ImageAnimInfo::kMaxFrames - 2));
    EXPECT_EQ(info.mTotal, INT32_MAX);
    EXPECT_GE(info.GetFrameAtTime(INT32_MAX - 1), 0);
    EXPECT_GE(info.GetFrameAtTime(INT32_MIN), 0);
}

// Parses into a fresh record. Success must leave error empty, and failure must report exactly the
// invalid animation type message.
ImageRes Parse(const ImageRes::Attributes& attributes, bool expected = true) {
    ImageRes record;
    std::string error;
    EXPECT_EQ(record.ParseAttributes(attributes, error), expected);
    EXPECT_EQ(error, expected ? "" : "Invalid animation type.");
    return record;
}

TEST(ImageResTest, ManifestAttributes) {
    const ImageRes defaults = Parse({});
    EXPECT_EQ(defaults.mRows, 1);
    EXPECT_EQ(defaults.mCols, 1);
    EXPECT_FLOAT_EQ(defaults.mW, -1.0f);
    EXPECT_FLOAT_EQ(defaults.mH, -1.0f);
    EXPECT_FLOAT_EQ(defaults.mIPhoneScale, 0.46875f);
    EXPECT_EQ(defaults.mHotSpotX, 0);
    EXPECT_EQ(defaults.mAnim.mType, ImageAnimInfo::kNone);
    EXPECT_EQ(defaults.mAnim.mFrameCount, 1);

    // Numbers are read leniently. " 3xyz" skips the space and stops at 'x', "true" and "1" both
    // set a flag to 1, "HQ" sets mHq, and an out-of-range integer saturates.
    const ImageRes full = Parse({{"rows", "2"},
                                 {"cols", " 3xyz"},
                                 {"iPhoneSpecific", "true"},
                                 {"pcOnly", "1"},
                                 {"iPhoneScale", "0.5"},
                                 {"format", "HQ"},
                                 {"W", "40.5"},
                                 {"H", "20"},
                                 {"HotSpotX", "-4"},
                                 {"HotSpotY", "99999999999"},
                                 {"anim", "pingpong"}});
    EXPECT_EQ(full.mRows, 2);
    EXPECT_EQ(full.mCols, 3);  // read as atoi reads it
    EXPECT_EQ(full.mIPhoneSpecific, 1);
    EXPECT_EQ(full.mPcOnly, 1);
    EXPECT_FLOAT_EQ(full.mIPhoneScale, 0.5f);
    EXPECT_EQ(full.mHq, 1);
    EXPECT_FLOAT_EQ(full.mW, 40.5f);
    EXPECT_FLOAT_EQ(full.mH, 20.0f);
    EXPECT_EQ(full.mHotSpotX, -4);
    EXPECT_EQ(full.mHotSpotY, INT32_MAX);  // saturates where atoi would overflow
    // 2 x 3 cells there and back, no delays given.
    EXPECT_EQ(full.mAnim.mFrameMap, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 4, 3, 2, 1}));
    // As in Compute, the missing frame delay becomes 1, so the 10 map entries total 10.
    EXPECT_EQ(full.mAnim.mFrameDelay, 1);
    EXPECT_EQ(full.mAnim.mTotal, 10);
}

TEST(ImageResTest, AnimationAttributes) {
    const ImageRes once =
        Parse({{"cols", "4"}, {"anim", "once"}, {"framedelay", "100"}, {"begindelay", "500"}});
    EXPECT_EQ(once.mAnim.mPerFrameDelays, (std::vector<int32_t>{500, 100, 100, 100}));
    EXPECT_EQ(once.mAnim.mTotal, 800);

    // An empty list is [0], which the set-up fills with the frame delay.
    const ImageRes empty = Parse({{"anim", "loop"}, {"framedelay", "30"}, {"perframedelay", ""}});
    EXPECT_EQ(empty.mAnim.mPerFrameDelays, (std::vector<int32_t>{30}));
    EXPECT_EQ(empty.mAnim.mTotal, 30);

    // A given frame map sets the frame count.
    const ImageRes mapped =
        Parse({{"cols", "4"}, {"anim", "loop"}, {"framedelay", "10"}, {"framemap", "3, 1,x,2"}});
    EXPECT_EQ(mapped.mAnim.mFrameMap, (std::vector<int32_t>{3, 1, 0, 2}));
    EXPECT_EQ(mapped.mAnim.mFrameCount, 4);
    EXPECT_EQ(mapped.mAnim.mTotal, 40);

    // Animation attributes mean nothing without an animation.
    const ImageRes still = Parse({{"framedelay", "100"}, {"perframedelay", "5,6"}});
    EXPECT_TRUE(still.mAnim.mPerFrameDelays.empty());
    EXPECT_EQ(still.mAnim.mTotal, 0);

    // Type names must match exactly, so a capital letter, a hyphen, a trailing space or an empty
    // value each fail.
    for (const char* bad : {"Loop", "ping-pong", "", "none "}) Parse({{"anim", bad}}, false);

    // Cell counts beyond an int do not overflow.
    const ImageRes huge = Parse({{"rows", "100000"}, {"cols", "100000"}, {"anim", "loop"}});
    EXPECT_EQ(huge.mAnim.mFrameCount, ImageAnimInfo::kMaxFrames);
}

TEST(ImageResTest, ListsAreCappedAndMappedCellsStayInTheStrip) {
    std::string longList = "7";
    // This builds kMaxFrames + 11 entries, so the parser must drop the last 11.
    for (int i = 0; i < ImageAnimInfo::kMaxFrames + 10; ++i) longList += ",7";
    std::vector<int32_t> list;
    ImageRes::ParseIntList(longList, list);
    EXPECT_EQ(list.size(), static_cast<size_t>(ImageAnimInfo::kMaxFrames));

    // Cells 0..3 only: entries below or beyond come to the nearest cell.
    const ImageRes mapped = Parse({{"cols", "4"},
                                   {"anim", "once"},
                                   {"framedelay", "10"},
                                   {"framemap", "2,-1,4,99999999999,3"}});
    // -1 rises to 0, while 4 and the saturated 99999999999 come down to 3; 2 and 3 are already in
    // range.
    EXPECT_EQ(mapped.mAnim.mFrameMap, (std::vector<int32_t>{2, 0, 3, 3, 3}));
    // Whatever the time, including after a once-only animation ends, the cell shown must lie in
    // 0..3.
    for (int time : {0, 15, 25, 1000}) {
        const int frame = mapped.mAnim.GetFrameAtTime(time);
        EXPECT_TRUE(frame >= 0 && frame < 4) << time << ": " << frame;
    }
}

TEST(ImageResTest, ImageReadsItsRecord) {
    Testing::TestImage image;
    image.SetSize(64, 32);
    // With no record, the image is one still cell the size of the image, with its hotspot at 0.
    EXPECT_EQ(image.GetAnimationFrame(1000), 0);
    EXPECT_EQ(image.GetAnimationInfo(), nullptr);
    EXPECT_FLOAT_EQ(image.GetCellWidth(), 64.0f);
    EXPECT_FLOAT_EQ(image.GetCellHeight(), 32.0f);
    EXPECT_EQ(image.GetHotSpotX(), 0);

    ImageRes record = Parse({{"cols", "4"},
                             {"anim", "loop"},
                             {"framedelay", "100"},
                             {"HotSpotX", "7"},
                             {"HotSpotY", "9"}});
    record.mCelWidth = 16.0f;
    record.mCelHeight = 32.0f;
    // The image refers to record itself, not a copy, since GetAnimationInfo returns the record's
    // own mAnim. The record must therefore outlive these calls. At 250, with 100 per frame over 4
    // cells, the frame is 2.
    image.SetResourceRecord(&record);
    EXPECT_EQ(image.GetAnimationFrame(250), 2);
    EXPECT_EQ(image.GetAnimationInfo(), &record.mAnim);
    EXPECT_FLOAT_EQ(image.GetCellWidth(), 16.0f);
    EXPECT_EQ(image.GetHotSpotX(), 7);
    EXPECT_EQ(image.GetHotSpotY(), 9);
}

}  // namespace
}  // namespace Engine
