// A door scene file played for two seconds: a door that moves, turns and
// fades, a creak started on its key, a named frame that stops the door and
// calls back, and a lamp whose named frame loops it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneTestFiles.h"
#include "SoundContentFixture.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TSoundXAudio.h"
#include "scene/TTimeAnimation.h"

namespace Engine {
namespace {

std::string DoorScene(const std::string& creak) {
    return "<scene><root>"
           "<Animation name='DoorAnim' transx='100' transy='50'>"
           "  <clip name='PIVOT_Door'><clip name='Door'/></clip>"
           "  <clip name='PIVOT_Creak'><SoundXAudio name='Creak' path='" +
           creak +
           "'/></clip>"
           "  <Timelines>"
           "    <Timeline Id='Door'>"
           "      <KeyFrame><Time value='0'/><Position x='0' y='0'/><Pivot x='10' y='20'/>"
           "        <Rotation value='0'/><Opacity value='1'/></KeyFrame>"
           "      <KeyFrame><Time value='30'/><Position x='290' y='0'/><Pivot x='10' y='20'/>"
           "        <Rotation value='1.45'/><Opacity value='1'/></KeyFrame>"
           "      <KeyFrame><Time value='60'/><Position x='290' y='58'/>"
           "        <Rotation value='1.45'/><Opacity value='0'/></KeyFrame>"
           "    </Timeline>"
           "    <Timeline Id='Creak'>"
           "      <KeyFrame><Time value='0'/></KeyFrame>"
           "      <KeyFrame><Time value='30'/><State value='2'/></KeyFrame>"
           "      <KeyFrame><Time value='60'/><Volume value='1'/></KeyFrame>"
           "    </Timeline>"
           "    <NamedFrames><NamedFrame Name='open' Time='60' Command='stop'/></NamedFrames>"
           "  </Timelines>"
           "</Animation>"
           "<Animation name='Light'>"
           "  <clip name='PIVOT_Lamp'><clip name='Lamp'/></clip>"
           "  <Timelines>"
           "    <Timeline Id='Lamp'>"
           "      <KeyFrame><Time value='0'/><Opacity value='1'/></KeyFrame>"
           "      <KeyFrame><Time value='20'/><Opacity value='0'/></KeyFrame>"
           "    </Timeline>"
           "    <NamedFrames>"
           "      <NamedFrame Name='on' Time='0'/>"
           "      <NamedFrame Name='again' Time='20' Command='goto' CommandParams='on'/>"
           "    </NamedFrames>"
           "  </Timelines>"
           "</Animation>"
           "</root></scene>";
}

class TimelineSceneTest : public Testing::SoundContentFixture {
protected:
    void TearDown() override {
        scene.reset();
        SoundContentFixture::TearDown();
    }
    Vector2 At(const std::string& path) { return scene->FindClip(path)->GetPositionV(); }

    SceneTest::SceneFiles files;
    std::shared_ptr<Scene> scene;
};

TEST_F(TimelineSceneTest, ADoorOpensCreaksAndStopsWhileALampLoops) {
    const std::string creak = Wav44("creak", std::vector<int16_t>(100, 8000));
    bool loaded = false;
    scene = SceneTest::LoadScene(files.Add("door.xml", DoorScene(creak)), &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    const auto door = GetClipContentAs<TTimeAnimation>(scene->FindClip("_root.DoorAnim"));
    const auto lamp = GetClipContentAs<TTimeAnimation>(scene->FindClip("_root.Light"));
    const auto sound =
        GetClipContentAs<TSoundXAudio>(scene->FindClip("_root.DoorAnim.PIVOT_Creak.Creak"));
    ASSERT_TRUE(door && lamp && sound);

    std::vector<int> opened;
    std::vector<int> looped;
    int update = 0;
    ASSERT_TRUE(door->AddNamedFrameHandler("open", [&] { opened.push_back(update); }));
    ASSERT_TRUE(lamp->AddNamedFrameHandler("again", [&] { looped.push_back(update); }));

    std::vector<int16_t> levels;
    for (update = 1; update <= 120; ++update) {
        scene->Update(1.0f / 60.0f);
        // The first sample of the next 60 frames: a creak of 100 frames
        // sounds in two updates only.
        levels.push_back(Level(60));
        const Vector2 pivot = At("_root.DoorAnim.PIVOT_Door");
        const Vector2 target = At("_root.DoorAnim.PIVOT_Door.Door");
        const int alpha = scene->FindClip("_root.DoorAnim.PIVOT_Door")->GetDrawColor().a;
        const float rotation = scene->FindClip("_root.DoorAnim.PIVOT_Door")->GetRotation();
        SCOPED_TRACE(update);
        switch (update) {
            case 1:  // frame 0
                EXPECT_EQ(pivot.x, 10);
                EXPECT_EQ(pivot.y, 20);
                EXPECT_EQ(target.x, -10);
                EXPECT_EQ(target.y, -20);
                EXPECT_EQ(alpha, 255);
                break;
            case 16:  // frame 15: t = 15/29 towards the key at 30
                EXPECT_FLOAT_EQ(pivot.x, 10 + 290 * 15 / 29.0f);
                EXPECT_FLOAT_EQ(rotation, 1.45f * 15 / 29.0f);
                break;
            case 30:  // frame 29: the key's values, one frame early
                EXPECT_FLOAT_EQ(pivot.x, 300);
                EXPECT_FLOAT_EQ(rotation, 1.45f);
                break;
            case 46:  // frame 45: down and fading; no pivot on the key at 60
                EXPECT_FLOAT_EQ(pivot.y, 20 + 58 * 15 / 29.0f);
                EXPECT_EQ(target.x, -10);
                EXPECT_EQ(alpha, 123);  // (1 - 15/29) x 255
                break;
            case 61:  // frame 60: the last key, then "open" stops the door
                EXPECT_FLOAT_EQ(pivot.x, 300);
                EXPECT_FLOAT_EQ(pivot.y, 78);
                EXPECT_EQ(alpha, 0);
                EXPECT_FALSE(door->IsPlaying());
                break;
            default:
                break;
        }
    }
    // The creak started on frame 30 (the 31st update), and only then.
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(levels[static_cast<size_t>(i)] != 0, i == 30 || i == 31) << "update " << i + 1;
    EXPECT_FLOAT_EQ(sound->GetInstance()->GetFadeVolume(), 1.0f);

    EXPECT_EQ(opened, std::vector<int>{61});
    EXPECT_EQ(door->GetCurrentFrame(), 61);
    // The lamp goes back to frame 0 whenever it reaches frame 20.
    EXPECT_EQ(looped, (std::vector<int>{21, 41, 61, 81, 101}));
    EXPECT_EQ(lamp->GetCurrentFrame(), 20);
    EXPECT_TRUE(lamp->IsPlaying());
}

}  // namespace
}  // namespace Engine
