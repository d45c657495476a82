// The paramedic and his wheelchair: the delay before he sets off, the
// wheelchair's direction after his action and direction, the carried
// patient seated at the wheelchair's "Patient" point, the pair hidden in the
// elevator cabin, and his speed and look while the air conditioner is
// broken.
#include <gtest/gtest.h>

#include <sstream>

#include "StaffTestSupport.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/world/TCuravelWheelchair.h"
#include "graphics/ImageAnimInfo.h"
#include "scene/ContentTestSupport.h"
#include "scene/TImageExRenderable.h"

namespace {

using StaffTest::ClipPtr;
using StaffTest::Named;
using StaffTest::Shown;
using Paramedic = StaffTest::Riding<TCuravelParamedic>;

// A wheelchair at (50, 0) whose sides hold a paused wheel strip and a
// "Patient" point each: Left's at (-5, -10), Right's at (5, -10).
ClipPtr WheelchairClip() {
    // Images stay here until the process ends, so the wheel strips keep content to show.
    static std::vector<std::shared_ptr<Engine::Image>> images;
    // Each side gets a Wheels child with a four-cell strip and a Patient point at (x, -10)
    // relative to that side.
    const auto side = [](const char* name, float x) {
        auto image = std::make_shared<Engine::Testing::ContentImage>(64, 16);
        images.push_back(image);
        image->MakeStrip(4, 1, Engine::ImageAnimInfo::kLoop, 10);
        auto wheels = Named("Wheels");
        wheels->SetContent(std::make_shared<Engine::TImageExRenderable>(image));
        auto patient = Named("Patient");
        patient->SetPositionV(Engine::Vector2(x, -10.0f));
        return Named(name, {wheels, patient});
    };
    auto clip = Named("Wheelchair", {side("Left", -5.0f), side("Right", 5.0f)});
    clip->SetPositionV(Engine::Vector2(50.0f, 0.0f));
    return clip;
}

// The default stream format prints whole values without decimals, so 45 prints as "45".
std::string At(const Engine::Vector2& point) {
    std::ostringstream text;
    text << point.x << "," << point.y;
    return text.str();
}

// This finds the strip on the "<side>.Wheels" child, or null when that child has no such content.
std::shared_ptr<Engine::TImageExRenderable> Wheels(const ClipPtr& wheelchair, const char* side) {
    return Engine::GetClipContentAs<Engine::TImageExRenderable>(
        wheelchair->FindChild(std::string(side) + ".Wheels"));
}

ClipPtr ParamedicClip() {
    return Named("Paramedic",
                 {Named("AnimIdle", {Named("Normal"), Named("Hot"), Named("Cold")}),
                  Named("AnimWalk"), Named("AnimDeny"), WheelchairClip()});
}

class ParamedicTest : public StaffTest::StaffHarness {
protected:
    std::shared_ptr<Paramedic> Make(const ClipPtr& clip) {
        auto paramedic = std::make_shared<Paramedic>();
        if (!paramedic->Setup(paramedic, session_, clip)) return nullptr;
        return paramedic;
    }
    // A patient standing at (300, 300).
    std::shared_ptr<TCharacter> MakePatient() {
        // The patient is a plain TCharacter with Idle and Wheelchair clips, placed and idling
        // before any paramedic uses it.
        auto patient = std::make_shared<TCharacter>();
        EXPECT_TRUE(patient->Setup(patient, session_,
                                   Named("Patient", {Named("AnimIdle"), Named("AnimWheelchair")}),
                                   nullptr));
        patient->PlaceAt(300.0f, 300.0f);
        patient->SetAction(EAction::Idle, 0);
        return patient;
    }
};

// The rows chain on one wheelchair. Directions 1 and 3 show Left, 2 and 4 show Right, and only 3
// and 4 run the wheels. Directions 0 and 7 hide both sides, and their wheels are not checked.
TEST(Wheelchair, SidesAndWheelsByDirection) {
    const struct {
        int direction;
        const char* shown;
        bool running;  // the wheels, when the row changes them
    } rows[] = {{1, "Left", false},   {3, "Left", true}, {1, "Left", false},
                {4, "Right", true},         {2, "Right", false}, {0, "", false},
                {7, "", false},
    };
    const auto clip = WheelchairClip();
    const auto wheelchair = TCuravelWheelchair::Create(std::weak_ptr<IGame>(), clip);
    ASSERT_TRUE(wheelchair);
    EXPECT_EQ(Shown(clip), "Left Right");  // Init leaves the sides alone
    for (const auto& row : rows) {
        SCOPED_TRACE(row.direction);
        wheelchair->SetDirection(row.direction);
        EXPECT_EQ(wheelchair->GetDirection(), row.direction);
        EXPECT_EQ(Shown(clip), row.shown);
        if (row.direction < 1 || row.direction > 4) continue;
        EXPECT_EQ(!Wheels(clip, "Left")->IsPaused(), row.running);
        EXPECT_EQ(!Wheels(clip, "Right")->IsPaused(), row.running);
    }
    // Either side missing: no wheelchair.
    EXPECT_FALSE(TCuravelWheelchair::Create(std::weak_ptr<IGame>(), Named("W", {Named("Left")})));
    EXPECT_FALSE(TCuravelWheelchair::Create(std::weak_ptr<IGame>(), nullptr));
}

// Direction 1 adds Left's point (-5,-10) to the clip's (50,0), giving 45,-10. Direction 4 adds
// Right's point (5,-10), giving 55,-10.
TEST(Wheelchair, PatientPointOfTheVisibleSide) {
    const auto clip = WheelchairClip();
    const auto wheelchair = TCuravelWheelchair::Create(std::weak_ptr<IGame>(), clip);
    ASSERT_TRUE(wheelchair);
    wheelchair->SetDirection(1);
    EXPECT_EQ(At(wheelchair->GetPatientPosition()), "45,-10");
    wheelchair->SetDirection(4);
    EXPECT_EQ(At(wheelchair->GetPatientPosition()), "55,-10");
    // Hidden: the wheelchair's own "Patient" child, else the clip itself.
    wheelchair->SetDirection(0);
    EXPECT_EQ(At(wheelchair->GetPatientPosition()), "50,0");
    auto own = Named("Patient");
    own->SetPositionV(Engine::Vector2(0.0f, -20.0f));
    clip->AddChild(own);
    EXPECT_EQ(At(wheelchair->GetPatientPosition()), "50,-20");
    // A side without "Patient" gives its own position.
    clip->FindChild("Right")->RemoveChild(clip->FindChild("Right.Patient"));
    wheelchair->SetDirection(2);
    // The Right side sits at its parent's origin, so its own position gives 50,0. The wheelchair's
    // own Patient child at (0,-20) is not used while a side is shown.
    EXPECT_EQ(At(wheelchair->GetPatientPosition()), "50,0");
}

// The harness default gives 2 seconds, level 0 gives 1, and no variable gives 0.
TEST_F(ParamedicTest, DelayFromTheUpgrade) {
    EXPECT_FLOAT_EQ(Make(ParamedicClip())->GetDelay(), 2.0f);  // nothing bought
    SetLevel("ParamedicDelay", 0);
    EXPECT_FLOAT_EQ(Make(ParamedicClip())->GetDelay(), 1.0f);
    DropVariable("ItemParamedicDelayCfg");
    EXPECT_FLOAT_EQ(Make(ParamedicClip())->GetDelay(), 0.0f);
}

// WheelchairDirection is checked directly and through SetActionAndDirection. Walk gives UpLeft 3
// and DownRight 4, while Idle gives Left 1 and DownRight 2. Up, Down and Deny give 0. Riding
// zeroes Idle but not Walk.
TEST_F(ParamedicTest, WheelchairFollowsActionAndDirection) {
    const struct {
        uint32_t action;
        uint32_t direction;
        bool riding;
        int wheelchair;
    } rows[] = {
        {EAction::Walk, EDirection::UpLeft, false, 3},
        {EAction::Walk, EDirection::DownRight, false, 4},
        {EAction::Walk, EDirection::Up, false, 0},
        {EAction::Idle, EDirection::DownRight, false, 2},
        {EAction::Idle, EDirection::Left, false, 1},
        {EAction::Idle, EDirection::Down, false, 0},
        {EAction::Deny, EDirection::Left, false, 0},
        {EAction::Idle, EDirection::Right, true, 0},
        {EAction::Walk, EDirection::Left, true, 3},
        // Left and Right together: Left is tested first.
        {EAction::Idle, EDirection::Left | EDirection::Right, false, 1},
    };
    const auto paramedic = Make(ParamedicClip());
    ASSERT_TRUE(paramedic && paramedic->GetWheelchair());
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.action << "/" << row.direction << " " << row.riding);
        EXPECT_EQ(TCuravelParamedic::WheelchairDirection(row.action, row.direction, row.riding),
                  row.wheelchair);
        paramedic->SetRiding(row.riding);
        // Resetting to None first makes each row start from the same state.
        paramedic->SetActionAndDirection(EAction::None, 0, 0);
        paramedic->SetActionAndDirection(row.action, row.direction, 0);
        EXPECT_EQ(paramedic->GetWheelchair()->GetDirection(), row.wheelchair);
    }
}

// Idle facing Left uses the Left point. From (100,200), adding 50 for the wheelchair and (-5,-10)
// for the point gives 145,190.
TEST_F(ParamedicTest, CarriesThePatientInTheWheelchair) {
    const auto clip = ParamedicClip();
    const auto paramedic = Make(clip);
    ASSERT_TRUE(paramedic);
    paramedic->PlaceAt(100.0f, 200.0f);
    paramedic->SetActionAndDirection(EAction::Idle, EDirection::Left, 0);
    const auto patient = MakePatient();
    paramedic->SetPatient(patient);
    EXPECT_EQ(paramedic->GetPatient(), patient);

    paramedic->SetCarrying(true);
    EXPECT_TRUE(paramedic->IsCarrying());
    EXPECT_EQ(patient->GetAction(), EAction::Wheelchair);
    EXPECT_EQ(At(patient->GetClip()->GetWorldPositionV()), "145,190");

    // Every frame the patient follows the wheelchair and his direction.
    paramedic->PlaceAt(120.0f, 200.0f);
    paramedic->SetActionAndDirection(EAction::Idle, EDirection::Right, 0);
    paramedic->Update(0.1f);
    EXPECT_EQ(At(patient->GetClip()->GetWorldPositionV()), "175,190");
    EXPECT_EQ(patient->GetDirection(), EDirection::Right);

    // In the cabin both vanish, and come back on leaving it.
    paramedic->SetRiding(true);
    paramedic->Update(0.1f);
    EXPECT_FALSE(patient->GetClip()->IsVisible());
    EXPECT_FALSE(clip->FindChild("Wheelchair")->IsVisible());
    paramedic->SetRiding(false);
    paramedic->Update(0.1f);
    EXPECT_TRUE(patient->GetClip()->IsVisible());
    EXPECT_TRUE(clip->FindChild("Wheelchair")->IsVisible());

    // Letting go sets the patient's action to None and leaves them where they were: 175,190.
    paramedic->SetCarrying(false);
    EXPECT_FALSE(paramedic->IsCarrying());
    EXPECT_EQ(patient->GetAction(), EAction::None);
    paramedic->Update(0.1f);
    EXPECT_EQ(At(patient->GetClip()->GetWorldPositionV()), "175,190");

    // Without a patient, or without a wheelchair, only the flag changes.
    paramedic->SetPatient(nullptr);
    paramedic->SetCarrying(true);
    EXPECT_TRUE(paramedic->IsCarrying());
    paramedic->Update(0.1f);
    // A Wheelchair child without sides gives no wheelchair, so carrying neither seats nor moves
    // the patient.
    const auto bare = Make(Named("Paramedic", {Named("AnimIdle"), Named("Wheelchair")}));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->GetWheelchair());
    bare->SetPatient(patient);
    bare->SetCarrying(true);
    EXPECT_EQ(patient->GetAction(), EAction::None);
    bare->Update(0.1f);
    EXPECT_EQ(At(patient->GetClip()->GetWorldPositionV()), "175,190");
}

// Speed 80 drops to 40 while the air conditioner is broken. Type 1 shows "Cold" only once it
// breaks.
TEST_F(ParamedicTest, SlowerAndInClimateVariantsWhileBroken) {
    const auto clip = ParamedicClip();
    const auto paramedic = Make(clip);
    ASSERT_TRUE(paramedic);
    const auto idle = clip->FindChild("AnimIdle");
    EXPECT_FLOAT_EQ(paramedic->GetSpeed(), 80.0f);
    EXPECT_EQ(Shown(idle), "Normal");

    paramedic->SetAirConditionerType(1);
    EXPECT_EQ(Shown(idle), "Normal");  // until a clip is shown again
    paramedic->SetAirConditionerWorking(false);
    EXPECT_FLOAT_EQ(paramedic->GetSpeed(), 40.0f);
    EXPECT_EQ(Shown(idle), "Cold");
    // He hides the animation clip itself, and shows it with its variant.
    paramedic->SetAction(EAction::Walk, 0);
    EXPECT_FALSE(idle->IsVisible());
    paramedic->SetAction(EAction::Idle, 0);
    EXPECT_TRUE(idle->IsVisible());
    EXPECT_EQ(Shown(idle), "Cold");
    EXPECT_EQ(paramedic->GetAnimationClip(), idle);

    paramedic->SetAirConditionerWorking(true);
    EXPECT_FLOAT_EQ(paramedic->GetSpeed(), 80.0f);
    EXPECT_EQ(Shown(idle), "Normal");
}

}  // namespace
