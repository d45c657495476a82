// The patient's set-up, states, looks, pairs, its effect on the floor, the
// ADHD nodes and its log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CRandom.h"
#include "scene/TGraphNode.h"
#include "tests/game/world/patients/PatientTestSupport.h"

namespace PatientTest {
namespace {

class PatientStateTest : public PatientLevel {
protected:
    // The names of the visible children of a clip.
    static std::string Shown(const ClipPtr& clip) {
        std::string shown;
        for (const auto& child : clip->GetChildren())
            if (child->IsVisible()) shown += (shown.empty() ? "" : " ") + child->GetName();
        return shown;
    }
    ClipPtr Part(const PatientPtr& patient, const std::string& path) const {
        // The path may go deeper than one level, for example "Irritated.SkewRight".
        return patient->GetClip()->FindChild(path);
    }
    int Effects(const std::string& name) const {
        int count = 0;
        // The bool comparison adds 0 or 1, so this counts the effects with that exact name.
        for (const auto& effect : game->movableEffects) count += effect.effect == name;
        return count;
    }
    int Sounds(const std::string& name) const {
        int count = 0;
        for (const auto& sound : game->screen->sounds) count += sound == name;
        return count;
    }
};

TEST_F(PatientStateTest, ANewPatientWaitsIrritatedWithThreeHeartsAndItsRequests) {
    // The reception exists before the patient, so a slot can be taken from it below.
    const auto reception = TReception::Create(0, game);
    const auto patient = MakePatient();
    ASSERT_TRUE(patient);
    EXPECT_EQ(Hearts(patient), 3);
    EXPECT_EQ(patient->GetState(), EPatientState::Waiting);
    // The config lists two requests; the second one is a Syringe.
    ASSERT_EQ(patient->GetPendingRequests().size(), 2u);
    EXPECT_EQ(patient->GetPendingRequests()[1].mRequestType, Syringe);
    EXPECT_EQ(patient->GetAction(), EAction::Idle);

    // State 0 does nothing without a place.
    patient->SetState(EPatientState::Waiting);
    // Without a place no request is made.
    EXPECT_FALSE(patient->GetRequest());

    patient->SetPlace(reception->TakeFreeSlot(patient));
    // With a place, Waiting makes a Reception request with a 0.05 s delay, hidden on activation,
    // and one entry in the patient's queue.
    patient->SetState(EPatientState::Waiting);
    EXPECT_EQ(patient->GetAction(), EAction::Reception);
    // At three hearts the reception animation shows the Irritated mood.
    EXPECT_EQ(Shown(Part(patient, "AnimReception")), "Irritated");
    EXPECT_TRUE(patient->IsRectangleHitTest());
    ASSERT_TRUE(patient->GetRequest());
    EXPECT_EQ(KindOf(patient->GetRequest()), Reception);
    EXPECT_FLOAT_EQ(patient->GetRequest()->GetDelay(), 0.05f);
    EXPECT_FALSE(patient->GetRequest()->GetShowOnActivate());
    ASSERT_EQ(game->requests.GetQueues().at("Patient01").size(), 1u);

    // Picked, it shows the Pick animation; dropped, the Reception one again.
    patient->SetPicked(true);
    // Picking switches the action to Pick, and dropping switches it back.
    EXPECT_EQ(patient->GetAction(), EAction::Pick);
    patient->SetPicked(false);
    EXPECT_EQ(patient->GetAction(), EAction::Reception);

    // A missing pet template stops the set-up.
    EXPECT_FALSE(MakePatient("PatientNoPet", "Patient02"));
}

TEST_F(PatientStateTest, MoodsFollowTheHearts) {
    // Indexed by hearts + 1: -1 gives empty, 0 to 2 give Angry, 3 Irritated, 4 and 5 Normal, and 6
    // empty again.
    const std::vector<std::string> names = {"", "Angry", "Angry", "Angry", "Irritated",
                                            "Normal", "Normal", ""};
    for (int hearts = -1; hearts <= 6; ++hearts)
        EXPECT_EQ(TCuravelPatient::GetMoodName(hearts), names[static_cast<size_t>(hearts + 1)])
            << hearts;

    const auto patient = MakePatient();
    const ClipPtr animation = Part(patient, "AnimReception");
    struct Case {
        int hearts;
        const char* mood;
    };
    const Case cases[] = {{0, "Angry"}, {2, "Angry"}, {3, "Irritated"}, {5, "Normal"}};
    for (const Case& c : cases) {
        patient->GetPatience()->SetValueQuietly(c.hearts);
        // With -1 as the count, the mood follows the patience bar's current hearts.
        EXPECT_EQ(patient->SelectMoodClip(animation, -1)->GetName(), c.mood) << c.hearts;
    }
    // More hearts than moods, or a clip without that mood: the clip itself.
    EXPECT_EQ(patient->SelectMoodClip(animation, 6), animation);
    // AnimJoy has no mood child for 3 hearts, so it is returned unchanged.
    EXPECT_EQ(patient->SelectMoodClip(Part(patient, "AnimJoy"), 3), Part(patient, "AnimJoy"));
    EXPECT_FALSE(patient->SelectMoodClip(nullptr, 3));
}

TEST_F(PatientStateTest, TheRoomAnimationShowsTheMoodAndSeatPoseThatExist) {
    const auto skewRight = MakeRoom(1);  // type 4
    const auto front = MakeRoom(2);      // type 0
    ASSERT_TRUE(skewRight && front);
    struct Case {
        const char* name;
        std::shared_ptr<TCuravelRoom> room;
        int type;
        int hearts;
        const char* clip;   // the chosen clip, below "AnimRoom"
        const char* moods;  // the visible children of "AnimRoom"
    };
    // The mood child is chosen first, then a seat pose under it by room type. Type 4 gives
    // SkewRight, and types 0 and 9 give Front. Without a room, or when the pose is missing, the
    // mood clip itself is chosen.
    const Case cases[] = {
        {"no room", nullptr, 0, 3, "Irritated", "Irritated"},
        {"type 4", skewRight, 4, 3, "Irritated.SkewRight", "Irritated"},
        {"type 0", front, 0, 3, "Irritated.Front", "Irritated"},
        {"type 9", front, 9, 3, "Irritated.Front", "Irritated"},
        {"type 4, five hearts", skewRight, 4, 5, "Normal.SkewRight", "Normal"},
        {"type 0 without that pose", front, 0, 5, "Normal", "Normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same config and clip every time; the clean-up at the end of the loop lets the next
        // case reuse the clip.
        const auto patient = MakePatient("PatientPlain", "Patient09");
        if (c.room) {
            // The room's type is overwritten before assignment, so one room can stand for several
            // types.
            c.room->GetRoomConfig()->mType = c.type;
            patient->AssignRoom(c.room);
        }
        patient->GetPatience()->SetValueQuietly(c.hearts);
        const ClipPtr animation = Part(patient, "AnimRoom");
        patient->SetState(EPatientState::InRoom);
        const ClipPtr chosen = animation->FindChild(c.clip);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(patient->GetAnimationClip(), chosen);
        EXPECT_TRUE(chosen->IsVisible());
        EXPECT_EQ(Shown(animation), c.moods);
        // When a pose was chosen, it is the only visible child of its mood clip.
        if (chosen->GetParent() != animation) {
            EXPECT_EQ(Shown(chosen->GetParent()), chosen->GetName());
        }
        game->patients.clear();
        // Removes the patient from the session and the scene, so the next case starts with the
        // clip free.
        scene->FindClip("_root.Characters")->RemoveChild(patient->GetClip());
    }
}

TEST_F(PatientStateTest, HealingRunsOnceAndTheRoomStateEachTime) {
    const auto room = MakeRoom(1);
    const auto patient = MakePatient();
    Seat(patient, room);
    const ClipPtr chosen = patient->GetAnimationClip();
    ASSERT_TRUE(chosen);
    // Hidden by hand, to show that entering InRoom again makes it visible once more.
    chosen->Show(false);
    patient->SetState(EPatientState::InRoom);
    EXPECT_TRUE(chosen->IsVisible());

    patient->SetState(EPatientState::Healed);
    // A second Healed adds no second record and no second cure sound.
    patient->SetState(EPatientState::Healed);
    EXPECT_EQ(game->healed.size(), 1u);
    EXPECT_EQ(Sounds("SOUND_H_PATIENT_CURED"), 1);
    EXPECT_EQ(patient->GetAction(), EAction::Joy);
    // A healed patient is moved to the room's stand point.
    const auto stand = room->GetStandPart()->GetWorldPositionV();
    EXPECT_FLOAT_EQ(patient->GetClip()->GetWorldPositionV().x, stand.x);
    EXPECT_FLOAT_EQ(patient->GetClip()->GetWorldPositionV().y, stand.y);
    // Without a shown animation the patient goes on after 3.5 s: its bar is
    // tidied away and it asks for its laundry to be taken out.
    game->Run(34, 0.1f);
    // 34 steps is 3.4 s, so the laundry-out request is not asked yet.
    EXPECT_NE(KindOf(patient->GetRequest()), LaundryOut);
    game->Run(2, 0.1f);
    // Two more steps reach 3.6 s, past the 3.5 s mark, and LaundryOut is current.
    EXPECT_EQ(KindOf(patient->GetRequest()), LaundryOut);
    EXPECT_EQ(patient->GetAction(), EAction::None);
    EXPECT_FALSE(patient->GetPatience()->GetClip()->IsVisible());
    // The laundry-out request has no active time.
    EXPECT_FLOAT_EQ(patient->GetRequest()->GetActiveTime(), 0.0f);
    // Taking the laundry out ends its stay.
    patient->GetRequest()->Finish();
    // Finishing it frees the room and ends the patient's stay.
    EXPECT_TRUE(patient->HasLeftPlace());
    EXPECT_FALSE(room->GetOccupant());
}

TEST_F(PatientStateTest, OnlyAPatientWithMoreThanThreeHeartsSendsHeartPoints) {
    for (int hearts : {3, 4}) {
        game->movableEffects.clear();
        // The clip name carries the heart count, so each iteration uses its own patient clip.
        const auto patient = MakePatient("PatientPlain", "Patient0" + std::to_string(hearts));
        patient->GetPatience()->SetValueQuietly(hearts);
        patient->SetState(EPatientState::Healed);
        // Three hearts send no heart points; four send exactly one effect.
        ASSERT_EQ(Effects("HeartPointsParticle"), hearts > 3 ? 1 : 0) << hearts;
        if (hearts > 3) {
            const auto& effect = game->movableEffects.front();
            EXPECT_FLOAT_EQ(effect.duration, 0.75f);
            EXPECT_EQ(effect.from, patient);
            EXPECT_FLOAT_EQ(effect.to.x, 90.0f);
            EXPECT_FLOAT_EQ(effect.to.y, 748.0f);
        }
    }
}

TEST_F(PatientStateTest, APairEndsTogetherUnlessTheCompanionEndsAlone) {
    struct Case {
        const char* name;
        bool companionEnds;
        EPatientState::TYPE end;
        EPatientState::TYPE first;      // the first patient's state afterwards
        EPatientState::TYPE companion;  // the companion's
        int love;                       // "PARTICLE_H_LOVE" bursts
    };
    // Unless the companion ends alone, ending the first patient carries the companion into the
    // same state. A companion that ends alone leaves the first InRoom. A love burst comes only
    // with Healed.
    const Case cases[] = {
        {"first healed", false, EPatientState::Healed, EPatientState::Healed,
         EPatientState::Healed, 1},
        {"first lost", false, EPatientState::Lost, EPatientState::Lost, EPatientState::Lost, 0},
        {"companion healed", true, EPatientState::Healed, EPatientState::InRoom,
         EPatientState::Healed, 1},
        {"companion lost", true, EPatientState::Lost, EPatientState::InRoom, EPatientState::Lost,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        const auto first = MakePatient("PatientPlain", "Patient01");
        const auto companion = MakePatient("PatientPlain", "Patient02");
        const auto room = MakeRoom(1);
        const auto other = MakeRoom(2);
        Seat(first, room);
        first->MakeRequest(Medicine, -1.0f);
        // The partners are linked both ways, so each can reach the other.
        first->SetPartner(companion);
        companion->SetPartner(first);
        companion->AssignRoom(other);
        // The Companion state gives a Heart request with no finish handler and hides the
        // companion's own patience bar.
        companion->SetState(EPatientState::Companion);
        ASSERT_EQ(KindOf(companion->GetRequest()), Heart);
        EXPECT_FALSE(companion->GetRequest()->GetOnFinished());
        EXPECT_FALSE(companion->GetPatience()->GetClip()->IsVisible());
        // The first shows its request for both; the companion its own.
        EXPECT_EQ(first->GetStayTarget(), companion->GetRequest());
        EXPECT_EQ(companion->GetStayTarget(), companion->GetRequest());
        // Shown by hand, so the test can see it hidden when the first patient ends.
        companion->GetRequest()->SetShown(true);

        (c.companionEnds ? companion : first)->SetState(c.end);
        EXPECT_EQ(first->GetState(), c.first);
        EXPECT_EQ(companion->GetState(), c.companion);
        if (!c.companionEnds) {
            EXPECT_FALSE(companion->GetRequest()->IsShown());
        }
        const auto& spawned = game->screen->spawnedParticles;
        ASSERT_EQ(static_cast<int>(spawned.size()), c.love);
        if (c.love) {
            const auto at = other->GetClip()->GetWorldPositionV();
            EXPECT_EQ(spawned[0].resource, "PARTICLE_H_LOVE");
            // The burst sits at the companion's room, 50 units right of and below its clip.
            EXPECT_FLOAT_EQ(spawned[0].x, at.x + 50.0f);
            EXPECT_FLOAT_EQ(spawned[0].y, at.y + 50.0f);
        }
        // Two records when both end, one when only the companion does.
        const size_t ended = c.companionEnds ? 1u : 2u;
        EXPECT_EQ(game->healed.size() + game->lost.size(), ended);
    }
}

TEST_F(PatientStateTest, TheFloorEffectStaysWithinOneAndTheBarAndSparesTheCaller) {
    struct Case {
        int delta;
        int before;
        int after;
        const char* effect;  // empty when nothing changes
    };
    // Minus 2 from 3 or from 2 leaves 1, the floor. From 1 nothing changes and no effect is sent.
    // Plus 5 from 3 stops at the cap of 5, and from 5 nothing changes.
    const Case cases[] = {
        {-2, 3, 1, "SingerParticle"}, {-2, 2, 1, "SingerParticle"}, {-2, 1, 1, ""},
        {5, 3, 5, "HealingParticle"}, {5, 5, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delta) + " from " + std::to_string(c.before));
        Load();
        const auto caller = MakePatient("PatientPlain", "Patient01");
        const auto other = MakePatient("PatientPlain", "Patient02");
        Seat(caller, MakeRoom(1));
        Seat(other, MakeRoom(2));
        other->GetPatience()->SetValueQuietly(c.before);
        // The change reaches the other seated patient but never the caller, whose hearts stay at
        // 3.
        caller->ChangeFloorPatience(c.delta);
        EXPECT_EQ(Hearts(other), c.after);
        EXPECT_EQ(Hearts(caller), 3);
        // An empty effect name in the row marks a case where the hearts did not move.
        const bool changed = *c.effect != '\0';
        ASSERT_EQ(game->movableEffects.size(), changed ? 1u : 0u);
        if (changed) {
            EXPECT_EQ(game->movableEffects[0].effect, c.effect);
            EXPECT_EQ(game->movableEffects[0].toCharacter, other);
            EXPECT_FLOAT_EQ(game->movableEffects[0].duration, 1.5f);
        }
        // The singer sound plays only when hearts were actually lowered.
        EXPECT_EQ(Sounds("SOUND_H_SINGER_SINGS"), changed && c.delta < 0 ? 1 : 0);
    }
    // Without a room nothing happens.
    Load();
    const auto alone = MakePatient();
    alone->ChangeFloorPatience(-2);
    EXPECT_TRUE(game->movableEffects.empty());
}

TEST_F(PatientStateTest, AdhdNodesAlternateWhenThereAreTwo) {
    for (int stage : {1, 0}) {
        SCOPED_TRACE(stage);
        // The stage is set before Load, so the level is built with that stage's nodes.
        app_->stage = stage;
        Load();
        // The seed is fixed, so the node picks repeat from run to run.
        Engine::SeedRand(7);
        const auto patient = MakePatient();
        // Passing null asks for a first node with no previous one to avoid.
        const auto first = patient->PickAdhdNode(nullptr);
        ASSERT_TRUE(first);
        TCharacter::NodePtr previous = first;
        for (int i = 0; i < 6; ++i) {
            const auto next = patient->PickAdhdNode(previous);
            ASSERT_TRUE(next);
            EXPECT_EQ(next->mId, "ADHD");
            // In stage 1 the one node comes back every time. In stage 0 each pick differs from the
            // previous one, so the two alternate.
            if (stage == 1)
                EXPECT_EQ(next, first);  // only one node in this stage
            else
                EXPECT_NE(next, previous);
            previous = next;
        }
    }
}

TEST_F(PatientStateTest, TheLogNamesThePatientAndItsOtherHolders) {
    WorldTest::ConsoleScope console;
    // With no patient the line is prefixed "<unnamed>( 0): ", and the printf-style arguments are
    // formatted.
    TCuravelPatient::Log(0, nullptr, "%s %d", "no patient", 1);
    TCuravelPatient unset;
    // A default-made patient without a clip is also logged as unnamed, with 0.
    TCuravelPatient::Log(3, &unset, "no clip");
    const auto patient = MakePatient();  // held by the test and the session
    // This patient's line reads "Patient01( 1):".
    TCuravelPatient::Log(0, patient.get(), "held");
    TCuravelPatient::Log(0, patient.get(), "%s", std::string(3000, 'x').c_str());
    const auto& lines = console.capture->lines;
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.second);
    auto has = [&texts](const std::string& text) {
        for (const auto& line : texts)
            if (line == text) return true;
        return false;
    };
    EXPECT_TRUE(has("<unnamed>( 0): no patient 1"));
    EXPECT_TRUE(has("<unnamed>( 0): no clip"));
    EXPECT_TRUE(has("Patient01( 1): held"));
    // A 3000-character message is cut so that the whole line is 2047 characters, prefix kept.
    EXPECT_EQ(texts.back().size(), 2047u);
    EXPECT_EQ(texts.back().compare(0, 14, "Patient01( 1):"), 0);
}

}  // namespace
}  // namespace PatientTest
