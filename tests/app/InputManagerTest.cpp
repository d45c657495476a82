/*
 * Checks how the input manager turns key, mouse and touch callbacks into listener events. A
 * recording listener keeps each event as a string, and each test compares that log with an exact
 * expected sequence. The fixture builds a manager, hands it a shared pointer to itself, and
 * attaches the recorder before any input arrives, so every event a test causes is logged.
 * Parameterised suites run one finger through each touch mode and try unknown, replaced and second
 * ids. The fixed tests cover mode switching, key and button filtering, bulk release and
 * cancellation, and listeners that call back into the manager during dispatch.
 */
#include "app/InputManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingInputListener.h"

namespace {

using EngineTest::RecordingInputListener;
using Events = std::vector<std::string>;

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = std::make_shared<Engine::InputManager>();
        // The manager receives a shared pointer to itself, so it must already be owned by input
        // when Initialise runs; every test in this file uses the same flag values.
        input->Initialise(input, true, true, false, true);
        recorder = std::make_shared<RecordingInputListener>();
        // Added in SetUp, so it is the first listener in every test; tests that want only later
        // events clear its events vector instead of replacing it.
        input->AddListener(recorder);
    }

    std::shared_ptr<Engine::InputManager> input;
    std::shared_ptr<RecordingInputListener> recorder;
};

// One finger going down at (10, 20), moving to (30, 40) and lifting there.
struct TouchModeCase {
    // The cases show the modes apart: 0 gives only touch events, 1 lets only primary contacts
    // drive the pointer, 2 sends primary contacts to the pointer and others to touch events, 3
    // gives both for a primary contact.
    int mode;
    bool primary;
    // A trailing "p" marks a primary contact; pointer press and release carry button 1.
    Events expected;
};

class TouchModeTest : public InputManagerTest,
                      public ::testing::WithParamInterface<TouchModeCase> {};

// Besides the events, the contact table must be empty after the lift in every mode, including mode
// 1 with a non-primary contact, where nothing is reported at all.
TEST_P(TouchModeTest, DownMoveUpGiveTheEventsOfTheMode) {
    const TouchModeCase& c = GetParam();
    input->SetTouchMode(c.mode);
    input->OnTouchDown(1, 10, 20, c.primary);
    input->OnTouchMove(1, 30, 40, c.primary);
    input->OnTouchUp(1, 30, 40, c.primary);
    EXPECT_EQ(recorder->events, c.expected);
    EXPECT_TRUE(input->GetTouchContacts().empty());
}

// In mode 3 with a primary contact each pointer event comes just before its matching touch event.
INSTANTIATE_TEST_SUITE_P(
    AllModes, TouchModeTest,
    ::testing::Values(
        TouchModeCase{
            0, true, {"touch began 1 10,20 p", "touch moved 1 30,40 p", "touch ended 1 30,40 p"}},
        TouchModeCase{
            0, false, {"touch began 1 10,20", "touch moved 1 30,40", "touch ended 1 30,40"}},
        TouchModeCase{1, true, {"press 10,20 1", "move 30,40", "release 30,40 1"}},
        TouchModeCase{1, false, {}},
        TouchModeCase{2, true, {"press 10,20 1", "move 30,40", "release 30,40 1"}},
        TouchModeCase{
            2, false, {"touch began 1 10,20", "touch moved 1 30,40", "touch ended 1 30,40"}},
        TouchModeCase{3,
                      true,
                      {"press 10,20 1", "touch began 1 10,20 p", "move 30,40",
                       "touch moved 1 30,40 p", "release 30,40 1", "touch ended 1 30,40 p"}},
        TouchModeCase{
            3, false, {"touch began 1 10,20", "touch moved 1 30,40", "touch ended 1 30,40"}}));

struct TouchSequenceCase {
    const char* name;
    int mode;
    // Feeds the manager a whole call sequence; the recorder's complete log is then compared with
    // expected.
    std::function<void(Engine::InputManager&)> run;
    Events expected;
};

class TouchSequenceTest : public InputManagerTest,
                          public ::testing::WithParamInterface<TouchSequenceCase> {};

TEST_P(TouchSequenceTest, ReportsExactly) {
    const TouchSequenceCase& c = GetParam();
    input->SetTouchMode(c.mode);
    c.run(*input);
    EXPECT_EQ(recorder->events, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    UnknownAndReplacedIds, TouchSequenceTest,
    ::testing::Values(
        // An id never seen going down gives no touch event, but a primary
        // contact still drives the pointer.
        TouchSequenceCase{"UnknownIdMode0",
                          0,
                          [](Engine::InputManager& in) {
                              in.OnTouchMove(7, 30, 40, true);
                              in.OnTouchUp(7, 30, 40, true);
                          },
                          {}},
        TouchSequenceCase{"UnknownIdMode3",
                          3,
                          [](Engine::InputManager& in) {
                              // The move on the unknown primary id still moves the pointer, but
                              // the lift gives no release because no press was ever reported.
                              in.OnTouchMove(7, 30, 40, true);
                              in.OnTouchUp(7, 30, 40, true);
                          },
                          {"move 30,40"}},
        // A second down for a held id cancels the old contact and takes its
        // place silently; its lift reports the new contact.
        TouchSequenceCase{
            "ReplacedIdMode0",
            0,
            [](Engine::InputManager& in) {
                in.OnTouchDown(1, 10, 20, false);
                in.OnTouchDown(1, 50, 60, false);
                // The ended event carries the lift position 55,65, not 50,60 where the replacing
                // contact went down.
                in.OnTouchUp(1, 55, 65, false);
            },
            {"touch began 1 10,20", "touch cancelled 1 10,20", "touch ended 1 55,65"}},
        // In mode 3 the cancelled primary contact also lets go of the button.
        TouchSequenceCase{"ReplacedIdMode3",
                          3,
                          [](Engine::InputManager& in) {
                              in.OnTouchDown(1, 10, 20, true);
                              // The replacing down first moves the pointer to 50,60; the release
                              // that follows still reports the old contact's position 10,20,
                              // before the cancellation.
                              in.OnTouchDown(1, 50, 60, true);
                          },
                          {"press 10,20 1", "touch began 1 10,20 p", "move 50,60",
                           "release 10,20 1", "touch cancelled 1 10,20 p"}},
        // Mode 1: the second finger produces nothing at all.
        TouchSequenceCase{"SecondFingerMode1",
                          1,
                          [](Engine::InputManager& in) {
                              in.OnTouchDown(1, 10, 20, true);
                              in.OnTouchDown(2, 70, 80, false);
                              in.OnTouchMove(2, 75, 85, false);
                              in.OnTouchUp(2, 75, 85, false);
                              // Only the primary contact's press and release appear.
                              in.OnTouchUp(1, 10, 20, true);
                          },
                          {"press 10,20 1", "release 10,20 1"}}),
    [](const ::testing::TestParamInfo<TouchSequenceCase>& info) { return info.param.name; });

TEST_F(InputManagerTest, SetTouchModeClearsButtonsAndContactsButKeepsKeys) {
    input->OnKeyDown(65);
    input->OnMouseDown(5, 6, 1);
    // In mode 0 this non-primary contact is stored, and the left button is now held at 5,6.
    input->OnTouchDown(4, 1, 2, false);
    recorder->events.clear();

    input->SetTouchMode(0);  // unchanged: nothing happens
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(input->GetTouchContacts().size(), 1u);

    // Switching modes cancels the held contact at its down position and resets the pointer, so x
    // reads 0 rather than the mouse's 5.
    input->SetTouchMode(2);
    EXPECT_EQ(recorder->events, (Events{"touch cancelled 4 1,2"}));
    EXPECT_TRUE(input->IsKeyHeld(65));
    EXPECT_EQ(input->GetPointerPosition().x, 0.0f);
    EXPECT_TRUE(input->IsTouchActive());
    // The mouse is ignored in touch modes; the left button is free again.
    input->OnMouseDown(5, 6, 1);
    // This press is reported only because the switch let go of the left button held since the
    // mouse press; a held button pressed again gives no press.
    input->OnTouchDown(1, 5, 6, true);
    EXPECT_EQ(recorder->events, (Events{"touch cancelled 4 1,2", "press 5,6 1"}));
}

TEST_F(InputManagerTest, KeyRepeatsAndUnheldReleasesAreDropped) {
    input->OnKeyUp(65);  // pressed before the window had the focus
    input->OnKeyDown(65);
    // Repeats of a held key add nothing: three downs give one "key down 65".
    input->OnKeyDown(65);
    input->OnKeyDown(65);
    input->OnKeyUp(65);
    // The second up finds the key no longer held and is dropped.
    input->OnKeyUp(65);
    EXPECT_EQ(recorder->events, (Events{"key down 65", "key up 65"}));
}

TEST_F(InputManagerTest, KeyCodesOutsideTheTableAreIgnored) {
    // Codes outside 0..255 neither report nor become held, including both integer limits.
    for (int key : {-1, 256, 1000, INT_MIN, INT_MAX}) {
        input->OnKeyDown(key);
        input->OnKeyUp(key);
        EXPECT_FALSE(input->IsKeyHeld(key)) << key;
    }
    // 0 and 255 are the table's bounds and are both accepted.
    input->OnKeyDown(0);
    input->OnKeyDown(255);
    EXPECT_EQ(recorder->events, (Events{"key down 0", "key down 255"}));
    EXPECT_TRUE(input->IsKeyHeld(255));
}

// Each button value maps to its own bit, so a press or release is reported only when that bit
// changes; when it does not, a new position still becomes a move.
TEST_F(InputManagerTest, ButtonsAreFilteredByTheirOwnBits) {
    input->OnMouseDown(10, 10, -1);  // right: bit 31
    input->OnMouseDown(10, 10, 1);   // left is a different bit: a press
    input->OnMouseDown(10, 10, -1);  // held, same place: nothing
    input->OnMouseDown(12, 10, -1);  // held, new place: a move
    input->OnMouseUp(12, 10, 3);     // middle not held: same place, nothing
    // The release at a new place is reported as a release at 14,10, with no separate move.
    input->OnMouseUp(14, 10, -1);
    input->OnMouseUp(14, 10, -1);  // released already, same place: nothing
    EXPECT_EQ(recorder->events,
              (Events{"press 10,10 -1", "press 10,10 1", "move 12,10", "release 14,10 -1"}));
}

TEST_F(InputManagerTest, ReleaseHeldKeysReportsEachHeldKeyInCodeOrder) {
    input->OnKeyDown(200);
    input->OnKeyDown(Engine::InputManager::kShiftKey);
    input->OnKeyDown(70);
    recorder->events.clear();
    input->ReleaseHeldKeys();
    // Keys come out in ascending code order whatever order they went down in: 200, 16, 70 gives
    // 16, 70, 200.
    EXPECT_EQ(recorder->events, (Events{"key up 16", "key up 70", "key up 200"}));
    EXPECT_FALSE(input->IsShiftHeld());
    // Nothing is held any more, so the second call adds no events.
    input->ReleaseHeldKeys();
    EXPECT_EQ(recorder->events.size(), 3u);
}

// Registers a new contact from inside the first cancellation it hears of.
class TouchingListener : public RecordingInputListener {
public:
    // Records the cancellation, then, the first time only, starts contact 42 through the manager;
    // the guard keeps the new contact from causing further re-entry.
    void OnTouchCancelled(int id, float x, float y, bool primary) override {
        RecordingInputListener::OnTouchCancelled(id, x, y, primary);
        if (!touched) {
            touched = true;
            GetInputManager()->OnTouchDown(42, 1, 1, false);
        }
    }
    bool touched = false;
};

TEST_F(InputManagerTest, CancelAllTouchesGoesInIdOrderWithTheDownPositions) {
    auto toucher = std::make_shared<TouchingListener>();
    input->AddListener(toucher);
    input->OnTouchDown(9, 90, 91, false);
    input->OnTouchDown(2, 20, 21, true);
    input->OnTouchDown(5, 50, 51, false);
    input->OnTouchMove(2, 22, 23, true);  // moves do not change the stored contact
    recorder->events.clear();

    // Contacts are cancelled in ascending id order 2, 5, 9, each at its down position; contact 42,
    // begun inside the first callback, is logged between them and is neither cancelled nor
    // removed.
    input->CancelAllTouches();
    EXPECT_EQ(recorder->events, (Events{"touch cancelled 2 20,21 p", "touch began 42 1,1",
                                        "touch cancelled 5 50,51", "touch cancelled 9 90,91"}));
    // Only the contact that began during the cancellations remains.
    ASSERT_EQ(input->GetTouchContacts().size(), 1u);
    EXPECT_EQ(input->GetTouchContacts().begin()->first, 42);
}

// Adds a listener while an event is being delivered.
class RegisteringListener : public RecordingInputListener {
public:
    // The first key press adds one more listener while the manager is still delivering that press.
    void OnKeyPressed(int key) override {
        RecordingInputListener::OnKeyPressed(key);
        if (!late) {
            late = std::make_shared<RecordingInputListener>();
            GetInputManager()->AddListener(late);
        }
    }
    std::shared_ptr<RecordingInputListener> late;
};

TEST_F(InputManagerTest, ListenerAddedDuringDispatchJoinsFromTheNextEvent) {
    auto registering = std::make_shared<RegisteringListener>();
    auto after = std::make_shared<RecordingInputListener>();
    input->AddListener(registering);
    input->AddListener(after);

    // The late listener misses the event during which it was added, while the listener registered
    // after the adding one still receives it.
    input->OnKeyDown(65);
    ASSERT_TRUE(registering->late);
    EXPECT_TRUE(registering->late->events.empty());
    EXPECT_EQ(after->events, (Events{"key down 65"}));  // the sibling is not skipped

    input->OnKeyDown(66);
    EXPECT_EQ(registering->late->events, (Events{"key down 66"}));
    EXPECT_EQ(recorder->events, (Events{"key down 65", "key down 66"}));
    // Four listeners: the recorder, the registering one, after, and late.
    EXPECT_EQ(input->GetListeners().size(), 4u);
}

}  // namespace
