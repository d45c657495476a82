/*
 * Checks GuiGraphics, which records draws as commands instead of sending them, with each command
 * keeping a copy of the state in force when it was made. Replay saves the current state, then
 * pushes each command's state and draws it. It then restores the saved state and empties the list.
 * SpyRenderer logs renderer calls and TestFont logs the text it renders, so the tests show that
 * nothing leaves while recording and what arrives at replay.
 */
#include "graphics/GuiGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "SpyRenderers.h"
#include "TestSupport.h"

namespace Engine {
namespace {

using Testing::CurrentRendererScope;
using Testing::SpyRenderer;
using Testing::TestFont;
using Testing::TestImage;
using Calls = std::vector<std::string>;

// What RestoreState pushes for a default state with clip `clip`.
Calls RestoredDefaults(const std::string& clip) {
    // The values are the defaults: blend 4 and 5, wrap 1 and both filters 2.
    return {"SetClipRect(" + clip + ")",
            "SetBlendFactors(4,5)",
            "SetWrapU(1)",
            "SetWrapV(1)",
            "SetMagFilter(2)",
            "SetMinFilter(2)",
            "SetPixelSnapping(false)"};
}

class GuiGraphicsTest : public ::testing::Test {
protected:
    std::shared_ptr<SpyRenderer> spy = std::make_shared<SpyRenderer>();
    CurrentRendererScope scope{spy};
    GuiGraphics gui;
    TestImage image;
};

TEST_F(GuiGraphicsTest, NothingReachesTheRendererWhileRecording) {
    Calls fontLog;
    TestFont font(10.0f, 5, &fontLog);
    gui.SetCurrentFont(&font);
    gui.SetBlendMode(1);
    gui.SetWrapMode(0);
    gui.SetLinearFiltering(false);
    gui.SetPixelSnapping(true);
    gui.SetClipRectangle(1, 2, 3, 4);
    gui.IntersectClip(0, 0, 2, 2);
    gui.SaveState();
    gui.RestoreState();
    gui.FillRectangle(0, 0, 1, 1);
    gui.OutlineRectangle(0, 0, 1, 1);
    gui.DrawSegment(0, 0, 1, 1);
    gui.DrawImageAt(&image, 0, 0);
    ImageQuad quad;
    gui.DrawImageQuads(&image, &quad, 1);
    gui.DrawText(L"abc", 1, 3, -1);
    EXPECT_FALSE(gui.IsLive());
    EXPECT_TRUE(spy->calls.empty());
    EXPECT_TRUE(fontLog.empty());
    // Only the six draws become commands; setters, clip changes and save/restore change state
    // without adding one.
    EXPECT_EQ(gui.GetCommands().size(), 6u);
}

TEST_F(GuiGraphicsTest, ReplayGivesEachCommandItsStateThenRestoresTheEarlierOne) {
    gui.SetClipRectangle(0, 0, 100, 100);
    gui.SetBlendMode(1);
    gui.SetDrawColor(Color(255, 0, 0));
    gui.FillRectangle(0, 0, 10, 10);
    gui.SetClipRectangle(50, 50, 10, 10);
    gui.SetBlendMode(0);
    gui.SetWrapMode(0);
    gui.SetLinearFiltering(false);
    gui.OutlineRectangle(1, 2, 3, 4);
    gui.SetClipRectangle(0, 0, 1024, 768);
    gui.SetWrapMode(1);
    gui.SetLinearFiltering(true);
    ASSERT_TRUE(spy->calls.empty());

    gui.Replay();
    // Before each draw, replay pushes that command's blend factors, clip, filters and wrap, in
    // that order. The fill (0,0,10,10) goes out centred at (5,5), and the red colour also stays
    // with the outline.
    Calls expected = {
        "SetBlendFactors(4,1)",
        "SetClipRect((0,0,100,100))",
        "SetMagFilter(2)",
        "SetMinFilter(2)",
        "SetWrapU(1)",
        "SetWrapV(1)",
        "FillRectWithMatrix([1,0,0,1,5,5],10,10,0xFFFF0000)",
        "SetBlendFactors(4,5)",
        "SetClipRect((50,50,10,10))",
        "SetMagFilter(0)",
        "SetMinFilter(0)",
        "SetWrapU(0)",
        "SetWrapV(0)",
        "OutlineRect(1,2,3,4,0xFFFF0000)",
    };
    // After the commands, the state saved when Replay began is pushed back. Here that is the
    // defaults with the full-screen clip.
    const Calls restored = RestoredDefaults("(0,0,1024,768)");
    expected.insert(expected.end(), restored.begin(), restored.end());
    EXPECT_EQ(spy->calls, expected);
    EXPECT_EQ(Testing::Arg(gui.mClipRect), "(0,0,1024,768)");
    EXPECT_TRUE(gui.GetCommands().empty());
    EXPECT_FALSE(gui.IsReplaying());
}

TEST_F(GuiGraphicsTest, QuadListsAreRecordedAsInstancesCentredOnEachQuad) {
    ImageQuad quad;
    quad.x = 10;
    quad.y = 20;
    quad.width = 4;
    quad.height = 6;
    quad.source = FloatRect(0.25f, 0.5f, 0.25f, 0.5f);
    quad.color = 0x80FFFFFFu;
    // A quad list is stored as an instance list. Replay draws the quad as a matrix centred at
    // 10+4/2 = 12 and 20+6/2 = 23, keeping its size, source rectangle and colour.
    gui.DrawImageQuads(&image, &quad, 1);
    ASSERT_EQ(gui.GetCommands().size(), 1u);
    EXPECT_EQ(gui.GetCommands()[0].kind, GuiCommand::kImageInstances);

    gui.Replay();
    EXPECT_NE(std::find(spy->calls.begin(), spy->calls.end(),
                        "DrawImageInstances(ptr,1,[1,0,0,1,12,23]:4x6:(0.25,0.5,0.25,0.5):"
                        "0x80FFFFFF)"),
              spy->calls.end());
}

TEST_F(GuiGraphicsTest, EmptyCommandsAreDroppedAtReplay) {
    gui.DrawText(L"", 1, 2, 0);
    gui.DrawImageQuads(&image, nullptr, 0);
    gui.DrawImageInstances(&image, nullptr, 0);
    // Empty text and zero-count lists are still recorded, but Replay drops them, so only state
    // calls reach the renderer.
    EXPECT_EQ(gui.GetCommands().size(), 3u);
    gui.Replay();
    for (const std::string& call : spy->calls)
        EXPECT_EQ(call.find("Draw"), std::string::npos) << call;
}

TEST_F(GuiGraphicsTest, ReplayOfAnEmptyListOnlySavesAndRestores) {
    gui.SetOrigin(3, 4);
    gui.Replay();
    // With no commands, Replay still saves and restores, which pushes the full state, and the
    // origin (3,4) comes through unchanged.
    EXPECT_EQ(spy->calls, RestoredDefaults("(0,0,1024,768)"));
    EXPECT_EQ(gui.GetOriginX(), 3.0f);
}

TEST_F(GuiGraphicsTest, TextIsDrawnByTheFontAtReplay) {
    Calls fontLog;
    TestFont font(10.0f, 5, &fontLog);
    gui.SetCurrentFont(&font);
    gui.SetDrawColor(Color(0, 255, 0));
    Transform2D shift;
    shift.MakeTranslation(2, 0);
    gui.DrawText(L"hi", 30, 40, 0, &shift);
    EXPECT_TRUE(fontLog.empty());
    gui.Replay();
    // "hi" measures 10, so justification 0 centres it at 30-10/2 = 25. The shift's translation
    // (2,0) is handed to the font.
    EXPECT_EQ(fontLog, (Calls{"RenderText(25,40,2,0,2,0xFF00FF00)"}));
    // The font's own drawing went through the replaying context.
    EXPECT_NE(std::find(spy->calls.begin(), spy->calls.end(),
                        "FillRectWithMatrix([1,0,0,1,30,40.5],10,1,0xFF00FF00)"),
              spy->calls.end());
}

TEST_F(GuiGraphicsTest, AcquireSharesOneInstanceAndTakesTheCallersState) {
    Graphics context;
    context.SetOrigin(9, 9);
    std::shared_ptr<GuiGraphics> shared = GuiGraphics::Acquire(context);
    // Acquire returns the same instance every time, so commands left from earlier use are cleared
    // first, and the list is cleared again at the end.
    shared->ClearCommands();
    shared->FillRectangle(0, 0, 1, 1);
    context.SetOrigin(1, 1);
    std::shared_ptr<GuiGraphics> again = GuiGraphics::Acquire(context);
    EXPECT_EQ(again, shared);
    // The second Acquire replaces the state with the context's origin 1 but keeps the command.
    // That command's snapshot still holds origin 9 from when it was recorded.
    EXPECT_EQ(again->GetOriginX(), 1.0f);
    EXPECT_EQ(again->GetCommands().size(), 1u);
    EXPECT_EQ(again->GetCommands()[0].state.mOriginX, 9.0f);
    again->ClearCommands();
}

}  // namespace
}  // namespace Engine
