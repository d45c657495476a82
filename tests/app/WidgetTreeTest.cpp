/*
 * Checks two behaviours of the widget tree. The first is how a parent orders its children when
 * they are attached, raised, lowered or placed relative to each other under z priorities. The
 * second is how an update walk ticks the tree when widgets reorder or remove themselves during it.
 * Both use table-driven parameterised tests whose case names become the test names, and both read
 * results back as a string of child names in list order, bottom first. The last tests cover the
 * timed walk and what happens to the tree when a widget with children is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ServicesScope.h"
#include "TestWidget.h"
#include "app/Widget.h"
#include "app/WidgetManager.h"

namespace {

using EngineTest::Log;
using EngineTest::TestWidget;
using Widgets = std::map<std::string, std::shared_ptr<TestWidget>>;

// Concatenates child names in the parent's list order, so "CAB" means C comes first. Every child
// must be a TestWidget, since the cast is unchecked.
std::string Order(const Engine::WidgetContainer& parent) {
    std::string order;
    for (const Engine::Widget* child : parent.GetChildren())
        order += static_cast<const TestWidget*>(child)->name;
    return order;
}

struct ZOrderCase {
    const char* name;
    std::vector<std::pair<std::string, int>> children;  // attached in this order, with z
    // Optional; when it is null, the order right after attaching is what gets checked.
    std::function<void(Engine::Widget& parent, Widgets& w)> move;
    std::string expected;
};

class ZOrderTest : public ::testing::TestWithParam<ZOrderCase> {};

TEST_P(ZOrderTest, KeepsTheListInPriorityOrder) {
    const ZOrderCase& c = GetParam();
    auto parent = TestWidget::Make("P", nullptr);
    Widgets w;
    // X exists only so that cases can pass a widget that is not this parent's child.
    w["X"] = TestWidget::Make("X", nullptr);  // never a child
    for (const auto& child : c.children) {
        w[child.first] = TestWidget::Make(child.first, nullptr);
        // Priority is set before attaching, so the attach itself must place the child by priority;
        // for example, H at 1, attached first, still ends above A and B.
        w[child.first]->SetZPriority(child.second);
        parent->AttachChild(w[child.first].get());
    }
    if (c.move) c.move(*parent, w);
    EXPECT_EQ(Order(*parent), c.expected);
}

const std::vector<std::pair<std::string, int>> kThreeEqual = {{"A", 0}, {"B", 0}, {"C", 0}};

// Reattaching a child keeps one copy, in place. Raising moves a child to the top of its own
// priority band and lowering moves it to the bottom, so with H at 1 raising A gives BAH, and with
// L at -1 lowering B gives LBA. Placing a child next to a sibling of another priority changes
// nothing. Placing it next to a widget that is not a child puts it at the top of its band. Moving
// a non-child changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Moves, ZOrderTest,
    ::testing::Values(
        ZOrderCase{"AddedInOrder", kThreeEqual, nullptr, "ABC"},
        ZOrderCase{"AttachedTwiceOnce", kThreeEqual,
                   [](Engine::Widget& p, Widgets& w) { p.AttachChild(w["B"].get()); }, "ABC"},
        ZOrderCase{"LowerThenRaise", kThreeEqual,
                   [](Engine::Widget& p, Widgets& w) {
                       // Lowering C from the top of three equal children puts it first; this is
                       // checked mid-case, before A is raised past B and C.
                       p.LowerChild(w["C"].get());
                       EXPECT_EQ(Order(p), "CAB");
                       p.RaiseChild(w["A"].get());
                   },
                   "CBA"},
        ZOrderCase{
            "HigherPriorityAddedFirstStaysOnTop", {{"H", 1}, {"A", 0}, {"B", 0}}, nullptr, "ABH"},
        ZOrderCase{"RaiseStopsBelowHigherPriority",
                   {{"A", 0}, {"B", 0}, {"H", 1}},
                   [](Engine::Widget& p, Widgets& w) { p.RaiseChild(w["A"].get()); },
                   "BAH"},
        ZOrderCase{"LowerStopsAboveLowerPriority",
                   {{"L", -1}, {"A", 0}, {"B", 0}},
                   [](Engine::Widget& p, Widgets& w) { p.LowerChild(w["B"].get()); },
                   "LBA"},
        ZOrderCase{
            "PlaceBelow", kThreeEqual,
            [](Engine::Widget& p, Widgets& w) { p.PlaceChildBelow(w["C"].get(), w["B"].get()); },
            "ACB"},
        ZOrderCase{
            "PlaceAbove", kThreeEqual,
            [](Engine::Widget& p, Widgets& w) { p.PlaceChildAbove(w["A"].get(), w["B"].get()); },
            "BAC"},
        ZOrderCase{
            "PlaceAboveHigherPriorityKeepsOrder",
            {{"A", 0}, {"B", 0}, {"H", 1}},
            [](Engine::Widget& p, Widgets& w) { p.PlaceChildAbove(w["A"].get(), w["H"].get()); },
            "BAH"},
        ZOrderCase{
            "PlaceBelowLowerPriorityKeepsOrder",
            {{"A", 0}, {"B", 0}, {"H", 1}},
            [](Engine::Widget& p, Widgets& w) { p.PlaceChildBelow(w["H"].get(), w["A"].get()); },
            "ABH"},
        ZOrderCase{
            "PlaceBelowNonChildGoesToTopOfItsPriority", kThreeEqual,
            [](Engine::Widget& p, Widgets& w) { p.PlaceChildBelow(w["A"].get(), w["X"].get()); },
            "BCA"},
        ZOrderCase{
            "PlaceAboveNonChildGoesToTopOfItsPriority", kThreeEqual,
            [](Engine::Widget& p, Widgets& w) { p.PlaceChildAbove(w["B"].get(), w["X"].get()); },
            "ACB"},
        ZOrderCase{"MovingANonChildDoesNothing", kThreeEqual,
                   [](Engine::Widget& p, Widgets& w) {
                       // X is not attached to p, so neither call may change the list.
                       p.RaiseChild(w["X"].get());
                       p.LowerChild(w["X"].get());
                   },
                   "ABC"}),
    [](const ::testing::TestParamInfo<ZOrderCase>& info) { return info.param.name; });

// A, B (with child B1) and C on a manager; each case may give them actions.
struct WalkCase {
    const char* name;
    // Sets callbacks or flags on the widgets before the first walk; null leaves them plain.
    std::function<void(Widgets& w)> arrange;
    // Log of the first walk only, in visiting order. "B1 tick" follows "B tick" because the walk
    // visits a child after its parent's own tick has logged.
    Log expectedTicks;
    // Order of the manager's children after the first walk.
    std::string expectedOrder;
};

class UpdateWalkTest : public ::testing::TestWithParam<WalkCase> {
protected:
    // A fresh tree for each case: A, B and C on the manager in that order, with B1 under B. The
    // ServicesScope member is already constructed when SetUp runs.
    void SetUp() override {
        manager = std::make_shared<Engine::WidgetManager>(nullptr);
        for (const char* name : {"A", "B", "C"}) {
            w[name] = TestWidget::Make(name, &log);
            manager->AttachChild(w[name].get());
        }
        w["B1"] = TestWidget::Make("B1", &log);
        w["B"]->AttachChild(w["B1"].get());
    }

    EngineTest::ServicesScope services;
    Log log;
    Widgets w;
    std::shared_ptr<Engine::WidgetManager> manager;
};

// In the first walk, each widget ticks at most once, even one that moves itself to a spot the walk
// has yet to reach. Widgets removed ahead of the walk are skipped.
TEST_P(UpdateWalkTest, TicksEachLiveWidgetOnce) {
    const WalkCase& c = GetParam();
    if (c.arrange) c.arrange(w);
    manager->StepWidgets();
    EXPECT_EQ(log, c.expectedTicks);
    EXPECT_EQ(Order(*manager), c.expectedOrder);

    // The next update ticks everybody still attached and enabled once more.
    for (auto& entry : w) entry.second->onTick = nullptr;
    log.clear();
    manager->StepWidgets();
    for (const std::string& line : c.expectedTicks) {
        // Takes the name before the first space of each logged line; for example, "B1 tick" gives
        // "B1".
        const std::string name = line.substr(0, line.find(' '));
        // Only widgets still under this manager are checked, so a widget detached during the first
        // walk is skipped.
        if (w[name]->GetWidgetManager() == manager.get()) {
            // Two ticks: one per walk, with nothing ticked twice within the same walk.
            EXPECT_EQ(w[name]->ticks, 2) << name;
        }
    }
}

// Detaches the widget from its own parent inside its tick. It is only used for B, whose parent is
// the manager.
void DetachSelf(TestWidget& t) {
    t.GetParent()->DetachChild(&t);
}

// RemovesItself: B leaves mid-tick, so its child B1 is not ticked. RaisesItself: A, moved to the
// end, is met again but not re-ticked. RemovesNextSibling: A removes B before the walk gets there,
// so neither B nor B1 ticks. An inactive widget and its subtree are skipped while a hidden one is
// not, and clearing the update flag on B leaves out both B and B1.
INSTANTIATE_TEST_SUITE_P(
    Walks, UpdateWalkTest,
    ::testing::Values(
        WalkCase{"InListOrder", nullptr, {"A tick", "B tick", "B1 tick", "C tick"}, "ABC"},
        WalkCase{"RemovesItself",
                 [](Widgets& w) { w["B"]->onTick = DetachSelf; },
                 {"A tick", "B tick", "C tick"},
                 "AC"},
        WalkCase{"RaisesItself",
                 [](Widgets& w) {
                     w["A"]->onTick = [](TestWidget& t) { t.GetParent()->RaiseChild(&t); };
                 },
                 // A is visited again at the top but ticks once.
                 {"A tick", "B tick", "B1 tick", "C tick"},
                 "BCA"},
        WalkCase{"LowersItself",
                 [](Widgets& w) {
                     w["C"]->onTick = [](TestWidget& t) { t.GetParent()->LowerChild(&t); };
                 },
                 {"A tick", "B tick", "B1 tick", "C tick"},
                 "CAB"},
        WalkCase{"RemovesNextSibling",
                 [](Widgets& w) {
                     // Captured as a raw pointer; the fixture's map keeps B alive after it is
                     // detached.
                     Engine::Widget* b = w["B"].get();
                     w["A"]->onTick = [b](TestWidget& t) { t.GetParent()->DetachChild(b); };
                 },
                 {"A tick", "C tick"},
                 "AC"},
        WalkCase{"DisabledNotTicked",
                 [](Widgets& w) { w["B"]->SetInactive(true); },
                 {"A tick", "C tick"},
                 "ABC"},
        WalkCase{"HiddenTicked",
                 [](Widgets& w) { w["B"]->SetShown(false); },
                 {"A tick", "B tick", "B1 tick", "C tick"},
                 "ABC"},
        WalkCase{"UpdateBitRemovedForSubtree",
                 [](Widgets& w) { w["B"]->SetFlagMasks(0, Engine::WidgetFlags::kUpdate); },
                 {"A tick", "C tick"},
                 "ABC"}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

// StepWidgetsTimed calls TickTimed on the enabled widget on every call and never calls Tick, while
// the inactive widget gets neither.
TEST(UpdateWalkTimedTest, EveryTimedWalkCallsTickTimed) {
    EngineTest::ServicesScope services;
    auto manager = std::make_shared<Engine::WidgetManager>(nullptr);
    auto a = TestWidget::Make("A", nullptr);
    auto off = TestWidget::Make("Off", nullptr);
    manager->AttachChild(a.get());
    manager->AttachChild(off.get());
    off->SetInactive(true);
    manager->StepWidgetsTimed(0.1f);
    manager->StepWidgetsTimed(0.1f);
    EXPECT_EQ(a->timedTicks, 2);
    EXPECT_EQ(a->ticks, 0);
    EXPECT_EQ(off->timedTicks, 0);
}

// Leaving the inner scope destroys Screen. Its destruction must detach it from the manager and
// clear Child's parent and manager, after which a walk over the empty manager must not touch
// Child.
TEST(WidgetTreeTest, DestroyedWidgetLeavesItsParentAndOrphansItsChildren) {
    EngineTest::ServicesScope services;
    auto manager = std::make_shared<Engine::WidgetManager>(nullptr);
    auto child = TestWidget::Make("Child", nullptr);
    {
        auto screen = TestWidget::Make("Screen", nullptr, 0, 0, 100, 100);
        manager->AttachChild(screen.get());
        screen->AttachChild(child.get());
        EXPECT_EQ(child->GetWidgetManager(), manager.get());
    }
    EXPECT_TRUE(manager->GetChildren().empty());
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetWidgetManager(), nullptr);
    // Stepping afterwards checks that the manager keeps no stale pointer to Screen.
    manager->StepWidgets();
}

}  // namespace
