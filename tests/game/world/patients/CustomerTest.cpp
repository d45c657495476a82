// The customer: its set-up, the delayed callback, the drop callback, the
// steps that keep a chain going, and leaving its place.
#include <gtest/gtest.h>

#include "game/world/TReception.h"
#include "scene/TGraph.h"
#include "scene/TGraphNode.h"
#include "tests/game/world/patients/PatientTestSupport.h"

namespace PatientTest {
namespace {

// Adds to PatientLevel the helpers these tests share: a customer made on a fresh clip, a plain
// walking character, and graph nodes found by name in the scene's first graph.
class CustomerTest : public PatientLevel {
protected:
    // Adds the library's "_library.Patient" clip as a child of "_root.Characters" and renames it,
    // then sets the customer up with the "PatientPlain" record; a failed Setup gives null.
    std::shared_ptr<TCustomer> MakeCustomer(const std::string& name = "Customer") {
        const ClipPtr clip = scene->FindClip("_root.Characters")
                                 ->AddChildClip(scene->FindClip("_library.Patient"));
        clip->SetName(name);
        auto customer = std::make_shared<TCustomer>();
        if (!customer->Setup(customer, game, clip, Config("PatientPlain"))) return nullptr;
        return customer;
    }
    // A plain TCharacter on the Paramedic clip; the result of its Setup is not checked.
    std::shared_ptr<TCharacter> MakeWalker() {
        auto walker = std::make_shared<TCharacter>();
        walker->Setup(walker, game, scene->FindClip("_root.Characters.Paramedic"),
                      game->config->GetCharacterConfig("CharacterParamedic"));
        return walker;
    }
    TCharacter::NodePtr Node(const std::string& name) const {
        return scene->GetGraphs().front().FindNodeByName(name);
    }
};

// The Patient library clip carries a health clip, so the customer gets a five-heart patience with
// no warning; the Paramedic clip has none, so both the customer's Setup and
// TCuravelPatient::Create fail, and the warning count goes from 0 to 2.
TEST_F(CustomerTest, SetUpNeedsAHealthClip) {
    WorldTest::ConsoleScope console;
    const auto customer = MakeCustomer();
    ASSERT_TRUE(customer);
    ASSERT_TRUE(customer->GetPatience());
    EXPECT_EQ(customer->GetPatience()->GetMaxValue(), 5);
    EXPECT_EQ(customer->GetAction(), EAction::None);
    EXPECT_EQ(console.Warnings(), 0);

    const ClipPtr bare = scene->FindClip("_root.Characters.Paramedic");
    auto without = std::make_shared<TCustomer>();
    EXPECT_FALSE(without->Setup(without, game, bare, Config("PatientPlain")));
    EXPECT_FALSE(TCuravelPatient::Create(game, bare, Config("PatientPlain")));
    EXPECT_EQ(console.Warnings(), 2);
}

// A wait of 0 s does not run its callback inside Wait; it has run once by the end of the two
// updates that follow.
TEST_F(CustomerTest, AWaitRunsItsCallbackOnceOnALaterUpdate) {
    const auto customer = MakeCustomer();
    int first = 0, second = 0;
    customer->Wait(0.0f, [&first] { ++first; });
    EXPECT_EQ(first, 0);
    customer->Update(0.0f);
    customer->Update(0.1f);
    EXPECT_EQ(first, 1);

    // A new wait drops the pending callback unrun.
    customer->Wait(1.0f, [&first] { ++first; });
    customer->Wait(1.0f, [&second] { ++second; });
    customer->Update(0.6f);
    EXPECT_EQ(second, 0);
    customer->Update(0.6f);
    customer->Update(5.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(CustomerTest, ADropRunsTheLastWaitingStepOnce) {
    const auto customer = MakeCustomer();
    int early = 0, late = 0;
    // While not dragged, the step runs inside RunWhenDropped.
    customer->RunWhenDropped([&early] { ++early; });
    EXPECT_EQ(early, 1);  // not dragged: at once

    customer->SetDragged(true);
    // While dragged, each call replaces the waiting step, so at the drop only `late` runs; a later
    // drag and drop finds nothing waiting.
    customer->RunWhenDropped([&early] { ++early; });
    customer->RunWhenDropped([&late] { ++late; });
    EXPECT_EQ(late, 0);
    customer->SetDragged(false);
    EXPECT_FALSE(customer->IsDragged());
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    customer->SetDragged(true);
    customer->SetDragged(false);
    EXPECT_EQ(late, 1);
}

TEST_F(CustomerTest, StepsContinueEvenWhenTheirWorkCannotBeDone) {
    const auto customer = MakeCustomer();
    const auto walker = MakeWalker();
    const auto start = Node("Floor01Room01");
    walker->PlaceAtNode(start);
    struct Case {
        const char* name;
        std::shared_ptr<TCharacter> character;
        TCharacter::NodePtr node;
        int warnings;
    };
    // Each row is a move that cannot walk: no character, a node with no path, or the node already
    // stood on; the expected count is the smallest number of warnings that row must log.
    const Case moves[] = {
        {"no character", nullptr, Node("Floor01Room02"), 0},
        {"unreachable node", walker, Node("Floor00Unreachable"), 1},
        {"the node it stands on", walker, start, 0},
    };
    for (const Case& c : moves) {
        SCOPED_TRACE(c.name);
        WorldTest::ConsoleScope console;
        int runs = 0;
        // The callback runs once inside the call, so a chain of steps goes on even though no walk
        // starts.
        customer->MoveCharacterTo(c.character, c.node, [&runs] { ++runs; });
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(walker->IsMoving());
        // The walk's own warning comes with the customer's.
        EXPECT_GE(console.Warnings(), c.warnings);
    }

    WorldTest::ConsoleScope console;
    int runs = 0;
    // A null node warns once and leaves the walker on its node, yet the callback still runs.
    customer->PlaceCharacterAt(walker, nullptr, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(walker->GetNode(), start);
    EXPECT_EQ(console.Warnings(), 1);
    customer->PlaceCharacterAt(walker, Node("Floor01Room02"), [&runs] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(walker->GetNode(), Node("Floor01Room02"));

    std::string order;
    // Null steps are skipped and the others run at once in argument order, so RunInOrder3 ends
    // before RunInOrder2 starts and the result is "acb".
    TCustomer::RunInOrder3([&order] { order += "a"; }, nullptr, [&order] { order += "c"; });
    TCustomer::RunInOrder2(nullptr, [&order] { order += "b"; });
    EXPECT_EQ(order, "acb");
}

TEST_F(CustomerTest, LeavingThePlaceFreesItAndHidesTheBarAtHome) {
    const auto reception = TReception::Create(0, game);
    const auto customer = MakeCustomer();
    const auto place = reception->TakeFreeSlot(customer);
    customer->SetPlace(place);
    customer->MoveToPlace();
    EXPECT_EQ(customer->GetNode(), place->mWaitNode);

    const auto bar = customer->GetPatience();
    const ClipPtr home = bar->GetClip()->GetParent();
    // The bar is moved to a room's Health clip first, so LeavePlace has to bring it back to its
    // own parent.
    bar->AttachTo(scene->FindClip("_root.Rooms.Room01.Health"));
    customer->LeavePlace();
    EXPECT_EQ(bar->GetClip()->GetParent(), home);
    EXPECT_FALSE(bar->GetClip()->IsVisible());
    EXPECT_FALSE(customer->GetPlace());
    EXPECT_TRUE(place->mOccupant.expired());
    // Leaving again frees nothing more and keeps the bar at home.
    customer->LeavePlace();
    EXPECT_EQ(bar->GetClip()->GetParent(), home);
}

}  // namespace
}  // namespace PatientTest
