#pragma once
// The running stage over ArrivalsLevel.xml: its customer list rewritten per
// case, places held by stand-in customers, patients placed in rooms by
// hand, and fakes of a reception and a department put in the session's
// lists where their own working is not the point.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "game/characters/TPatience.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/world/TCuravelDepartment.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TReception.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace SessionTest {

// A reception that refuses its first `refusals` places.
class RefusingReception : public TReception {
public:
    SlotPtr TakeFreeSlot(const std::shared_ptr<TCustomer>& customer) override {
        if (refusals > 0) {
            --refusals;
            return nullptr;
        }
        return TReception::TakeFreeSlot(customer);
    }
    int refusals = 0;
};

// A department panel that records the rooms it is told about.
class RecordingDepartment : public TCuravelDepartment {
public:
    void SetRoomPatient(int32_t room, const std::shared_ptr<TCharacter>& patient) override {
        calls.emplace_back(room, patient != nullptr);
    }
    std::vector<std::pair<int32_t, bool>> calls;
};

class ArrivalsFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        level = ReadFixture("ArrivalsLevel.xml");
    }

    // The level with stage 1's customer list replaced.
    std::string WithCustomers(const std::string& customers) const {
        return Replace(level, "Customers=\"0,PatientMan,5,PatientWoman(1),5,PatientMan(2)\"",
                       "Customers=\"" + customers + "\"");
    }

    // `text` with a tutorial of the given steps ("<name>:<action>") that
    // the profile has already been asked about, so entering play shows the
    // first step.
    std::string WithTutorial(std::string text, const std::vector<std::string>& steps) {
        Profile()->SetAllTutorialsFlags(false, true);
        text = Replace(text, "<variables>",
                       "<variables>"
                       "<struct name=\"TutorialNextButton\" x=\"0\" y=\"0\" "
                       "width=\"9\" height=\"9\"/>"
                       "<struct name=\"TutorialSkipButton\" x=\"9\" y=\"0\" "
                       "width=\"9\" height=\"9\"/>");
        std::string clips = "<clip name=\"Tutorial\">";
        for (const std::string& step : steps) {
            const size_t colon = step.find(':');
            clips += "<clip name=\"" + step.substr(0, colon) +
                     "\"><clip name=\"Action\"><clip name=\"" + step.substr(colon + 1) +
                     "\"/></clip></clip>";
        }
        clips += "</clip><clip name=\"Rooms\">";
        return Replace(text, "<clip name=\"Rooms\">", clips);
    }

    Engine::Clip::ClipPtr Root() const { return screen->GetScene()->GetRootClip(); }
    Engine::Clip::ClipPtr Characters() const { return Root()->FindChild("Characters"); }

    // The names of the children of "Characters" that start with "Patient".
    std::vector<std::string> PatientClipNames() const {
        std::vector<std::string> names;
        for (const auto& child : Characters()->GetChildren())
            if (child->GetName().compare(0, 7, "Patient") == 0) names.push_back(child->GetName());
        return names;
    }

    // Takes a place of the reception for a stand-in customer, who holds it
    // while the returned pointer lives.
    std::shared_ptr<PlacedPatient> Occupy(int reception) {
        auto holder = std::make_shared<PlacedPatient>();
        EXPECT_NE(session->GetReceptions().at(static_cast<size_t>(reception))->TakeFreeSlot(holder),
                  nullptr);
        return holder;
    }

    // Puts `reception` in the session's place, built like the real one.
    void SwapReception(int index, const std::shared_ptr<TReception>& reception) {
        ASSERT_TRUE(reception->Init(reception, index, session));
        // The session's own list: the fake stands where the real one was.
        auto& list =
            const_cast<std::vector<std::shared_ptr<TReception>>&>(session->GetReceptions());
        list.at(static_cast<size_t>(index)) = reception;
    }

    std::shared_ptr<RecordingDepartment> RecordDepartments() {
        auto department = std::make_shared<RecordingDepartment>();
        auto& list = const_cast<std::vector<std::shared_ptr<TCuravelDepartment>>&>(
            session->GetDepartments());
        list.assign(1, department);
        return department;
    }

    // A patient of the customer record on a copy of the library's "Patient"
    // under "Characters", in the room in the state, not yet in the
    // session's list.
    std::shared_ptr<PlacedPatient> PlaceInRoom(const std::string& customer, int room,
                                               EPatientState::TYPE state, int hearts = 5) {
        const auto clip =
            Characters()->AddChildClip(screen->GetScene()->FindClip("_library.Patient"));
        clip->SetName("Placed" + std::to_string(placed_++));
        auto patient = std::make_shared<PlacedPatient>();
        const auto config = std::dynamic_pointer_cast<TCuravelPatientConfig>(
            session->GetCuravelConfig()->GetCustomerConfig(customer));
        EXPECT_TRUE(patient->Setup(patient, session, clip, config));
        patient->GetPatience()->SetValueQuietly(hearts);
        const auto target = room > 0 ? session->FindRoom(room) : nullptr;
        patient->Put(target, state, nullptr);
        if (target) target->SetOccupant(patient);
        return patient;
    }

    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) session->Update(dt);
    }

private:
    int placed_ = 0;
};

}  // namespace SessionTest
