// Point rewards: hearts and the pair bonus for a healed patient, the health
// a walk-out costs in endless play, the departments of the patient's room,
// flowers, and the lines of the point effect each shows.
#include <algorithm>

#include "ArrivalsTestSupport.h"
#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TPatience.h"
#include "game/world/TPointEffect.h"
#include "scene/ContentTestSupport.h"
#include "scene/TRenderableString.h"

namespace SessionTest {
namespace {

// Each test opens a quiet session and places patients by hand, calling the session's reward
// methods directly and not through arrivals.
class RewardsTest : public ArrivalsFixture {
protected:
    // Nobody arrives; the point effect's text clips can show text.
    void OpenQuiet(std::string text = std::string()) {
        // An empty text selects the default customer list; any other text, such as the level
        // itself, is used as given.
        if (text.empty()) text = WithCustomers("1000,PatientMan(2)");
        Open(text);
        ASSERT_NE(session, nullptr) << screen->GetFailure();
        // The template's three line text clips get empty strings in the fixture's grid font, so
        // the effects made from it have text to read; a level without the template skips this.
        if (const auto effect = screen->GetScene()->FindClip("_library.PointEffect"))
            for (const char* line : {"Line00.Text", "Line01.Text", "Line02.Text"})
                effect->FindChild(line)->SetContent(
                    std::make_shared<Engine::TRenderableString>("", &font));
        // Seven zero-length frames run the stage start into Play, as OpenInPlay does.
        for (int i = 0; i < 7; ++i) session->Update(0.0f);
        ASSERT_EQ(session->GetState(), ECuravelState::Play);
    }

    // The texts of the last point effect's lines.
    std::vector<std::wstring> LastLines() const {
        std::vector<std::wstring> lines;
        // No effect gives an empty list; otherwise only the newest effect is read, and lines with
        // empty text are skipped, so a one-line effect gives one entry.
        if (session->GetPointEffects().empty()) return lines;
        const auto clip = session->GetPointEffects().back()->GetClip();
        for (const char* line : {"Line00.Text", "Line01.Text", "Line02.Text"}) {
            const auto text =
                Engine::GetClipContentAs<Engine::TRenderableString>(clip->FindChild(line));
            if (text && !text->GetText().empty()) lines.push_back(text->GetText());
        }
        return lines;
    }

    int Points() const { return session->GetCuravelNurse()->GetPoints(); }

    int SoundCount(const std::string& name) const {
        return static_cast<int>(std::count(app_->sounds.begin(), app_->sounds.end(), name));
    }

    Engine::Testing::GridFont font;
    // The expected lines use these words for the text keys.
    Engine::Testing::TextTable texts{{{"POINT_FLOWERS", L"Flowers"},
                                      {"POINT_PATIENT_MOVED", L"Moved"},
                                      {"POINT_PATIENT_HEALED", L"Healed"},
                                      {"POINT_PAIR_MACHING", L"Pair"}}};
};

TEST_F(RewardsTest, AHealedPatientEarnsHeartsByItsPatienceAndAPairEarnsTheBonus) {
    struct Case {
        int hearts;
        bool partner;
        int earned;
        int points;
        std::vector<std::wstring> lines;
    };
    // Hearts earned follow the patience: 5 gives 2, 4 gives 1, 3 gives 0, and a partner doubles
    // them to 4, 2 and 0. Points come only from the pair bonus of 300, which also adds the "+300"
    // and "Pair" lines above "Healed".
    const Case cases[] = {
        {5, true, 4, 300, {L"+300", L"Pair", L"Healed"}},
        {5, false, 2, 0, {L"Healed"}},
        {4, true, 2, 300, {L"+300", L"Pair", L"Healed"}},
        {4, false, 1, 0, {L"Healed"}},
        {3, false, 0, 0, {L"Healed"}},
        {3, true, 0, 300, {L"+300", L"Pair", L"Healed"}},
    };
    OpenQuiet();
    int healed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hearts << (c.partner ? " with a partner" : ""));
        // Counters and points add up across cases, so each case compares the change from these
        // values.
        const int heartsBefore = session->GetStageCounters().mHeartsEarned;
        const int pointsBefore = Points();
        const auto patient = PlaceInRoom("PatientMan", 1, EPatientState::InRoom, c.hearts);
        const auto partner = PlaceInRoom("PatientWoman", 2, EPatientState::Companion);
        if (c.partner) patient->SetPartner(partner);
        session->OnPatientHealed(patient);
        EXPECT_EQ(session->GetStageCounters().mPatientsHealed, ++healed);
        EXPECT_EQ(session->GetStageCounters().mHeartsEarned - heartsBefore, c.earned);
        EXPECT_EQ(Points() - pointsBefore, c.points);
        EXPECT_EQ(LastLines(), c.lines);
    }
    EXPECT_EQ(session->GetStageCounters().mPatientsMoved, 0);
}

TEST_F(RewardsTest, AWalkOutAtTheLastHeartOfHealthEndsEndlessPlay) {
    app_->endless = true;
    app_->stage = 10;
    // The level text keeps its own customer list.
    OpenQuiet(level);
    const auto health = session->GetHealth();
    ASSERT_NE(health, nullptr);
    health->SetValueQuietly(1);
    const auto patient = PlaceInRoom("PatientMan", 0, EPatientState::Waiting);
    session->OnPatientMoved(patient);
    EXPECT_EQ(session->GetStageCounters().mPatientsMoved, 1);
    EXPECT_EQ(health->GetValue(), 0);
    EXPECT_EQ(session->GetStageCounters().mHeartsEarned, 0);
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(LastLines(), std::vector<std::wstring>{L"Moved"});
    EXPECT_EQ(SoundCount("SOUND_H_PATIENT_MOVED"), 1);
    // The next Play frame schedules the end, 2.5 s later.
    session->Update(0.1f);
    session->Update(2.5f);
    EXPECT_EQ(session->GetState(), ECuravelState::StageEnd);
}

TEST_F(RewardsTest, OnlyAPatientInARoomClearsThatRoomFromTheDepartments) {
    OpenQuiet();
    const auto departments = RecordDepartments();
    // A waiting patient and a healed one, both placed at room 0, make no department call.
    session->OnPatientMoved(PlaceInRoom("PatientMan", 0, EPatientState::Waiting));
    session->OnPatientHealed(PlaceInRoom("PatientMan", 0, EPatientState::Healed));
    EXPECT_TRUE(departments->calls.empty());
    session->OnPatientMoved(PlaceInRoom("PatientMan", 1, EPatientState::InRoom));
    session->OnPatientHealed(PlaceInRoom("PatientWoman", 2, EPatientState::InRoom));
    // Patients in rooms 1 and 2 in state InRoom make one call each, with false, whether moved or
    // healed.
    EXPECT_EQ(departments->calls, (std::vector<std::pair<int32_t, bool>>{{1, false}, {2, false}}));
}

TEST_F(RewardsTest, FlowersAddTheirRequestPoints) {
    struct Case {
        const char* worth;
        int points;
        std::vector<std::wstring> lines;
    };
    // A worth that is not a number gives 0 points, like "0"; a zero award shows "0" without a plus
    // sign, while 40 shows "+40".
    const Case cases[] = {{"40", 40, {L"+40", L"Flowers"}},
                          {"0", 0, {L"0", L"Flowers"}},
                          {"lots", 0, {L"0", L"Flowers"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worth);
        OpenQuiet(Replace(WithCustomers("1000,PatientMan(2)"), "Flowers=\"40\"",
                          std::string("Flowers=\"") + c.worth + "\""));
        if (HasFatalFailure()) return;
        session->AwardFlowersPoints(1, 200.0f, 300.0f);
        EXPECT_EQ(Points(), c.points);
        EXPECT_EQ(session->GetPointEffects().size(), 1u);
        EXPECT_EQ(LastLines(), c.lines);
        Close();
    }
}

TEST_F(RewardsTest, WithoutThePointEffectTemplateCountersPointsAndSoundsStillChange) {
    // The renamed clip leaves no PointEffect template, so no effect is made.
    OpenQuiet(Replace(WithCustomers("1000,PatientMan(2)"), "<clip name=\"PointEffect\">",
                      "<clip name=\"OtherEffect\">"));
    const auto patient = PlaceInRoom("PatientMan", 1, EPatientState::InRoom, 5);
    patient->SetPartner(PlaceInRoom("PatientWoman", 2, EPatientState::Companion));
    session->OnPatientHealed(patient);
    session->OnPatientMoved(PlaceInRoom("PatientMan", 0, EPatientState::Waiting));
    session->AwardFlowersPoints(1, 200.0f, 300.0f);
    EXPECT_TRUE(session->GetPointEffects().empty());
    EXPECT_EQ(session->GetStageCounters().mPatientsHealed, 1);
    // The counters still change: 4 hearts for 5 patience with a partner, and 340 points, 300 for
    // the pair and 40 for the flowers.
    EXPECT_EQ(session->GetStageCounters().mHeartsEarned, 4);
    EXPECT_EQ(session->GetStageCounters().mPatientsMoved, 1);
    EXPECT_EQ(Points(), 340);
    EXPECT_EQ(SoundCount("SOUND_H_PATIENT_MOVED"), 1);
}

}  // namespace
}  // namespace SessionTest
