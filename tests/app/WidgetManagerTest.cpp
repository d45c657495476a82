/*
 * Checks how the widget manager routes pointer, key and draw calls to its children, reading back
 * each child's log to see the exact order of enter, move, press, drag, release and focus events.
 * RoutingTest builds an input hub, a cursor spy and a zoom manager for a 1920 x 1080 full-screen
 * window over a 1024 x 768 game area, and hands them to a ServicesScope held for the fixture's
 * lifetime. Two widgets sit side by side on the manager, so a test can move or press between them.
 * The last two tests drive the manager through an input listener rather than directly, which adds
 * window-to-game conversion and touch handling to the path.
 */
#include "app/WidgetManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServicesScope.h"
#include "TestWidget.h"
#include "app/CursorKindControl.h"
#include "app/InputManager.h"
#include "app/WidgManInputListener.h"
#include "app/win32/WinZoomManager.h"
#include "graphics/Graphics.h"

namespace {

using EngineTest::Log;
using EngineTest::TestWidget;

// Records every cursor kind the manager asks for, so tests can check the sequence; a hand-cursor
// widget that is hovered and then left gives {1, 0}.
class CursorSpy : public Engine::CursorKindControl {
public:
    void SetCursorKind(int kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

// A at (100, 100) and B at (300, 100), both 100 x 50, on a 1024 x 768 manager.
class RoutingTest : public ::testing::Test {
protected:
    // services is initialised from MakeServices, which also fills input, cursor and zoom. Those
    // members are declared before services, so they are already default-constructed when
    // MakeServices assigns them.
    RoutingTest() : services(MakeServices()) {}

    Engine::WidgetServices MakeServices() {
        input = std::make_shared<Engine::InputManager>();
        input->Initialise(input, true, false, false, true);
        cursor = std::make_shared<CursorSpy>();
        zoom = std::make_shared<Engine::WinZoomManager>();
        zoom->SetGameArea(1024, 768);
        // With the window at 1920 x 1080, ResetView fixes the mapping that the listener tests rely
        // on to turn window (410, 170) into a game point inside A.
        zoom->SetWindowSize(1920, 1080, true);
        zoom->ResetView();
        Engine::WidgetServices s;
        s.inputManager = input;
        s.cursor = cursor;
        s.zoomManager = zoom;
        return s;
    }

    void SetUp() override {
        manager = std::make_shared<Engine::WidgetManager>(nullptr);
        // Both rectangles span the full 1024 x 768 area. With this setup, a direct call at (120,
        // 120) reaches A, placed at (100, 100), as local (20, 20).
        manager->SetViewSize(IntRect(0, 0, 1024, 768), IntRect(0, 0, 1024, 768));
        a = TestWidget::Make("A", &log, 100, 100, 100, 50);
        b = TestWidget::Make("B", &log, 300, 100, 100, 50);
        // Attached by raw pointer, so the fixture's shared_ptrs are what keep both widgets alive.
        manager->AttachChild(a.get());
        manager->AttachChild(b.get());
    }

    std::shared_ptr<Engine::InputManager> input;
    std::shared_ptr<CursorSpy> cursor;
    std::shared_ptr<Engine::WinZoomManager> zoom;
    EngineTest::ServicesScope services;
    Log log;
    std::shared_ptr<Engine::WidgetManager> manager;
    std::shared_ptr<TestWidget> a;
    std::shared_ptr<TestWidget> b;
};

// While the left button is held, events keep going to A even at (500, 500), far outside it. A sees
// drags in its own coordinates, up to (400, 400), then a leave once the pointer is off it, and
// finally an up without a click. In the second half, a release still over A yields a click, and
// the manager then repeats a move so the hover is refreshed.
TEST_F(RoutingTest, PressDragOffAndReleaseGivesNoClick) {
    manager->OnPointerMove(120, 120);
    manager->OnPointerDown(120, 120, 1);
    manager->OnPointerMove(150, 130);
    manager->OnPointerMove(500, 500);
    manager->OnPointerUp(500, 500, 1);
    EXPECT_EQ(log, (Log{"A enter", "A move 20,20", "A down 20,20 0 1", "A drag 50,30",
                        "A drag 400,400", "A leave", "A up 400,400 0 1"}));
    // Capture ends with the release of the last held button.
    EXPECT_EQ(manager->GetPressedWidget(), nullptr);
    EXPECT_FALSE(a->IsPressed());

    log.clear();
    manager->OnPointerMove(120, 120);
    manager->OnPointerDown(120, 120, 1);
    manager->OnPointerUp(125, 120, 1);
    EXPECT_EQ(log, (Log{"A enter", "A move 20,20", "A down 20,20 0 1", "A up 25,20 0 1", "A click",
                        "A move 25,20"}));
}

// A right press (-1) over B while the left button is still held on A. Both widgets first get the
// right-anywhere notice, and B is entered. A then gets the left release it was owed at (320 - 100,
// 120 - 100) = (220, 20), with no click. B takes the press with index 1.
TEST_F(RoutingTest, RightPressOverAnotherWidgetReleasesTheLeftHeldOnTheFirst) {
    manager->OnPointerMove(120, 120);
    manager->OnPointerDown(120, 120, 1);
    manager->OnPointerMove(320, 120);
    log.clear();
    manager->OnPointerDown(320, 120, -1);
    EXPECT_EQ(log, (Log{"B right anywhere", "A right anywhere", "B enter", "B move 20,20",
                        "A up 220,20 0 1", "B down 20,20 1 1"}));
    EXPECT_EQ(manager->GetPressedWidget(), b.get());
    // Only the right bit remains, because handing the press to B dropped the left button's bit.
    EXPECT_EQ(manager->GetPressedButtons(), Engine::WidgetManager::kRightBit);
    EXPECT_TRUE(manager->IsRightButtonDown());
    EXPECT_FALSE(a->IsPressed());
}

// Pressing the right button over the widget that already holds the left adds a bit instead of
// moving the capture. The widget stays pressed until both buttons are up, and the click comes with
// the last release.
TEST_F(RoutingTest, SecondButtonOverThePressedWidgetKeepsItPressed) {
    manager->OnPointerMove(120, 120);
    manager->OnPointerDown(120, 120, 1);
    manager->OnPointerDown(120, 120, -1);
    EXPECT_EQ(manager->GetPressedWidget(), a.get());
    EXPECT_EQ(manager->GetPressedButtons(),
              Engine::WidgetManager::kLeftBit | Engine::WidgetManager::kRightBit);
    manager->OnPointerUp(120, 120, 1);
    EXPECT_EQ(manager->GetPressedWidget(), a.get());
    manager->OnPointerUp(120, 120, -1);
    EXPECT_EQ(manager->GetPressedWidget(), nullptr);
    EXPECT_EQ(log.back(), "A click");
}

// A press outside the popup detaches it first. The pointer then moves from (650, 450) to (120,
// 120), so the popup gets a leave and A is entered before the press reaches A.
TEST_F(RoutingTest, PressOutsideThePopupRemovesItBeforeThePressIsRouted) {
    auto popup = TestWidget::Make("Popup", &log, 600, 400, 100, 100);
    manager->AttachChild(popup.get());
    manager->SetPopup(popup.get());
    // This press enters the popup, which is why a leave for it appears later.
    manager->OnPointerDown(650, 450, 1);  // inside: stays
    manager->OnPointerUp(650, 450, 1);
    EXPECT_TRUE(manager->ContainsChild(popup.get()));

    log.clear();
    manager->OnPointerDown(120, 120, 1);
    EXPECT_FALSE(manager->ContainsChild(popup.get()));
    EXPECT_EQ(manager->GetPopup(), nullptr);
    EXPECT_EQ(log, (Log{"Popup leave", "A enter", "A move 20,20", "A down 20,20 0 1"}));
}

// Focus arrives between the move and the press. A later press on B, which does not accept focus,
// leaves the focus on A rather than clearing it.
TEST_F(RoutingTest, PressGivesFocusOnlyToWidgetsThatAcceptIt) {
    a->SetAcceptsFocus(true);
    manager->OnPointerDown(120, 120, 1);
    EXPECT_EQ(log, (Log{"A enter", "A move 20,20", "A focus", "A down 20,20 0 1"}));
    manager->OnPointerUp(120, 120, 1);
    manager->OnPointerDown(320, 120, 1);
    EXPECT_EQ(manager->GetFocusWidget(), a.get());
    EXPECT_TRUE(a->HasFocus());
}

// SetInactive acts on the manager's state at once: the hover is dropped with a leave and the
// cursor goes back to kind 0, without waiting for the next pointer event.
TEST_F(RoutingTest, DisablingTheHoveredOrPressedWidgetLetsGoAtOnce) {
    a->SetHandCursorOnHover(true);
    manager->OnPointerMove(120, 120);
    EXPECT_EQ(cursor->kinds, (std::vector<int>{1}));
    log.clear();
    a->SetInactive(true);
    EXPECT_EQ(log, (Log{"A leave"}));
    EXPECT_EQ(cursor->kinds, (std::vector<int>{1, 0}));
    EXPECT_EQ(manager->GetHoveredWidget(), nullptr);
    manager->OnPointerMove(121, 120);  // a disabled widget is not under the pointer
    EXPECT_EQ(manager->GetHoveredWidget(), nullptr);

    manager->OnPointerDown(320, 120, 1);
    log.clear();
    // Disabling the pressed widget sends a leave and then a release at the last pointer position,
    // which is (20, 20) in B's coordinates. No click follows, because the leave comes first.
    b->SetInactive(true);
    EXPECT_EQ(log, (Log{"B leave", "B up 20,20 0 1"}));
    EXPECT_EQ(manager->GetPressedWidget(), nullptr);
    EXPECT_FALSE(b->IsPressed());

    // Enabled again under the pointer, it is hovered at once.
    manager->OnPointerUp(320, 120, 1);
    log.clear();
    // Re-enabling tests the last pointer position again, so B gets an enter and a move without any
    // new pointer event.
    b->SetInactive(false);
    EXPECT_EQ(log, (Log{"B enter", "B move 20,20"}));
}

// While Ctrl is held on the input hub, Tab (9) reaches the focus widget only as a key down; the
// character and the key up are swallowed. Once Ctrl is released, all three arrive.
TEST_F(RoutingTest, CtrlTabReachesTheFocusWidgetOnlyAsAKeyDown) {
    manager->SetFocusTo(a.get());
    log.clear();
    input->OnKeyDown(Engine::InputManager::kCtrlKey);
    manager->OnKeyDown(9);
    manager->OnChar(9);
    manager->OnKeyUp(9);
    EXPECT_EQ(log, (Log{"A key down 9"}));

    input->OnKeyUp(Engine::InputManager::kCtrlKey);
    log.clear();
    manager->OnKeyDown(9);
    manager->OnChar(9);
    manager->OnKeyUp(9);
    EXPECT_EQ(log, (Log{"A key down 9", "A char 9", "A key up 9"}));
}

TEST_F(RoutingTest, OverlaysAreDrawnInPriorityOrder) {
    // Removes A and B, so only the four overlay widgets appear in the log.
    manager->DetachAllChildren(false, false);
    const int priorities[] = {3, 1, 3, 2};
    std::vector<std::shared_ptr<TestWidget>> widgets;
    for (int i = 0; i < 4; ++i) {
        auto w = TestWidget::Make("W" + std::to_string(i + 1), &log, 0, 0, 10, 10);
        const int priority = priorities[i];
        // Each widget queues its overlay while being drawn. The manager replays the overlays after
        // the whole tree is drawn, lowest priority first and, for equal priorities, in queueing
        // order, so priorities {3, 1, 3, 2} give W2, W4, W1, W3.
        w->onRender = [priority](TestWidget& self) { self.QueueOverlay(priority); };
        manager->AttachChild(w.get());
        widgets.push_back(w);
    }
    // Marks every widget for redraw, so DrawWidgets has work to do and is expected to return true.
    manager->FlagTreeForRedraw();
    Engine::Graphics g;
    log.clear();
    EXPECT_TRUE(manager->DrawWidgets(g));
    EXPECT_EQ(log, (Log{"W1 draw", "W2 draw", "W3 draw", "W4 draw", "W2 overlay 1", "W4 overlay 2",
                        "W1 overlay 3", "W3 overlay 3"}));
}

// The listener turns window pixels into game units through the zoom manager and holds the manager
// weakly. After the test drops its own reference, every further input goes nowhere.
TEST_F(RoutingTest, ListenerConvertsWindowPixelsAndStopsWithTheManager) {
    auto listener = std::make_shared<Engine::WidgManInputListener>(manager);
    input->AddListener(listener);
    // Full screen 1920 x 1080: window (410, 170) is game (120.9, 120.9).
    input->OnMouseMove(410, 170);
    input->OnMouseDown(410, 170, 1);
    input->OnMouseUp(410, 170, 1);
    EXPECT_EQ(log,
              (Log{"A enter", "A move 20,20", "A down 20,20 0 1", "A up 20,20 0 1", "A click"}));
    // Leaving the window is forwarded as a leave for the hovered widget.
    input->OnPointerLeftWindow();
    EXPECT_EQ(log.back(), "A leave");

    log.clear();
    manager.reset();  // the listener holds the manager weakly
    input->OnKeyDown(65);
    input->OnChar(L'a');
    input->OnMouseMove(700, 170);
    input->OnMouseDown(700, 170, 1);
    input->OnMouseUp(700, 170, 1);
    input->OnPointerLeftWindow();
    EXPECT_TRUE(log.empty());
}

// In touch mode 1 the listener hovers A on touch down. It then reports moves to the pressed widget
// as drags from a position off every widget, so A gets a leave. On lift, the pointer is put back
// at the touch point: A is entered, released with a click, and left again, so nothing stays
// hovered.
TEST_F(RoutingTest, LiftedFingerLeavesNothingHovered) {
    auto listener = std::make_shared<Engine::WidgManInputListener>(manager);
    input->AddListener(listener);
    input->SetTouchMode(1);
    input->OnTouchDown(1, 410, 170, true);
    // Window (410, 170) maps to game (120.9, 120.9), inside A, as in the previous test.
    EXPECT_EQ(manager->GetHoveredWidget(), a.get());
    input->OnTouchMove(1, 420, 170, true);  // moves not followed: parked off every widget
    input->OnTouchUp(1, 420, 170, true);    // the lift lands on A, clicks, then parks
    EXPECT_EQ(manager->GetHoveredWidget(), nullptr);
    EXPECT_EQ(log,
              (Log{"A enter", "A move 20,20", "A down 20,20 0 1", "A drag -65636,-65636", "A leave",
                   "A drag 28,20", "A enter", "A up 28,20 0 1", "A click", "A leave"}));
}

}  // namespace
