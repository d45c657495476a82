// The nurse's jobs on arrival: supplies, laundry chains, rooms and the
// requests of their patients, refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrdersTestSupport.h"
#include "foundation/CRandom.h"
#include "foundation/Strings.h"
#include "game/characters/TCuravelPet.h"
#include "game/world/TCuravelAirConditioner.h"
#include "game/world/TCuravelDepartment.h"
#include "game/world/TPointEffect.h"

namespace OrdersTest {
namespace {

using Strings = std::vector<std::string>;

// Drives the session's arrival handlers directly, without walking the nurse, and checks what each
// one leaves behind: the nurse's cart, her points, the chain counters, patient patience, request
// states, refusal sounds and the floating point effects. Each test opens a level in play through
// the fixture and prepares the situation. Carry fills the cart, Ask gives a patient a request, and
// SeatedPatient or WaitingPatient places patients. The test then calls one On...Action handler or
// UseFirstAidKitOnPatient and reads the results. A refusal is seen only as a sound, so tests clear
// app_->sounds just before the call whose refusal they count. Table-driven tests reopen the level
// for each case and Close it at the end, so no points, chains or occupants carry over between
// cases.
class OrderHandlerTest : public OrdersFixture {
protected:
    // Every running point effect: "x,y: line | line", a line being its
    // text key or, without one, its text.
    Strings Effects() const {
        Strings effects;
        // Effects whose clip is missing are skipped, so the returned list can be shorter than
        // GetPointEffects().
        for (const auto& effect : session->GetPointEffects()) {
            const auto& clip = effect->GetClip();
            if (!clip) continue;
            // Coordinates are truncated to int, so a world position of (800.7, 170.2) reads as
            // "800,170".
            const Engine::Vector2 at = clip->GetWorldPositionV();
            std::string text = std::to_string(static_cast<int>(at.x)) + "," +
                               std::to_string(static_cast<int>(at.y)) + ":";
            // Up to four line children are read in order, and absent ones are skipped, so a
            // one-line effect yields just "x,y: KEY".
            for (const char* name : {"Line00.Text", "Line01.Text", "Line02.Text", "Line03.Text"}) {
                const auto line =
                    Engine::GetClipContentAs<Engine::TRenderableString>(clip->FindChild(name));
                if (!line) continue;
                // The text key is preferred so that assertions compare keys such as POINT_LAUNDRY.
                // Only lines without a key fall back to their narrowed display text.
                const std::string shown = line->GetTextKey().empty()
                                              ? Engine::NarrowString(line->GetText())
                                              : line->GetTextKey();
                // Each non-empty line is joined with one space, which is why chain lines whose
                // text already starts with a blank show two spaces after the colon in the
                // expectations.
                if (!shown.empty()) text += " " + shown;
            }
            effects.push_back(text);
        }
        return effects;
    }
    // Counts the clear-actions sound, so it is only meaningful when app_->sounds was cleared
    // before the call under test.
    int Refusals() const { return Sounds("SOUND_H_CLEAR_ACTIONS"); }
};

TEST_F(OrderHandlerTest, SupplyPointsFillTheCartOrRefuseWhenItIsFull) {
    OpenInPlay();
    using Handler = void (TCuravelImpl::*)();
    // Each supply handler is called through a member pointer on session and paired with the item
    // kind it should add. The clothes handler is expected to give kind 2.
    const struct {
        Handler handler;
        int kind;
    } supplies[] = {{&TCuravelImpl::OnPharmacyAction, Medicine},
                    {&TCuravelImpl::OnSyringeAction, Syringe},
                    {&TCuravelImpl::OnClothesAction, 2},
                    {&TCuravelImpl::OnChartAction, Chart},
                    {&TCuravelImpl::OnFlowerBasketAction, Flowers},
                    {&TCuravelImpl::OnPillsAction, Pills},
                    {&TCuravelImpl::OnFirstAidKitAction, FirstAidKit},
                    {&TCuravelImpl::OnMopAction, Bucket},
                    {&TCuravelImpl::OnIceCreamAction, IceCream}};
    for (const auto& supply : supplies) {
        // Clearing sounds on every pass keeps a refusal from an earlier supply from failing a
        // later zero-refusal check.
        app_->sounds.clear();
        ((*session).*supply.handler)();
        EXPECT_EQ(nurse->CountItemsOfType(supply.kind), 1) << supply.kind;
        EXPECT_EQ(Refusals(), 0) << supply.kind;
        // The cart is emptied between supplies, so the count of 1 reflects only the current
        // handler and no handler meets a full cart.
        nurse->UseTrash();
        nurse->DropItem(Laundry);
    }

    // A full cart at the pills: Deny, the sound, every badge cancelled.
    Carry({Chart, Chart, Chart});
    // Two owner-less pills orders with badges are queued so the refusal can be seen cancelling
    // every queued entry. The cancellation shows as the "!" on both badges.
    for (int i = 0; i < 2; ++i)
        session->QueueActionForClip("PillsDef", nullptr,
                                    std::make_shared<Engine::Vector2>(500.0f, 400.0f));
    app_->sounds.clear();
    session->OnPillsAction();
    EXPECT_EQ(Refusals(), 1);
    EXPECT_EQ(nurse->CountItemsOfType(Pills), 0);
    EXPECT_EQ(Badges(), (Strings{"1!", "2!"}));
    EXPECT_TRUE(session->GetNurseStopFlag());
}

TEST_F(OrderHandlerTest, LaundryChainsClimbAcrossTripsUntilAnotherDelivery) {
    OpenInPlay();
    // Three pieces worth 10 in one trip: 10 + 20 + 30.
    Carry({Laundry, Laundry, LaundryOut});
    app_->sounds.clear();
    session->OnLaundryAction();
    EXPECT_EQ(nurse->GetPoints(), 60);
    // Both laundry kinds are handed in on the same action, so neither may remain in the cart.
    EXPECT_EQ(nurse->CountItemsOfType(Laundry) + nurse->CountItemsOfType(LaundryOut), 0);
    EXPECT_EQ(Sounds("SOUND_H_LAUNDRY"), 1);
    // The laundry line 30 above the bubbles (800, 200), the chain lines
    // from there down.
    // (The stored chain text has its blank pairs unescaped.)
    EXPECT_EQ(Effects(), (Strings{"800,170: POINT_LAUNDRY", "800,200:  x1  +10",
                                  "800,230:  x2  +20", "800,260:  x3  +30"}));
    // The best combo records the longest chain reached, here the three pieces of this trip.
    EXPECT_EQ(session->GetBestCombo(), 3);

    // The next trip's piece is the fourth of the chain.
    Carry({Laundry});
    session->OnLaundryAction();
    // The fourth piece adds 10 × 4 = 40, taking 60 to 100.
    EXPECT_EQ(nurse->GetPoints(), 100);
    EXPECT_EQ(session->GetBestCombo(), 4);

    // Another kind of delivery starts a new chain.
    const auto patient = SeatedPatient(1, "Patient01");
    Ask(patient, Chart);
    Carry({Chart});
    session->OnRoomAction(Room(1));
    // The room delivery switches the chain kind to Chart, and that switch is what breaks the
    // laundry chain.
    EXPECT_EQ(session->GetChainKind(), Chart);
    Carry({Laundry});
    session->OnLaundryAction();
    // Laundry restarts at a chain of 1, while the best combo keeps the earlier 4.
    EXPECT_EQ(session->GetChainCount(), 1);
    EXPECT_EQ(session->GetBestCombo(), 4);

    // Nothing to hand in: refused.
    app_->sounds.clear();
    // The previous trip emptied the cart, so there is no laundry left to hand in.
    session->OnLaundryAction();
    EXPECT_EQ(Refusals(), 1);
}

TEST_F(OrderHandlerTest, CarriedDeliveriesCountTheirOwnChain) {
    OpenInPlay();
    struct Step {
        const char* name;
        int kind;
        int points;  // the nurse's total after the delivery
        int chain;
    };
    // Chart 15, syringe 30: a second chart doubles, a syringe after them
    // starts again at 1.
    const Step steps[] = {{"first chart", Chart, 15, 1},
                          {"second chart", Chart, 45, 2},
                          {"syringe after charts", Syringe, 75, 1}};
    // n gives each step a fresh name, Patient01 to Patient03, because each step unseats its
    // patient at the end.
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const auto patient = SeatedPatient(1, "Patient0" + std::to_string(++n));
        const auto request = Ask(patient, step.kind);
        Carry({step.kind});
        session->OnRoomAction(Room(1));
        EXPECT_EQ(request->GetState(), ERequestState::Finished);
        // Totals are cumulative: 15, then 15 + 15 × 2 = 45, then 45 + 30 × 1 = 75.
        EXPECT_EQ(nurse->GetPoints(), step.points);
        EXPECT_EQ(session->GetChainCount(), step.chain);
        EXPECT_EQ(nurse->CountItemsOfType(step.kind), 0);
        // Emptying room 1 lets the next step seat a new patient there.
        Room(1)->SetOccupant(nullptr);
    }
    // Carried deliveries leave the best combo alone.
    EXPECT_EQ(session->GetBestCombo(), 0);
}

TEST_F(OrderHandlerTest, MoppingAWetRoomWithoutAPatientGivesTenPoints) {
    OpenInPlay();
    Room(1)->StartWaterSplash();
    Carry({Bucket});
    session->OnRoomAction(Room(1));
    EXPECT_FALSE(Room(1)->HasWaterSplash());
    // With no occupant there is no request, and the mop alone gives its 10 points.
    EXPECT_EQ(nurse->GetPoints(), 10);
    EXPECT_EQ(nurse->CountItemsOfType(Bucket), 0);
    // Unlike the carried deliveries of the previous test, mopping raises the best combo, here to
    // 1.
    EXPECT_EQ(session->GetBestCombo(), 1);
    // At the overlay layer; the kind's text is not in the test's table.
    EXPECT_EQ(Effects(), Strings{"350,280: +10  x 1"});
    // A dry floor with a bucket: refused.
    Carry({Bucket});
    app_->sounds.clear();
    session->OnRoomAction(Room(1));
    EXPECT_EQ(Refusals(), 1);
    // A refused mop leaves the bucket in the cart.
    EXPECT_EQ(nurse->CountItemsOfType(Bucket), 1);
}

TEST_F(OrderHandlerTest, ADepartmentWithItsComboAddsItsPointsToDeliveriesAndMopping) {
    struct Case {
        const char* name;
        bool combo;
        bool mop;
        int points;
        const char* effect;
    };
    // Room 02 at (420, 300), its overlay at (470, 280); the chart is worth
    // 15, the mop request 25. The combo's line shows the slot count.
    const Case cases[] = {
        {"chart, combo", true, false, 315, "470,280: +15  x 1 +300  x 2"},
        {"chart, no combo", false, false, 15, "470,280: +15  x 1"},
        {"mop request, combo", true, true, 325, "470,280: +300  x 2 +25  x 1"},
        {"mop request, no combo", false, true, 25, "470,280: +25  x 1"},
    };
    // Each case reopens the level so that the department's occupants, the points and the effects
    // start empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInPlay();
        ASSERT_EQ(session->GetDepartments().size(), 1u);
        const auto department = session->GetDepartments().front();
        const auto patient = SeatedPatient(2, "Patient02");
        // The patient takes the department's room 2 slot. Filling room 5 as well is what makes the
        // department active in the combo cases.
        department->SetRoomPatient(2, patient);
        if (c.combo) department->SetRoomPatient(5, SeatedPatient(5, "Patient05"));
        ASSERT_EQ(department->IsActive(), c.combo);
        // The 300 bonus and the slot count of 2 hold only while both slots are filled; otherwise
        // the values are 0 and 1.
        EXPECT_EQ(session->GetDepartmentBonus(patient), c.combo ? 300 : 0);
        EXPECT_EQ(session->GetDepartmentSlotCount(patient), c.combo ? 2 : 1);
        const auto request = Ask(patient, c.mop ? Bucket : Chart);
        // Room 2's floor is made wet so the carried bucket has a splash to clear for the mop
        // request.
        if (c.mop) Room(2)->StartWaterSplash();
        Carry({c.mop ? Bucket : Chart});
        session->OnRoomAction(Room(2));
        EXPECT_EQ(request->GetState(), ERequestState::Finished);
        // Points are the request's value plus the bonus: 15 + 300 = 315 for the chart, and 25 +
        // 300 = 325 for the mop request.
        EXPECT_EQ(nurse->GetPoints(), c.points);
        // All lines share room 2's overlay point. For the mop request the bonus line comes before
        // the request's own line.
        EXPECT_EQ(Effects(), Strings{c.effect});
        Close();
    }
    // Without a patient there is no department.
    OpenInPlay();
    // A null patient is accepted and yields the neutral values of 0 bonus and 1 slot.
    EXPECT_EQ(session->GetDepartmentBonus(nullptr), 0);
    EXPECT_EQ(session->GetDepartmentSlotCount(nullptr), 1);
}

TEST_F(OrderHandlerTest, PillsGiveOneHeartOncePerPatient) {
    OpenInPlay();
    const auto patient = SeatedPatient(1, "Patient01");
    // Starting at 3 hearts leaves room for the single heart the pills add.
    patient->GetPatience()->SetValueQuietly(3);
    Carry({Pills, Pills});
    app_->sounds.clear();
    session->OnRoomAction(Room(1));
    EXPECT_EQ(patient->GetPatience()->GetValue(), 4);
    // Only one of the two pills is used, even though the cart holds two.
    EXPECT_EQ(nurse->CountItemsOfType(Pills), 1);
    EXPECT_EQ(Refusals(), 0);
    // Already taken: the no-more-pills line over the patient and a refusal.
    session->OnRoomAction(Room(1));
    // The second dose changes nothing, although a pill is still in the cart.
    EXPECT_EQ(patient->GetPatience()->GetValue(), 4);
    EXPECT_EQ(nurse->CountItemsOfType(Pills), 1);
    EXPECT_EQ(Refusals(), 1);
    // The effect sits at the patient's own clip position, so the expected text is built from that
    // position rather than a fixed point.
    const auto at = patient->GetClip()->GetWorldPositionV();
    EXPECT_EQ(Effects(), Strings{std::to_string(static_cast<int>(at.x)) + "," +
                                 std::to_string(static_cast<int>(at.y)) +
                                 ": POINT_NO_MORE_PILLS"});
}

TEST_F(OrderHandlerTest, FlowersGoToAnEmptyRoomOnly) {
    OpenInPlay();
    Carry({Flowers, Flowers});
    // Room 1 is empty, so one bunch of flowers is placed there.
    session->OnRoomAction(Room(1));
    EXPECT_TRUE(Room(1)->HasFlowers());
    EXPECT_EQ(nurse->CountItemsOfType(Flowers), 1);
    // An occupied room keeps its request cases: nothing asked, so refused.
    SeatedPatient(2, "Patient02");
    app_->sounds.clear();
    session->OnRoomAction(Room(2));
    EXPECT_FALSE(Room(2)->HasFlowers());
    EXPECT_EQ(nurse->CountItemsOfType(Flowers), 1);
    EXPECT_EQ(Refusals(), 1);
}

TEST_F(OrderHandlerTest, TrashIsLoggedEvenWhenRefused) {
    OpenInPlay();
    app_->sounds.clear();
    // With an empty cart the trash is refused.
    session->OnTrashAction();
    EXPECT_EQ(Refusals(), 1);
    Carry({Chart, Syringe});
    // With items in the cart the trash empties it without a refusal, so the count stays at 1.
    session->OnTrashAction();
    EXPECT_EQ(Refusals(), 1);
    EXPECT_EQ(nurse->CountItemsOfType(Chart) + nurse->CountItemsOfType(Syringe), 0);
    // Both calls write the log line, the refused one included.
    EXPECT_EQ(Count(" \tPlayer uses trash"), 2);
}

TEST_F(OrderHandlerTest, TheAirConditionerIsRepairedWhenBrokenAndOtherwiseRefused) {
    OpenInPlay();
    app_->sounds.clear();
    session->OnAirConditionerAction();
    EXPECT_EQ(Refusals(), 0) << "no air conditioner: nothing";
    Close();

    // The level text gains an air conditioner definition whose min and max working time are both
    // 1. Its clip is inserted after WaterSplash, so the reopened level has one.
    std::string text = SessionTest::Replace(
        level, "<variables>",
        "<variables><struct name=\"AirConditionerDef\" x=\"500\" y=\"60\" width=\"40\" "
        "height=\"40\" min_working_time=\"1\" max_working_time=\"1\" type=\"Hot\" group=\"\"/>");
    text = SessionTest::Replace(
        text, "<clip name=\"WaterSplash\"/>",
        "<clip name=\"WaterSplash\"/><clip name=\"AirConditioner\" transx=\"500\" "
        "transy=\"100\"><rotator name=\"Animation\" fRotationSpeed=\"90\"><Image name=\"Blades\" "
        "Path=\"IMAGE_FIGURE\"/></rotator><clip name=\"Lightning\"/></clip><clip "
        "name=\"HeatOverlay\"/>");
    OpenInPlay(text);
    const auto conditioner = session->GetAirConditioner();
    ASSERT_NE(conditioner, nullptr);
    app_->sounds.clear();
    session->OnAirConditionerAction();
    // A conditioner that is still working refuses the repair.
    EXPECT_EQ(Refusals(), 1);
    // The loop gives it at most 40 × 0.05 = 2 time units of updates to stop working.
    for (int i = 0; i < 40 && conditioner->IsWorking(); ++i) session->Update(0.05f);
    ASSERT_FALSE(conditioner->IsWorking());
    ASSERT_FALSE(nurse->IsAirConditionerWorking());
    // Once broken, the action repairs it and sets the nurse's flag, without adding a refusal, so
    // the count stays at 1.
    session->OnAirConditionerAction();
    EXPECT_TRUE(conditioner->IsWorking());
    EXPECT_TRUE(nurse->IsAirConditionerWorking());
    EXPECT_EQ(Refusals(), 1);
}

TEST_F(OrderHandlerTest, RequestsOfTheRoomsPatient) {
    struct Case {
        const char* name;
        int kind;
        EPatientState::TYPE state;
        std::vector<int> carried;
        bool finished;
        bool refused;
    };
    const Case cases[] = {
        {"ice cream carried", IceCream, EPatientState::InRoom, {IceCream}, true, false},
        {"ice cream missing", IceCream, EPatientState::InRoom, {}, false, true},
        {"heal at the special end", Heal, EPatientState::SpecialEnd, {}, true, false},
        {"heal in another state", Heal, EPatientState::InRoom, {}, false, true},
        {"scream", Scream, EPatientState::InRoom, {}, true, false},
        {"visitor not expired", Visitor, EPatientState::InRoom, {}, false, true},
        {"pet without a pet in the room", Pet, EPatientState::InRoom, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInPlay();
        // The patient's state matters: the Heal request finishes only at SpecialEnd.
        const auto patient = SeatedPatient(1, "Patient01", c.state);
        const auto request = Ask(patient, c.kind);
        // The pickup is asserted because a failed pickup would turn the carried ice cream case
        // into the missing one.
        for (const int kind : c.carried) ASSERT_TRUE(nurse->PickUpItem(kind));
        app_->sounds.clear();
        session->OnRoomAction(Room(1));
        EXPECT_EQ(request->GetState() == ERequestState::Finished, c.finished);
        EXPECT_EQ(Refusals(), c.refused ? 1 : 0);
        // No case ends with ice cream in the cart: the carried one is used up, and the other cases
        // never pick one up.
        EXPECT_EQ(nurse->CountItemsOfType(IceCream), 0);
        Close();
    }
}

TEST_F(OrderHandlerTest, APetInTheRoomIsSentHome) {
    OpenInPlay();
    ASSERT_EQ(session->GetPets().size(), 1u);
    // The level's only pet is placed in room 1, so the Pet request has a pet there to send away.
    Room(1)->SetPet(session->GetPets().front());
    const auto patient = SeatedPatient(1, "Patient01");
    const auto request = Ask(patient, Pet);
    session->OnRoomAction(Room(1));
    EXPECT_EQ(request->GetState(), ERequestState::Finished);
    // Finishing the request also hides its visual.
    EXPECT_FALSE(std::dynamic_pointer_cast<TVisualRequest>(request)->IsShown());
}

TEST_F(OrderHandlerTest, TheFirstAidKitGivesAWaitingPatientAHeart) {
    struct Case {
        int hearts;
        bool kit;
        int after;
        bool refused;
    };
    // With a kit, 3 becomes 4 and 4 becomes 5. At 5 and at 0 the kit is refused and patience is
    // unchanged. Without a kit, 3 stays 3 and a refusal sounds.
    const Case cases[] = {{3, true, 4, false}, {4, true, 5, false}, {5, true, 5, true},
                          {0, true, 0, true},  {3, false, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts);
        OpenInPlay();
        const auto patient = WaitingPatient(1, c.hearts);
        if (c.kit) Carry({FirstAidKit});
        app_->sounds.clear();
        // The kit is used on the patient directly, with no walk to the reception seat.
        session->UseFirstAidKitOnPatient(patient);
        EXPECT_EQ(patient->GetPatience()->GetValue(), c.after);
        EXPECT_EQ(Refusals(), c.refused ? 1 : 0);
        Close();
    }
}

}  // namespace
}  // namespace OrdersTest
