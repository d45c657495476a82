// The ADHD run: the first step on the first update, 1 to 3 s pauses that
// count only while the patient stands free, held and brought back, and the
// warnings without nodes or a hit map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CRandom.h"
#include "game/characters/TPatience.h"
#include "tests/game/world/WorldTestSupport.h"
#include "tests/game/world/moves/MovesTestSupport.h"

namespace {

const char kNoNode[] = "Failed to locate any graph node with ID \"ADHD\".";
const char kNoHitMap[] = "Failed to create hit map.";

class AdhdRun : public MovesTest::MovesLevel {
protected:
    // A patient seated in room 01 whose ADHD request has just activated;
    // with `wait` false it is only asked.
    std::shared_ptr<TCuravelPatient> StartRun(bool wait = true) {
        Engine::SeedRand(seed);
        room = MakeRoom(1);
        auto patient = MakePatient("Patient01");
        Seat(patient, room);
        patient->MakeRequest(13, 0.0f);
        request = patient->GetRequest();
        if (wait) {
            EXPECT_TRUE(StepUntil([&] { return patient->GetState() != EPatientState::InRoom; }));
        }
        return patient;
    }

    int WarningsAbout(const WorldTest::ConsoleScope& console, const std::string& text) const {
        int count = 0;
        for (const auto& line : console.capture->lines)
            count += line.first == 3 && line.second.find(text) != std::string::npos;
        return count;
    }

    unsigned seed = 1;
    std::shared_ptr<TCuravelRoom> room;
    std::shared_ptr<TCuravelRequest> request;
};

TEST_F(AdhdRun, RunsFromNodeToNodeWithPauses) {
    const struct {
        bool twoNodes;
        unsigned seed;
    } rows[] = {{false, 3}, {true, 3}, {true, 8}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.twoNodes << " " << row.seed);
        Rebuild();
        if (!row.twoNodes) Rename("Floor00AdhdB", "Gone");
        seed = row.seed;
        WorldTest::ConsoleScope console;
        const auto patient = StartRun();
        // The frame that enters the run already takes its first step.
        ASSERT_EQ(patient->GetState(), EPatientState::Adhd);
        ASSERT_TRUE(patient->GetAdhdNode());
        EXPECT_FALSE(patient->GetPatience()->GetClip()->IsVisible());
        // Without images no hit map can be built; the run goes on.
        EXPECT_EQ(WarningsAbout(console, kNoHitMap), 1);

        std::vector<std::string> targets{patient->GetAdhdNode()->mName};
        float standing = 0.0f;
        bool wasMoving = patient->IsMoving();
        for (int i = 0; i < 600; ++i) {
            Frame(0.05f);
            if (!patient->IsMoving()) standing += 0.05f;
            if (patient->GetAdhdNode()->mName != targets.back() ||
                (patient->IsMoving() && !wasMoving)) {
                // A new step: the pause before it was 1 to 3 s.
                EXPECT_GE(standing, 0.95f) << i;
                EXPECT_LE(standing, 3.1f) << i;
                targets.push_back(patient->GetAdhdNode()->mName);
                standing = 0.0f;
            }
            wasMoving = patient->IsMoving();
        }
        EXPECT_EQ(patient->GetState(), EPatientState::Adhd);
        if (!row.twoNodes) {
            // It stays on the one node, drawing it again: it never walks.
            EXPECT_EQ(patient->GetNode(), Node("Floor00AdhdA"));
            for (const auto& name : targets) EXPECT_EQ(name, "Floor00AdhdA");
        } else {
            EXPECT_GE(targets.size(), 6u);
            for (size_t i = 1; i < targets.size(); ++i) EXPECT_NE(targets[i], targets[i - 1]) << i;
        }
    }
}

TEST_F(AdhdRun, HeldItStopsAtItsNodeAndIsBroughtBack) {
    seed = 5;
    const auto patient = StartRun();
    ASSERT_TRUE(patient->IsMoving());
    const auto target = patient->GetAdhdNode();
    patient->SetHeld();
    // Still running on: bringing it back does nothing yet.
    patient->ReturnFromAdhd();
    EXPECT_EQ(patient->GetAdhdNode(), target);
    EXPECT_TRUE(patient->IsHeld());
    ASSERT_TRUE(StepUntil([&] { return !patient->IsMoving(); }, 0.05f));
    EXPECT_EQ(patient->GetNode(), target);
    // Held, it takes no further step.
    Frames(100, 0.1f);
    EXPECT_EQ(patient->GetNode(), target);
    EXPECT_FALSE(patient->IsMoving());
    EXPECT_EQ(patient->GetState(), EPatientState::Adhd);

    const int hearts = patient->GetPatience()->GetValue();
    patient->ReturnFromAdhd();
    EXPECT_FALSE(patient->GetAdhdNode());
    EXPECT_FALSE(patient->IsHeld());
    EXPECT_TRUE(patient->IsMoving());
    ASSERT_TRUE(StepUntil([&] { return patient->GetState() == EPatientState::InRoom; }, 0.05f));
    EXPECT_EQ(patient->GetClip()->GetParent(), room->GetPatientPart());
    EXPECT_TRUE(patient->GetPatience()->GetClip()->IsVisible());
    EXPECT_EQ(request->GetState(), ERequestState::Finished);
    EXPECT_EQ(patient->GetPatience()->GetValue(), hearts + 1);
}

TEST_F(AdhdRun, WithoutAdhdNodesTheRunEndsAndTheRequestIsFinished) {
    Rename("Floor00AdhdA", "Gone");
    Rename("Floor00AdhdB", "Gone");
    WorldTest::ConsoleScope console;
    const auto patient = StartRun(false);
    // It enters the run and ends it in the same frame.
    ASSERT_TRUE(StepUntil([&] { return request->IsClosed(); }));
    EXPECT_EQ(patient->GetState(), EPatientState::InRoom);
    EXPECT_EQ(WarningsAbout(console, kNoNode), 1);
    EXPECT_EQ(request->GetState(), ERequestState::Finished);
    EXPECT_FALSE(patient->GetAdhdNode());
    EXPECT_EQ(patient->GetClip()->GetParent(), room->GetPatientPart());
}

}  // namespace
