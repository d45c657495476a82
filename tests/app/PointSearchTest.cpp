/*
 * Tests how the widget manager finds the widget under a point, which widgets it ticks and draws,
 * and which widgets a redraw request marks dirty. PointSearchTest builds a fixed tree of test
 * widgets, and its Find helper turns FindWidgetAt's answer into "name x,y" with coordinates local
 * to the found widget. The cases then change visibility, activity, hit testing, insets, flag
 * masks, focus and modal state. RedrawFlagsTest builds one row of sibling layers per case, clears
 * every dirty flag, makes one redraw request and lists the siblings left dirty.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ServicesScope.h"
#include "TestWidget.h"
#include "app/WidgetManager.h"
#include "graphics/Graphics.h"

namespace {

using Engine::WidgetFlags::kAllowMouse;
using EngineTest::Log;
using EngineTest::TestWidget;

// Screen S covers the game; P (with child Q) and R above it overlap at
// (250..299, 250..299); dialog D lies above S.
class PointSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = std::make_shared<Engine::WidgetManager>(nullptr);
        manager->SetViewSize(IntRect(0, 0, 1024, 768), IntRect(0, 0, 1024, 768));
        w["S"] = Add(manager.get(), "S", 0, 0, 1024, 768);
        w["P"] = Add(w["S"].get(), "P", 100, 100, 200, 200);
        // Positions are relative to the parent: Q covers screen 150..189, so the point 160,170 is
        // Q's local 10,20.
        w["Q"] = Add(w["P"].get(), "Q", 50, 50, 40, 40);
        // R covers screen 250..349 and P covers 100..299, so they overlap at 250..299.
        w["R"] = Add(w["S"].get(), "R", 250, 250, 100, 100);
        w["D"] = Add(manager.get(), "D", 600, 500, 200, 100);
    }

    std::shared_ptr<TestWidget> Add(Engine::WidgetContainer* parent, const char* name, float x,
                                    float y, int width, int height) {
        auto widget = TestWidget::Make(name, &log, x, y, width, height);
        parent->AttachChild(widget.get());
        return widget;
    }

    // "Q 10,20", or "none".
    std::string Find(int x, int y) {
        bool found = false;
        int localX = -1;
        int localY = -1;
        Engine::Widget* widget =
            manager->FindWidgetAt(x, y, manager->CurrentFlags(), found, localX, localY);
        // Both the found flag and the pointer are checked; the locals start at -1 so an unset
        // result would show.
        if (!found || widget == nullptr) return "none";
        return static_cast<TestWidget*>(widget)->name + " " + std::to_string(localX) + "," +
               std::to_string(localY);
    }

    EngineTest::ServicesScope services;
    Log log;
    std::map<std::string, std::shared_ptr<TestWidget>> w;
    std::shared_ptr<Engine::WidgetManager> manager;
};

TEST_F(PointSearchTest, DeepestTopmostWidgetWins) {
    // D sits at 600,500, so 650,550 is its local 50,50; 350 is one past R's last column and past
    // P's, leaving S.
    const struct {
        int x, y;
        const char* expected;
    } cases[] = {
        {160, 170, "Q 10,20"},    // child before its parent
        {110, 110, "P 10,10"},    //
        {260, 260, "R 10,10"},    // the later sibling is on top
        {299, 299, "R 49,49"},    // inside both; R wins
        {349, 349, "R 99,99"},    // last pixel of R
        {350, 260, "S 350,260"},  // one past R
        {650, 550, "D 50,50"},    //
        {2000, 10, "none"},       // off the game area
    };
    for (const auto& c : cases) EXPECT_EQ(Find(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(PointSearchTest, HiddenDisabledAndUnhittableWidgetsAreSkipped) {
    w["R"]->SetShown(false);
    // With R hidden the point falls to P: 260 minus P's 100 gives 160,160.
    EXPECT_EQ(Find(260, 260), "P 160,160");
    w["R"]->SetFoundWhileHidden(true);
    EXPECT_EQ(Find(260, 260), "R 10,10");

    w["P"]->SetInactive(true);  // its subtree goes with it
    EXPECT_EQ(Find(160, 170), "S 160,170");
    w["P"]->SetInactive(false);

    w["P"]->SetHitTestable(false);  // the children stay reachable
    EXPECT_EQ(Find(110, 110), "S 110,110");
    EXPECT_EQ(Find(160, 170), "Q 10,20");
    w["P"]->SetHitTestable(true);

    // Insets of 10 shrink P's hit area; 105,105 lies in the inset band and falls to S, while at
    // 110,110 the local coordinates are still measured from P's corner.
    w["P"]->SetInsets(10, 10, 10, 10);
    EXPECT_EQ(Find(105, 105), "S 105,105");
    EXPECT_EQ(Find(110, 110), "P 10,10");
}

// A position read from a file saturates at the integer's limits; searching
// through or near such a widget neither overflows nor finds it.
TEST_F(PointSearchTest, WidgetsAtTheIntegerLimitsAreSearchedWithoutOverflow) {
    // Each float is far beyond int range, so Far saturates to INT_MIN, INT_MAX and Deep's own
    // offset to INT_MAX, INT_MIN.
    w["Far"] = Add(w["S"].get(), "Far", -3e38f, 3e38f, 100, 100);
    w["Deep"] = Add(w["Far"].get(), "Deep", 3e38f, -3e38f, 100, 100);
    EXPECT_EQ(Find(160, 170), "Q 10,20");
    EXPECT_EQ(Find(1000, 700), "S 1000,700");
    const Engine::WidgetPoint deep = w["Deep"]->GetScreenPosition();
    EXPECT_EQ(deep.x, -1);  // INT_MIN + INT_MAX, exactly
    EXPECT_EQ(deep.y, -1);
}

TEST_F(PointSearchTest, BelowModalMasksHideEverythingUnderTheModalWidget) {
    manager->SetBaseModalWidget(w["D"].get());
    // The first mask adds bits and the second removes them, so every widget beneath D loses
    // kAllowMouse.
    manager->SetBelowModalMasks(0, kAllowMouse);
    EXPECT_EQ(Find(160, 170), "none");
    EXPECT_EQ(Find(650, 550), "D 50,50");
    // Clearing the modal widget lifts the masks at once.
    manager->SetBaseModalWidget(nullptr);
    EXPECT_EQ(Find(160, 170), "Q 10,20");
}

TEST_F(PointSearchTest, FlagMasksDecideWhatTheSearchMaySee) {
    w["P"]->SetFlagMasks(0, kAllowMouse);  // P and its subtree
    EXPECT_EQ(Find(160, 170), "S 160,170");
    w["Q"]->SetFlagMasks(kAllowMouse, 0);  // cannot come back under a skipped parent
    EXPECT_EQ(Find(160, 170), "S 160,170");

    // Without the application's focus nothing is found, except a widget
    // that adds the bit back for itself.
    manager->SetLostFocusMasks(0, kAllowMouse);
    // The lost-focus masks take effect only once the manager is told focus is gone.
    manager->OnAppFocusLost();
    EXPECT_EQ(Find(650, 550), "none");
    w["D"]->SetFlagMasks(kAllowMouse, 0);
    EXPECT_EQ(Find(650, 550), "D 50,50");
    // 500,500 lies in S, not D, and S did not add the bit back.
    EXPECT_EQ(Find(500, 500), "none");
}

TEST_F(PointSearchTest, HiddenWidgetIsTickedButNotDrawn) {
    w["R"]->SetShown(false);
    // The hidden R is still ticked once by the step.
    manager->StepWidgets();
    manager->FlagTreeForRedraw();
    Engine::Graphics g;
    log.clear();
    EXPECT_TRUE(manager->DrawWidgets(g));
    // Every other widget is drawn, parents before children and D after the whole S subtree.
    EXPECT_EQ(log, (Log{"S draw", "P draw", "Q draw", "D draw"}));
    EXPECT_EQ(w["R"]->ticks, 1);
}

struct Layer {
    const char* name;
    float x, y;
    int width, height;
    bool translucent = false;
    bool hidden = false;
};

struct RedrawCase {
    const char* name;
    // The order matters: later layers lie above earlier ones when the walk looks for overlaps.
    std::vector<Layer> layers;  // bottom to top, children of the manager
    const char* requester;
    bool full;
    const char* expected;  // the dirty children, bottom to top
};

class RedrawFlagsTest : public ::testing::TestWithParam<RedrawCase> {
protected:
    EngineTest::ServicesScope services;
};

TEST_P(RedrawFlagsTest, RedrawReachesTheWidgetsThatShowThrough) {
    const RedrawCase& c = GetParam();
    auto manager = std::make_shared<Engine::WidgetManager>(nullptr);
    manager->SetViewSize(IntRect(0, 0, 1024, 768), IntRect(0, 0, 1024, 768));
    std::map<std::string, std::shared_ptr<TestWidget>> w;
    for (const Layer& layer : c.layers) {
        auto widget =
            TestWidget::Make(layer.name, nullptr, layer.x, layer.y, layer.width, layer.height);
        widget->SetTranslucent(layer.translucent);
        manager->AttachChild(widget.get());
        widget->SetShown(!layer.hidden);
        w[layer.name] = widget;
    }
    // All flags are cleared after building, so only the request's effect remains.
    manager->SetDirty(false);
    for (auto& entry : w) entry.second->SetDirty(false);

    if (c.full)
        w[c.requester]->RequestFullRedraw();
    else
        w[c.requester]->RequestRedraw();

    std::string dirty;
    for (const Engine::Widget* child : manager->GetChildren())
        if (child->IsDirty()) dirty += static_cast<const TestWidget*>(child)->name + " ";
    EXPECT_EQ(dirty, c.expected);
    EXPECT_TRUE(manager->IsDirty());
}

// An opaque widget flags itself and overlapping siblings above, not below; a translucent one also
// walks down until a sibling wholly covers it, as Cover at 20..119 covers Glass at 40..59, while
// Partial at 20..119 leaves Glass at 10..29 partly bare so Low is reached; a translucent cover
// does not stop the walk; a full redraw of an opaque widget reaches below too; a hidden sibling is
// never flagged.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RedrawFlagsTest,
    ::testing::Values(RedrawCase{"OpaqueFlagsWhatOverlapsItFromAbove",
                                 {{"Low", 0, 0, 100, 100},
                                  {"Mid", 50, 50, 100, 100},
                                  {"High", 120, 120, 50, 50},
                                  {"Apart", 500, 500, 10, 10}},
                                 "Mid",
                                 false,
                                 "Mid High "},
                      RedrawCase{"TranslucentStopsAtTheSiblingCoveringIt",
                                 {{"Low", 0, 0, 200, 200},
                                  {"Cover", 20, 20, 100, 100},
                                  {"Glass", 40, 40, 20, 20, true},
                                  {"High", 50, 50, 100, 100}},
                                 "Glass",
                                 false,
                                 "Cover Glass High "},
                      RedrawCase{"UncoveredTranslucentReachesFurtherDown",
                                 {{"Low", 0, 0, 30, 30},
                                  {"Partial", 20, 20, 100, 100},
                                  {"Glass", 10, 10, 20, 20, true}},
                                 "Glass",
                                 false,
                                 "Low Partial Glass "},
                      RedrawCase{"TranslucentCoverDoesNotStopTheWalk",
                                 {{"Low", 0, 0, 100, 100},
                                  {"Veil", 0, 0, 100, 100, true},
                                  {"Glass", 10, 10, 10, 10, true}},
                                 "Glass",
                                 false,
                                 "Low Veil Glass "},
                      RedrawCase{"FullRedrawOfAnOpaqueWidget",
                                 {{"Low", 0, 0, 100, 100}, {"Mid", 10, 10, 10, 10}},
                                 "Mid",
                                 true,
                                 "Low Mid "},
                      RedrawCase{"HiddenSiblingIsNotFlagged",
                                 {{"Mid", 0, 0, 100, 100},
                                  {"Ghost", 10, 10, 10, 10, false, true},
                                  {"High", 20, 20, 10, 10}},
                                 "Mid",
                                 false,
                                 "Mid High "}),
    [](const ::testing::TestParamInfo<RedrawCase>& info) { return info.param.name; });

TEST(RedrawTest, TouchingWidgetsDoNotOverlap) {
    auto left = TestWidget::Make("L", nullptr, 0, 0, 10, 10);
    auto right = TestWidget::Make("R", nullptr, 10, 0, 10, 10);
    auto below = TestWidget::Make("B", nullptr, 0, 10, 10, 10);
    auto across = TestWidget::Make("X", nullptr, 9, 9, 10, 10);
    // Edges that only touch share no pixel: L covers 0..9 and R starts at 10.
    EXPECT_FALSE(left->OverlapsWidget(*right));
    EXPECT_FALSE(left->OverlapsWidget(*below));
    // X starts at 9,9, sharing L's last pixel, so they overlap.
    EXPECT_TRUE(left->OverlapsWidget(*across));
}

TEST_F(PointSearchTest, DrawingClearsTheDirtyFlagsOfWhatWasDrawn) {
    manager->StepWidgets();
    Engine::Graphics first;
    // A first draw leaves nothing dirty, so the next log shows only what the request causes.
    manager->DrawWidgets(first);
    w["D"]->RequestRedraw();
    Engine::Graphics g;
    log.clear();
    EXPECT_TRUE(manager->DrawWidgets(g));
    EXPECT_EQ(log, (Log{"D draw"}));
    EXPECT_FALSE(w["D"]->IsDirty());
    // With nothing dirty the manager draws nothing and returns false.
    EXPECT_FALSE(manager->DrawWidgets(g));
}

}  // namespace
