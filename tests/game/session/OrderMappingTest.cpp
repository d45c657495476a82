// The click mapping: which names become orders, where the nurse goes and
// which job runs there; every refusal is silent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrdersTestSupport.h"
#include "game/shell/TTutorial.h"

namespace OrdersTest {
namespace {

using Strings = std::vector<std::string>;

// Checks how a clicked name becomes a queued nurse order. It covers which names are accepted, how
// many orders the queue holds, how room orders are redirected to a paired room, and how pointer
// clicks on badges and waiting patients map to orders. A queued order shows in three ways: one
// more action, one SOUND_H_ADD_TASK sound and one child under the request queue. A rejected name
// changes none of them and plays no refusal. The tutorial cases rebuild the level text so that, on
// entering play, a tutorial step asking for one given action is current.
class OrderMappingTest : public OrdersFixture {
protected:
    // With no owner and no badge anchor, only the name decides whether an order is queued.
    void Queue(const std::string& name) { session->QueueActionForClip(name, nullptr, nullptr); }

    // The level with a tutorial whose first step asks for `action`; entering
    // play shows it.
    void OpenWithTutorialStep(const std::string& action) {
        // Tutorial flags are set on the current profile before the level opens; the asserts below
        // confirm that a step is then current.
        std::dynamic_pointer_cast<TGameProfile>(profiles_->GetCurrentProfile())
            ->SetAllTutorialsFlags(false, true);
        // Next and Skip button areas are added to the level variables. A Tutorial clip whose
        // Ask/Action child is named after the wanted action goes in before Rooms.
        std::string text = SessionTest::Replace(
            level, "<variables>",
            "<variables><struct name=\"TutorialNextButton\" x=\"0\" y=\"0\" width=\"9\" "
            "height=\"9\"/><struct name=\"TutorialSkipButton\" x=\"9\" y=\"0\" width=\"9\" "
            "height=\"9\"/>");
        text = SessionTest::Replace(text, "<clip name=\"Rooms\">",
                                    "<clip name=\"Tutorial\"><clip name=\"Ask\"><clip "
                                    "name=\"Action\"><clip name=\"" +
                                        action +
                                        "\"/></clip></clip><clip name=\"Done\"><clip "
                                        "name=\"Next\"/></clip></clip><clip name=\"Rooms\">");
        OpenInPlay(text);
        const auto tutorial = session->GetTutorial();
        ASSERT_TRUE(tutorial && tutorial->HasCurrentStep());
        // The step must ask for exactly this action, or the later queue checks would test an
        // unrelated step.
        ASSERT_EQ(tutorial->GetActiveStepAction(), action);
    }
};

TEST_F(OrderMappingTest, NamesAreMatchedWholeAndRoomKeysNeedTwoDigits) {
    struct Case {
        const char* name;
        bool queued;
    };
    const Case cases[] = {
        {"Room01Def", true},   {"Room05Def", true},   {"PillsDef", true},
        {"LaundryDef", true},  {"Room1Def", false},   {"RoomAbDef", false},
        {"Room-1Def", false},  {"Room+1Def", false},  {"Room03Def", false},  // no room 03
        {"pillsdef", false},   {"PillsDefX", false},  {"Unknown", false},
        {"PatientAtNowhere", false},  // no such node
    };
    OpenInPlay();
    for (const Case& c : cases) {
        app_->sounds.clear();
        Queue(c.name);
        // Every name is checked on all three signs of queuing, so a name that only plays the sound
        // or only adds a badge still fails.
        EXPECT_EQ(session->GetActions().size(), c.queued ? 1u : 0u) << c.name;
        EXPECT_EQ(Sounds("SOUND_H_ADD_TASK"), c.queued ? 1 : 0) << c.name;
        EXPECT_EQ(RequestQueueChildren(), c.queued ? 1 : 0) << c.name;
        // Cancelling between names keeps each name's expected count at 0 or 1.
        session->CancelAllActions();
    }
}

TEST_F(OrderMappingTest, TheQueueHoldsTwentyOrdersAndOneDuringATutorialStep) {
    OpenInPlay();
    // 21 orders are queued so that exactly one goes past the cap.
    for (int i = 0; i < 21; ++i) Queue("PillsDef");
    EXPECT_EQ(session->GetActions().size(), 20u);
    Close();

    OpenWithTutorialStep("PillsDef");
    // An ASSERT failing inside the helper only returns from the helper, so the test has to stop
    // here itself.
    if (HasFatalFailure()) return;
    Queue("PillsDef");
    Queue("PillsDef");
    // While a step is active the second identical order is not queued.
    EXPECT_EQ(session->GetActions().size(), 1u);
}

TEST_F(OrderMappingTest, ARoomOrderDuringATutorialStepPassesThroughItsPairedRoom) {
    struct Case {
        const char* name;
        int room;
        bool companion;  // room 05 holds a patient in state 10
        std::vector<std::string> queued;
    };
    // The step asks for room 02; room 05 is its pair, room 01 has none.
    const Case cases[] = {{"the step's room", 2, false, {"Room02Def"}},
                          {"its pair", 5, false, {"Room05Def"}},
                          {"its pair, redirected", 5, true, {"Room02Def"}},
                          {"an unpaired room", 1, false, {}},
                          {"a supply point", 0, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWithTutorialStep("Room02Def");
        if (HasFatalFailure()) return;
        // A companion in room 05 turns an order for room 05 into one for room 02.
        if (c.companion) SeatedPatient(5, "Companion", EPatientState::Companion);
        app_->sounds.clear();
        // Room numbers become two-digit names, Room01Def to Room05Def. Room 0 stands for the
        // supply point.
        Queue(c.room == 0 ? "PillsDef" : "Room0" + std::to_string(c.room) + "Def");
        EXPECT_EQ(Names(), c.queued);
        EXPECT_EQ(Sounds("SOUND_H_ADD_TASK"), c.queued.empty() ? 0 : 1);
        Close();
    }
}

TEST_F(OrderMappingTest, ARoomWhoseOccupantIsACompanionSendsTheNurseToThePair) {
    OpenInPlay();
    SeatedPatient(5, "Companion", EPatientState::Companion);
    // The pair's floor is wet: the job done is the mop in room 02.
    Room(2)->StartWaterSplash();
    ASSERT_TRUE(Room(2)->HasWaterSplash());
    // The bucket is what makes the mop job possible at room 02.
    Carry({Bucket});
    Queue("Room05Def");
    EXPECT_EQ(Names(), Strings{"Room02Def"});
    // The nurse ends at room 02's floor node, not at room 05's.
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(nurse->GetNode(), Node("Floor00Room02"));
    EXPECT_FALSE(Room(2)->HasWaterSplash());
    // The 10 points are those of mopping a wet room with no patient.
    EXPECT_EQ(nurse->GetPoints(), 10);
}

TEST_F(OrderMappingTest, ASupplyClickOverABadgeOnlyTogglesIt) {
    OpenInPlay();
    session->QueueActionForClip("PillsDef", nullptr, std::make_shared<Engine::Vector2>(600.0f, 400.0f));
    app_->sounds.clear();
    // With the pointer over the pills badge, the next press only marks that badge "!" and queues
    // no laundry.
    PointAt(605.0f, 405.0f);
    PressControl("LaundryDef");
    EXPECT_EQ(Names(), Strings{"PillsDef"});
    EXPECT_EQ(Badges(), Strings{"1!"});
    EXPECT_EQ(Sounds("SOUND_H_ADD_TASK"), 0);
    // Away from any badge, the same control queues normally.
    PointAt(1020.0f, 760.0f);
    PressControl("LaundryDef");
    EXPECT_EQ(Names(), (Strings{"PillsDef", "LaundryDef"}));
}

TEST_F(OrderMappingTest, AClickOnAWaitingPatientSendsTheNurseToItsNurseNode) {
    OpenInPlay();
    const auto patient = WaitingPatient(1, 3);
    ASSERT_NE(patient, nullptr);
    Carry({FirstAidKit});
    // Hovering highlights the patient. The click then queues an order named after the node where
    // the nurse tends that seat.
    Move(150, 620);
    ASSERT_TRUE(patient->IsPicked());
    Click(150, 620);
    ASSERT_EQ(Names(), Strings{"PatientAtReception00Seat01Nurse"});
    // The badge stands above the patient at its place's node.
    EXPECT_FLOAT_EQ(BadgeAt(0).x, 150.0f + kFigureWidth / 2.0f);
    EXPECT_FLOAT_EQ(BadgeAt(0).y, 650.0f - kFigureHeight);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(nurse->GetNode(), Node("Reception00Seat01Nurse"));
    // On arrival the kit is used on the patient: 3 hearts become 4, and the kit leaves the cart.
    EXPECT_EQ(patient->GetPatience()->GetValue(), 4);
    EXPECT_EQ(nurse->CountItemsOfType(FirstAidKit), 0);
}

}  // namespace
}  // namespace OrdersTest
