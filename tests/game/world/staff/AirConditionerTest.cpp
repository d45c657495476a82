// The air conditioner: its working time from the shared generator, its
// settings, the breakdown with its sound, the repair and the fan's restart,
// the type names, and each missing piece that leaves a stage without one.
#include <gtest/gtest.h>

#include <functional>

#include "StaffTestSupport.h"
#include "foundation/CRandom.h"
#include "scene/ContentTestSupport.h"
#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/world/TCuravelAirConditioner.h"
#include "scene/TRotator.h"
#include "scene/sVar.h"

namespace {

// Installs a resource locator holding the fan image before the harness builds the level. The
// locator is released only after the harness has torn down, so it outlives the session that uses
// it.
class AirConditionerTest : public StaffTest::StaffHarness {
protected:
    // The fan's blades are an image of the level's resources.
    void SetUp() override {
        resources_ = std::make_shared<Engine::Testing::ImageResources>();
        resources_->images = {{"IMAGE_FAN", std::make_shared<Engine::Testing::ContentImage>(16, 16)}};
        locator_ = std::make_unique<Engine::Testing::ResourceLocator>(resources_);
        StaffHarness::SetUp();
        Prepare();
    }
    void TearDown() override {
        StaffHarness::TearDown();
        locator_.reset();
    }
    // The level build's part: the click target of the air conditioner.
    void Prepare() {
        scene = session_->screen->GetScene();
        session_->screen->CreateControl("AirConditionerDef");
    }
    // Drops the current session before changing the stage and building a fresh level, so each use
    // starts from unmodified settings and scene. Prepare then refetches the scene and recreates
    // the click target.
    void Rebuild(int stage) {
        session_.reset();
        app_->stage = stage;
        Build("StaffLevel.xml");
        Prepare();
    }
    // Sets a field of "AirConditionerDef"; a null value removes it.
    void SetSetting(const std::string& key, const char* value) {
        auto& fields = *scene->GetVariables().at("AirConditionerDef")->mFields;
        // Linear search over the ordered key/value pairs: the first field with the key is
        // overwritten or erased. The function returns right after an erase, so the invalidated
        // iterator is never advanced, and an absent key is appended only when a value is given.
        for (auto field = fields.begin(); field != fields.end(); ++field) {
            if (field->first != key) continue;
            if (value)
                field->second = value;
            else
                fields.erase(field);
            return;
        }
        if (value) fields.emplace_back(key, value);
    }
    std::shared_ptr<TCuravelAirConditioner> Create() {
        return TCuravelAirConditioner::Create(session_);
    }
    // dynamic_pointer_cast yields null when the Animation clip's transform modifier is not a
    // TRotator.
    std::shared_ptr<Engine::TRotator> Fan() const {
        return std::dynamic_pointer_cast<Engine::TRotator>(
            scene->FindClip("_root.AirConditioner.Animation")->GetTransModifier());
    }
    bool Visible(const std::string& path) const { return scene->FindClip(path)->IsVisible(); }
    // Counts how many times one sound name was requested from the screen across the whole session.
    int Sounds(const std::string& name) const {
        int count = 0;
        for (const auto& sound : session_->screen->sounds) count += sound == name;
        return count;
    }

    std::shared_ptr<Engine::Scene> scene;
    std::shared_ptr<Engine::Testing::ImageResources> resources_;
    std::unique_ptr<Engine::Testing::ResourceLocator> locator_;
};

// For each seed, the test reads the first generator value r, reseeds, and expects Create to draw
// that same value. The working time is 20 + r / 32766 * 20, so r = 16383 gives 30 s.
TEST_F(AirConditionerTest, WorkingTimesFromTheSharedGenerator) {
    // The top value of the 15-bit generator lands just past the maximum.
    const float top = static_cast<float>(20.0 + (32767 / 32766.0) * 20.0);
    for (const unsigned seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        Engine::SeedRand(seed);
        const int r = Engine::Rand();
        Engine::SeedRand(seed);
        const auto conditioner = Create();
        ASSERT_TRUE(conditioner);
        EXPECT_EQ(conditioner->GetWorkingTime(),
                  static_cast<float>(20.0 + (r / 32766.0) * 20.0));
        EXPECT_TRUE(conditioner->IsWorking());
        EXPECT_EQ(conditioner->GetType(), EAirConditionerType::Hot);
        // Each repair draws anew.
        for (int i = 0; i < 200; ++i) {
            // Updating one second past the working time breaks it every time. Each Repair then
            // draws a fresh time that must fall between 20 s and top.
            conditioner->Update(conditioner->GetWorkingTime() + 1.0f);
            ASSERT_FALSE(conditioner->IsWorking());
            conditioner->Repair();
            EXPECT_GE(conditioner->GetWorkingTime(), 20.0f);
            EXPECT_LE(conditioner->GetWorkingTime(), top);
        }
    }
}

// Each case rebuilds the level for its stage and edits one setting. An empty group makes one at
// stage 0 and group 0 makes none; group 1 suits stage 0 but not stage 1, while group 10 suits
// stage 1. A missing min_working_time or a max of -1 makes none, a min of 0 still makes one, and
// penalty may be absent.
TEST_F(AirConditionerTest, SettingsDecideWhetherTheStageHasOne) {
    const struct {
        int stage;
        const char* key;
        const char* value;  // null removes the key
        bool made;
    } cases[] = {
        {0, "group", "", true},          {0, "group", "0", false},
        {0, "group", "1", true},         {1, "group", "1", false},
        {1, "group", "10", true},        {0, "min_working_time", nullptr, false},
        {0, "max_working_time", "-1", false}, {0, "min_working_time", "0", true},
        {0, "penalty", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stage << " " << c.key << "=" << (c.value ? c.value : "-"));
        Rebuild(c.stage);
        SetSetting(c.key, c.value);
        EXPECT_EQ(Create() != nullptr, c.made);
    }
}

// ParseType matches names exactly, case and trailing spaces included, and anything else gives 0.
// GetTypeName returns "Default" for -1 and 3.
TEST_F(AirConditionerTest, TypeNames) {
    const struct {
        const char* text;
        int type;
    } parsed[] = {{"Normal", 0}, {"Cold", 1}, {"Hot", 2}, {"cold", 0}, {"HOT", 0}, {"", 0},
                  {"Hot ", 0}};
    for (const auto& p : parsed) EXPECT_EQ(TCuravelAirConditioner::ParseType(p.text), p.type) << p.text;
    const struct {
        int type;
        const char* name;
    } names[] = {{0, "Normal"}, {1, "Cold"}, {2, "Hot"}, {3, "Default"}, {-1, "Default"}};
    for (const auto& n : names) EXPECT_EQ(TCuravelAirConditioner::GetTypeName(n.type), n.name);

    // These run on the fixture's level without a rebuild. The level's own setting gives Hot, as
    // the first test shows; Cold gives 1 and a removed type key falls back to 0.
    SetSetting("type", "Cold");
    EXPECT_EQ(Create()->GetType(), 1);
    SetSetting("type", nullptr);
    EXPECT_EQ(Create()->GetType(), 0);
}

// With both working-time bounds at 0.01 s, one 0.03 s step is enough to break it. The broken sound
// is counted only once across ten further frames. A repair plays the done sound and hides the heat
// overlay and lightning, and a repair while working changes nothing.
TEST_F(AirConditionerTest, BreaksDownWithinOneFrameAndIsRepaired) {
    SetSetting("min_working_time", "0.01");
    SetSetting("max_working_time", "0.01");
    session_->airConditioner = Create();
    ASSERT_TRUE(session_->airConditioner);
    EXPECT_FALSE(Visible("_root.HeatOverlay"));
    EXPECT_FALSE(Visible("_root.AirConditioner.Lightning"));

    session_->Step(0.03f);
    EXPECT_FALSE(session_->airConditioner->IsWorking());
    EXPECT_FLOAT_EQ(Fan()->GetRate(), 0.51f);
    session_->Run(10, 0.1f);
    EXPECT_EQ(Sounds("SOUND_H_AIR_COND_BROKEN"), 1);
    EXPECT_TRUE(Visible("_root.HeatOverlay"));
    EXPECT_TRUE(Visible("_root.AirConditioner.Lightning"));

    session_->airConditioner->Repair();
    EXPECT_TRUE(session_->airConditioner->IsWorking());
    EXPECT_EQ(Sounds("SOUND_H_REQUEST_DONE"), 1);
    EXPECT_FALSE(Visible("_root.HeatOverlay"));
    EXPECT_FALSE(Visible("_root.AirConditioner.Lightning"));
    session_->airConditioner->Repair();  // working: nothing
    EXPECT_EQ(Sounds("SOUND_H_REQUEST_DONE"), 1);

    // The next breakdown plays its sound again.
    session_->Run(2, 0.03f);
    // Two frames of 0.03 s pass the 0.01 s working time drawn at the repair.
    EXPECT_FALSE(session_->airConditioner->IsWorking());
    EXPECT_EQ(Sounds("SOUND_H_AIR_COND_BROKEN"), 2);
}

// The nurse learns the type (2, Hot) through PassAirConditionerType. After the breakdown step, the
// paramedic's speed falls from 80 to 40 and the nurse's speed is 50. The repair is checked after
// passing IsWorking to OnAirConditionerChanged, which brings the paramedic back to 80.
TEST_F(AirConditionerTest, StaffHearOfEveryChange) {
    SetSetting("min_working_time", "0.01");
    SetSetting("max_working_time", "0.01");
    const auto nurse = TCuravelNurse::Create(session_, StaffTest::Named("Nurse"));
    const auto paramedic = TCuravelParamedic::Create(session_, StaffTest::Named("Paramedic"));
    ASSERT_TRUE(nurse && paramedic);
    session_->nurse = nurse;
    session_->paramedics.push_back(paramedic);
    session_->airConditioner = Create();
    session_->PassAirConditionerType();
    EXPECT_EQ(nurse->GetAirConditionerType(), 2);
    EXPECT_FLOAT_EQ(paramedic->GetSpeed(), 80.0f);

    session_->Step(0.03f);
    EXPECT_FALSE(nurse->IsAirConditionerWorking());
    EXPECT_FLOAT_EQ(nurse->GetSpeed(), 50.0f);
    EXPECT_FLOAT_EQ(paramedic->GetSpeed(), 40.0f);

    session_->airConditioner->Repair();
    session_->OnAirConditionerChanged(session_->airConditioner->IsWorking());
    EXPECT_TRUE(nurse->IsAirConditionerWorking());
    EXPECT_FLOAT_EQ(paramedic->GetSpeed(), 80.0f);
    session_->nurse.reset();
    session_->paramedics.clear();
}

// Each case breaks a fresh conditioner with a 100 s update, sets the fan speed and repairs it.
// Speeds of 10 and 0 are raised to 58.5, while 80 and -70 are left as they are; in every case the
// rate becomes -0.431.
TEST_F(AirConditionerTest, FanRestartsAfterARepair) {
    const struct {
        float before;  // the fan's speed at the repair
        float after;
    } cases[] = {{10.0f, 58.5f}, {80.0f, 80.0f}, {-70.0f, -70.0f}, {0.0f, 58.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const auto conditioner = Create();
        ASSERT_TRUE(conditioner);
        conditioner->Update(100.0f);
        Fan()->SetSpeed(c.before);
        conditioner->Repair();
        EXPECT_FLOAT_EQ(Fan()->GetSpeed(), c.after);
        EXPECT_FLOAT_EQ(Fan()->GetRate(), -0.431f);
        // The spin-up stops at the base speed.
        Fan()->SetSpeed(200.0f);
        // A speed of 200 is brought down to 90 within one 0.01 s update, and the rate drops to 0.
        conditioner->Update(0.01f);
        EXPECT_FLOAT_EQ(Fan()->GetSpeed(), 90.0f);
        EXPECT_FLOAT_EQ(Fan()->GetRate(), 0.0f);
        // Resets the fan to 90 so the next case starts from the same speed.
        Fan()->SetSpeed(90.0f);
    }
}

// Each lambda removes one piece the conditioner needs: a clip, the fan's rotator or blade content,
// the click control, or the setting record. The level is rebuilt before every spoil, and Create
// succeeds on the intact level but returns null once the piece is gone.
TEST_F(AirConditionerTest, EachMissingPieceLeavesNone) {
    const std::function<void()> spoil[] = {
        [this] { scene->GetRootClip()->RemoveChildByName("AirConditioner"); },
        [this] { scene->GetRootClip()->RemoveChildByName("HeatOverlay"); },
        [this] { scene->FindClip("_root.AirConditioner")->RemoveChildByName("Animation"); },
        [this] { scene->FindClip("_root.AirConditioner")->RemoveChildByName("Lightning"); },
        [this] { scene->FindClip("_root.AirConditioner.Animation")->SetTransModifier(nullptr); },
        [this] { scene->FindClip("_root.AirConditioner.Animation.Blades")->SetContent(nullptr); },
        [this] { session_->screen->RemoveControlByName("AirConditionerDef"); },
        [this] { scene->GetVariables().erase("AirConditionerDef"); },
    };
    ASSERT_TRUE(Create());
    int index = 0;
    for (const auto& damage : spoil) {
        SCOPED_TRACE(index++);
        Rebuild(0);
        ASSERT_TRUE(Create());
        damage();
        EXPECT_FALSE(Create());
    }
}

}  // namespace
