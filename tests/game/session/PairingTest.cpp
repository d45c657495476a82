// Pairing: a man and a woman waiting in two paired rooms become partners;
// everyone else stays single. Rooms 1 and 2 are paired, room 3 is not.
#include "ArrivalsTestSupport.h"
#include "foundation/CRandom.h"
#include "game/characters/TCuravelPatient.h"
#include "game/shell/TTutorial.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TItem.h"

namespace SessionTest {
namespace {

const int kMedicine = 0;
const int kChart = 4;
const int kPills = 10;

class PairingTest : public ArrivalsFixture {
protected:
    // Nobody arrives while a case runs.
    void OpenQuiet(const std::string& extra = std::string()) {
        // A non-empty extra replaces the customer list whole, so a caller that wants quiet must
        // build its own list, as the tutorial test does with the same list.
        OpenInPlay(extra.empty() ? WithCustomers("1000,PatientMan(2)") : extra);
    }

    static void Ask(const std::shared_ptr<PlacedPatient>& patient, int kind) {
        const auto request = patient->CreateRequest(kind, 0.0f);
        ASSERT_NE(request, nullptr) << kind;
        patient->SetRequest(request);
    }

    // The current request's kind, then the planned ones.
    static std::vector<int> RequestKinds(const std::shared_ptr<TCuravelPatient>& patient) {
        // An empty result means no live request and nothing planned; a closed or item-less current
        // request adds nothing, leaving only the planned kinds.
        std::vector<int> kinds;
        const auto request = patient->GetRequest();
        if (request && !request->IsClosed() && request->GetItem())
            kinds.push_back(request->GetItem()->GetType());
        for (const auto& planned : patient->GetPendingRequests())
            kinds.push_back(planned.mRequestType);
        return kinds;
    }

    static bool Paired(const std::shared_ptr<TCuravelPatient>& a,
                       const std::shared_ptr<TCuravelPatient>& b) {
        // Both links must point at each other; a one-sided SetPartner, as in the test of a woman
        // already taken, does not count.
        return a->GetPartner() == b && b->GetPartner() == a;
    }

    // The first seed, from 1 on, whose first draw does (or does not) swap.
    static unsigned SeedThatSwaps(bool swap) {
        // The search itself reseeds and draws, so the caller must seed again with the returned
        // value to make that first draw the next one. For example, a first draw of 10000 gives
        // 10000 / 32766 ≈ 0.305, which is below 0.5 and so counts as a swap.
        for (unsigned seed = 1;; ++seed) {
            Engine::SeedRand(seed);
            if ((static_cast<double>(Engine::Rand()) / 32766.0 < 0.5) == swap) return seed;
        }
    }
};

// Each case differs from "man and woman" in one field, so a false result points at that field
// alone.
TEST_F(PairingTest, OnlyAManAndAWomanWaitingWithPatienceAndAnOrdinaryRequestArePaired) {
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        EPatientState::TYPE secondState;
        int firstKind;
        int secondHearts;
        bool paired;
    };
    const Case cases[] = {
        {"man and woman", "PatientMan", "PatientWoman", EPatientState::InRoom, kMedicine, 5, true},
        {"woman and man", "PatientWoman", "PatientMan", EPatientState::InRoom, kMedicine, 1, true},
        {"two men", "PatientMan", "PatientMan", EPatientState::InRoom, kMedicine, 5, false},
        {"two women", "PatientWoman", "PatientWoman", EPatientState::InRoom, kMedicine, 5, false},
        {"no gender", "PatientMan", "PatientPair", EPatientState::InRoom, kMedicine, 5, false},
        {"one at the reception", "PatientMan", "PatientWoman", EPatientState::Waiting, kMedicine, 5,
         false},
        {"surgery", "PatientMan", "PatientWoman", EPatientState::InRoom, 5, 5, false},
        {"visitor", "PatientMan", "PatientWoman", EPatientState::InRoom, 6, 5, false},
        {"ADHD", "PatientMan", "PatientWoman", EPatientState::InRoom, 13, 5, false},
        {"heal", "PatientMan", "PatientWoman", EPatientState::InRoom, 14, 5, false},
        {"no patience", "PatientMan", "PatientWoman", EPatientState::InRoom, kMedicine, 0, false},
    };
    // One stage serves every case; rooms 1 and 2 are emptied after each so the next pair can be
    // seated.
    OpenQuiet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = PlaceInRoom(c.first, 1, EPatientState::InRoom);
        const auto b = PlaceInRoom(c.second, 2, c.secondState, c.secondHearts);
        Ask(a, c.firstKind);
        Ask(b, kMedicine);
        // A zero-length frame is enough for pairing to happen; no time needs to pass.
        session->Update(0.0f);
        EXPECT_EQ(Paired(a, b), c.paired);
        // Unpaired cases also check that neither side gained a one-sided link.
        if (!c.paired) {
            EXPECT_EQ(a->GetPartner(), nullptr);
            EXPECT_EQ(b->GetPartner(), nullptr);
        }
        session->FindRoom(1)->SetOccupant(nullptr);
        session->FindRoom(2)->SetOccupant(nullptr);
    }
}

TEST_F(PairingTest, APatientWithAPartnerOrARoomWithoutOneIsLeftAlone) {
    OpenQuiet();
    // The man in room 3 has no paired room; the woman in room 2 already has
    // a partner elsewhere.
    const auto single = PlaceInRoom("PatientMan", 3, EPatientState::InRoom);
    // Room 1 is paired with room 2, but the woman there is taken and room 3 pairs with nothing, so
    // the man has no one to pair with.
    const auto man = PlaceInRoom("PatientMan", 1, EPatientState::InRoom);
    const auto woman = PlaceInRoom("PatientWoman", 2, EPatientState::InRoom);
    woman->SetPartner(single);
    session->Update(0.0f);
    EXPECT_EQ(man->GetPartner(), nullptr);
    EXPECT_EQ(woman->GetPartner(), single);
    // The single man's own link stays empty, since SetPartner set only the woman's side.
    EXPECT_EQ(single->GetPartner(), nullptr);
}

TEST_F(PairingTest, TheDrawDecidesWhoKeepsTheRequestsAndATutorialStepNeverSwaps) {
    struct Case {
        const char* name;
        bool tutorial;
        bool drawSwaps;
        bool swapped;
    };
    const Case cases[] = {{"no swap", false, false, false},
                          {"swap", false, true, true},
                          {"tutorial step", true, true, false}};
    // Each case opens and closes its own stage, because whether a tutorial step runs is fixed when
    // the stage opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string quiet = WithCustomers("1000,PatientMan(2)");
        OpenQuiet(c.tutorial ? WithTutorial(quiet, {"Other:Room03Def"}) : quiet);
        // Assertions inside the helper return only from the helper, so a failed open has to stop
        // the test here.
        if (HasFatalFailure()) return;
        ASSERT_EQ(c.tutorial, session->GetTutorial() && session->GetTutorial()->HasCurrentStep());
        const auto man = PlaceInRoom("PatientMan", 1, EPatientState::InRoom);
        const auto woman = PlaceInRoom("PatientWoman", 2, EPatientState::InRoom);
        Ask(man, kMedicine);
        Ask(woman, kMedicine);
        Engine::SeedRand(SeedThatSwaps(c.drawSwaps));
        // PairPatients is called directly, so no other frame work draws from the seeded sequence
        // first.
        session->PairPatients();
        ASSERT_TRUE(Paired(man, woman));
        // The first keeps the pair's requests, the second keeps it company.
        const auto first = c.swapped ? woman : man;
        const auto second = c.swapped ? man : woman;
        EXPECT_EQ(second->GetState(), EPatientState::Companion);
        EXPECT_EQ(first->GetState(), EPatientState::InRoom);
        // Both patients asked for medicine, yet the one keeping the requests ends with chart then
        // pills, so pairing replaces their requests.
        EXPECT_EQ(RequestKinds(first), (std::vector<int>{kChart, kPills}));
        Close();
    }
}

TEST_F(PairingTest, AManAndAWomanWhoArriveAndAreSeatedInPairedRoomsBecomeACouple) {
    OpenInPlay(WithCustomers("0,PatientMan(2),1,PatientWoman(2)"));
    // Four half-second frames let both customers arrive, which the size check confirms before
    // anyone is seated.
    Frames(4, 0.5f);
    ASSERT_EQ(session->GetPatients().size(), 2u);
    const auto man = session->GetPatients()[0];
    const auto woman = session->GetPatients()[1];
    for (const auto& seat : {std::make_pair(man, 1), std::make_pair(woman, 2)}) {
        const auto room = session->FindRoom(seat.second);
        room->SetOccupant(seat.first);
        seat.first->AssignRoom(room);
        seat.first->SetState(EPatientState::InRoom);
    }
    // Seating by hand does not pair anyone; pairing waits for the next update.
    EXPECT_EQ(man->GetPartner(), nullptr);
    session->Update(0.5f);
    EXPECT_TRUE(Paired(man, woman));
    // Exactly one of the two becomes the companion, whichever way the draw went.
    EXPECT_EQ((man->GetState() == EPatientState::Companion) +
                  (woman->GetState() == EPatientState::Companion),
              1);
}

}  // namespace
}  // namespace SessionTest
