// The arrival vehicles on the game harness, over a level with an
// ambulance, a helicopter pad and a teleporter. Frames run as the session
// runs them: its timed commands first, then the vehicles.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/support/HarnessTest.h"
#include "game/world/TCuravelAmbulance.h"
#include "game/world/TCuravelAmbulanceCar.h"
#include "game/world/TCuravelHelicopter.h"
#include "game/world/TDoorBase.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"

namespace {

// Every frame advances both the session and the vehicles by this step, so the timings below are
// checked to within two frames.
constexpr float kFrame = 0.01f;

// The fixture holds one harness session and a clock, `now`, in seconds. Only Frame advances the
// clock, and Rebuild resets it to zero.
class Vehicles : public GameTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        Rebuild();
    }
    // A fresh session over the level.
    void Rebuild() {
        // Build makes a new session, so any clip or vehicle taken from the previous scene belongs
        // to a session that is no longer stepped.
        game = Build("VehicleLevel.xml");
        scene = game->screen->GetScene();
        now = 0.0f;
    }
    // The session steps its timed commands before the callback updates the vehicles. A change made
    // by a command therefore shows in the same frame.
    void Frame(const std::function<void(float)>& update) {
        game->Step(kFrame);
        update(kFrame);
        // The clock moves only after the frame. A time read after Frame is the end of that frame:
        // the first frame ends at 0.01.
        now += kFrame;
    }
    std::shared_ptr<GameTest::FakeCuravel> game;
    std::shared_ptr<Engine::Scene> scene;
    float now = 0.0f;
};

TEST_F(Vehicles, AmbulanceArrivesReleasesAndLeaves) {
    const auto ambulance = TCuravelAmbulance::Create(scene->FindClip("_root.Ambulance"), game);
    // GetCarState exists only on the derived car type. The assert stops the test if GetCar returns
    // something else.
    const auto car = std::dynamic_pointer_cast<TCuravelAmbulanceCar>(ambulance->GetCar());
    ASSERT_TRUE(car);
    // State 1 is also the state the car returns to once it has gone, which is how goneAt is found.
    EXPECT_EQ(car->GetCarState(), 1);
    int released = 0;
    float releasedAt = -1.0f, arrivedAt = -1.0f, leftAt = -1.0f, goneAt = -1.0f;
    // The callback checks that the car is in state 0, standing, at the moment the patient is
    // released.
    ambulance->Arrive([&] {
        ++released;
        releasedAt = now;
        EXPECT_EQ(car->GetCarState(), 0);
    });
    // The sound is played by Arrive itself, before any frame has run.
    EXPECT_EQ(game->screen->sounds, std::vector<std::string>{"SOUND_H_NEW_PATIENT"});
    // Four seconds cover the whole trip: 1.0 s in, 0.25 s, 0.75 s and 1.0 s out, which ends at 3.0
    // s.
    while (now < 4.0f) {
        // Each transition is found by comparing the car state before and after one frame.
        const int before = car->GetCarState();
        Frame([&](float dt) { ambulance->Update(dt); });
        const int after = car->GetCarState();
        if (before != 0 && after == 0) arrivedAt = now;
        if (before != 3 && after == 3) leftAt = now;
        if (before == 3 && after == 1) goneAt = now;
    }
    // 300 at 300 per second in; the patient 0.25 s later; away 0.75 s after.
    EXPECT_NEAR(arrivedAt, 1.0f, 2 * kFrame);
    EXPECT_EQ(released, 1);
    EXPECT_NEAR(releasedAt, arrivedAt + 0.25f, 2 * kFrame);
    EXPECT_NEAR(leftAt, releasedAt + 0.75f, 2 * kFrame);
    // Driving out takes another second, after which the car is back in state 1.
    EXPECT_NEAR(goneAt, leftAt + 1.0f, 2 * kFrame);
    // Waiting out of sight at "Close".
    EXPECT_FLOAT_EQ(scene->FindClip("_root.Ambulance.Image")->GetPositionV().x, -200.0f);
}

// The same arrival runs twice. The second time the teleporter clip is removed before the
// helicopter is created, which changes the sound and removes the particles.
TEST_F(Vehicles, HelicopterWithAndWithoutTeleporter) {
    for (const bool teleport : {true, false}) {
        // Rebuild gives the second run a fresh session, so the removed clip and the first run's
        // sounds and particles do not carry over.
        Rebuild();
        if (!teleport) {
            const auto clip = scene->FindClip("_root.Teleport");
            // The clip is detached before Create, so the helicopter never finds a teleporter.
            clip->GetParent()->RemoveChild(clip);
        }
        const auto helicopter = TCuravelHelicopter::Create(scene->FindClip("_root.Helicopter"), game);
        // The door is taken before Arrive so the release callback can check that the door is open
        // at that moment.
        const auto door = helicopter->GetDoor();
        int released = 0;
        helicopter->Arrive([&] {
            ++released;
            EXPECT_TRUE(door->IsOpen());
        });
        EXPECT_EQ(game->screen->sounds,
                  std::vector<std::string>{teleport ? "SOUND_H_TELEPORT" : "SOUND_H_CHOPPER"});
        float particlesAt = -1.0f, openAt = -1.0f;
        while (now < 2.0f) {
            const bool wasOpen = door->IsOpen();
            Frame([&](float dt) { helicopter->Update(dt); });
            // openAt is the end of the first frame in which the door reports open.
            if (!wasOpen && door->IsOpen()) openAt = now;
            if (particlesAt < 0.0f && !game->screen->firedParticles.empty()) particlesAt = now;
        }
        EXPECT_EQ(released, 1);
        // The door opens at 0.5 s and is closed again before the loop ends at 2 s.
        EXPECT_NEAR(openAt, 0.5f, 2 * kFrame);
        EXPECT_TRUE(door->IsClosed());
        if (teleport) {
            EXPECT_EQ(game->screen->firedParticles, std::vector<std::string>{"_root.Teleport"});
            // Both times are read from the same `now`, so exact equality means the particles fire
            // in the frame the door opens.
            EXPECT_FLOAT_EQ(particlesAt, openAt);
        } else {
            EXPECT_TRUE(game->screen->firedParticles.empty());
        }
    }
}

// Two arrivals are requested before any frame runs. Each release callback runs once, and no
// commands are left on the car afterwards.
TEST_F(Vehicles, OverlappingArrivalsEachReleaseOnce) {
    const auto ambulance = TCuravelAmbulance::Create(scene->FindClip("_root.Ambulance"), game);
    int released = 0;
    ambulance->Arrive([&] { ++released; });
    ambulance->Arrive([&] { ++released; });
    while (now < 10.0f) Frame([&](float dt) { ambulance->Update(dt); });
    EXPECT_EQ(released, 2);
    EXPECT_EQ(ambulance->GetCar()->GetQueuedCommandCount(), 0u);
}

TEST_F(Vehicles, DestroyedWhileItsStepsArePending) {
    // The pad opens at 0.5 s and the car arrives at 1.0 s; each releases
    // 0.25 s later and leaves 0.75 s after that. Gone with its open command,
    // its release or its departure pending, a vehicle's steps do nothing.
    const struct {
        float lifetime;
        int released;
    } cases[] = {{0.5f, 0}, {1.1f, 1}, {1.5f, 2}};
    for (const auto& c : cases) {
        const float lifetime = c.lifetime;
        // Each lifetime starts from a fresh session, so commands queued in an earlier case cannot
        // fire here.
        Rebuild();
        auto ambulance = TCuravelAmbulance::Create(scene->FindClip("_root.Ambulance"), game);
        auto helicopter = TCuravelHelicopter::Create(scene->FindClip("_root.Helicopter"), game);
        int released = 0;
        ambulance->Arrive([&] { ++released; });
        helicopter->Arrive([&] { ++released; });
        while (now < lifetime) Frame([&](float dt) {
            ambulance->Update(dt);
            helicopter->Update(dt);
        });
        // After the vehicles are reset, frames only step the session's timed commands. The count
        // must stay at this value.
        const int before = released;
        ambulance.reset();
        helicopter.reset();
        while (now < 5.0f) Frame([](float) {});
        EXPECT_EQ(released, before) << lifetime;
        EXPECT_EQ(released, c.released) << lifetime;
    }
}

// The ambulance is built over the helicopter's clip and the helicopter over no clip. Both still
// accept Arrive and Update for three seconds, and neither releases anyone.
TEST_F(Vehicles, VehicleWithoutItsPartsNeverReleases) {
    const auto ambulance = TCuravelAmbulance::Create(scene->FindClip("_root.Helicopter"), game);
    const auto helicopter = TCuravelHelicopter::Create(nullptr, game);
    int released = 0;
    ambulance->Arrive([&] { ++released; });
    helicopter->Arrive([&] { ++released; });
    while (now < 3.0f) Frame([&](float dt) {
        ambulance->Update(dt);
        helicopter->Update(dt);
    });
    EXPECT_EQ(released, 0);
}

}  // namespace
