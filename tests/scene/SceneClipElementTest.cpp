// Clip elements: the common attributes applied to new clips, platform and
// group masks, and the three modifier elements.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SceneTestFiles.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TClipVar.h"
#include "scene/TRotator.h"
#include "scene/TScaler.h"
#include "scene/TWaver.h"

using Engine::Clip;
using SceneTest::LoadScene;

namespace {

// Each load replaces mScene, so a test reads the results of one LoadRoot before calling it again.
class SceneClips : public ::testing::Test {
protected:
    // Loads a root holding `elements` and returns the root.
    std::shared_ptr<Clip> LoadRoot(const std::string& elements) {
        // loaded starts false, so the check passes only if LoadScene reports success.
        bool loaded = false;
        mScene = LoadScene(mFiles.AddScene("c.xml", "<root>" + elements + "</root>"), &loaded);
        EXPECT_TRUE(loaded) << elements << ": " << mScene->GetLastError();
        return mScene->GetRootClip();
    }
    // The one clip element `element` builds, named "c".
    std::shared_ptr<Clip> LoadClip(const std::string& attributes) {
        LoadRoot("<clip name='c' " + attributes + "/>");
        return mScene->FindClip("_root.c");
    }

    SceneTest::SceneFiles mFiles;
    std::shared_ptr<Engine::Scene> mScene;
};

}  // namespace

TEST_F(SceneClips, PlacementAttributes) {
    const struct {
        const char* attributes;
        float scaleX, scaleY, rotation, x, y;
    } cases[] = {
        {"scale='2' scaleY='3'", 2, 3, 0, 0, 0},
        {"ScaleX='2' scalex='4'", 4, 1, 0, 0, 0},
        {"scale='0.5' bFlipH='true'", -0.5f, 0.5f, 0, 0, 0},
        {"bFlipV='1' scaleY='2'", 1, -2, 0, 0, 0},
        {"rotate='90'", 1, 1, 1.5707964f, 0, 0},
        {"rotate='-90'", 1, 1, 4.712389f, 0, 0},
        {"transx='-10' ScreenAlign='right'", 1, 1, 0, 1014, 0},
        {"ScreenVAlign='center' transy='0'", 1, 1, 0, 0, 384},
        {"ScreenAlign='Center' transx='3'", 1, 1, 0, 3, 0},
        {"ScreenVAlign='bottom' transy='-8' transx=''", 1, 1, 0, 0, 760},
    };
    // A flip negates the matching scale: scale 0.5 with bFlipH gives x -0.5. Rotation is given in
    // degrees and stored in radians within one turn, so -90 becomes 2π - π/2 = 4.712389. The
    // screen offset adds to transx and transy: right gives 1024 - 10 = 1014 and bottom gives 768 -
    // 8 = 760, while "Center" matches nothing and leaves only transx 3.
    for (const auto& c : cases) {
        const auto clip = LoadClip(c.attributes);
        ASSERT_TRUE(clip) << c.attributes;
        EXPECT_FLOAT_EQ(clip->GetScale().x, c.scaleX) << c.attributes;
        EXPECT_FLOAT_EQ(clip->GetScale().y, c.scaleY) << c.attributes;
        EXPECT_NEAR(clip->GetRotation(), c.rotation, 1e-5f) << c.attributes;
        EXPECT_FLOAT_EQ(clip->GetPosition().x, c.x) << c.attributes;
        EXPECT_FLOAT_EQ(clip->GetPosition().y, c.y) << c.attributes;
    }
}

TEST_F(SceneClips, PlatformMasksDecideWhatIsBuilt) {
    const struct {
        const char* platform;
        bool built;
    } cases[] = {
        {"PC, MAC", true}, {"ipad", false},  {"all,!pc", false}, {"!ipad", false},
        {"", true},        {"  ", false},    {"console", false}, {"all, !mac", true},
    };
    // A clip that does not match the running platform is skipped together with everything inside
    // it, its graph included, but the sibling after it is still built. The empty value falls back
    // to the default mask and is built.
    for (const auto& c : cases) {
        const auto root = LoadRoot(std::string("<clip name='c' platform='") + c.platform +
                                   "'><clip name='child'/><graph><node name='n'/></graph>"
                                   "</clip><clip name='after'/>");
        EXPECT_EQ(static_cast<bool>(mScene->FindClip("_root.c.child")), c.built) << c.platform;
        EXPECT_TRUE(mScene->FindClip("_root.after")) << c.platform;
        EXPECT_EQ(mScene->GetGraphs().size(), c.built ? 1u : 0u) << c.platform;
    }
    // The modifier elements and imports obey it too.
    const auto root = LoadRoot("<waver name='w' platform='mac'><clip name='x'/></waver>"
                               "<rotator name='r' platform='ipad'/><scaler name='s' platform='pc'/>");
    // Only the scaler matches the running platform, so the skipped waver takes its child "x" with
    // it and the root keeps one child.
    EXPECT_EQ(root->GetChildCount(), 1);
    EXPECT_TRUE(mScene->FindClip("_root.s"));
}

TEST_F(SceneClips, ColoursGroupsVisibilityAndNames) {
    const auto root = LoadRoot(
        "<clip name='red' color='0x80FF0000'><clip name='inner'/></clip>"
        "<clip name='word' color='white'/>"
        "<clip name='g' group='100000'/><clip name='never' group='2'/>"
        "<clip name='hidden' visible='false'><clip name='kid'/></clip>"
        "<clip name='dup' transx='1'/><clip name='dup' transx='2'/>"
        "<clip/><clip/>");
    // 0x80FF0000 splits into alpha 0x80 = 128 and red 0xFF = 255, with zero green and blue.
    const Engine::Color red = mScene->FindClip("_root.red")->GetDrawColor();
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(red.b, 0);
    EXPECT_EQ(red.a, 128);
    // The colour reaches the children built before it was set.
    EXPECT_EQ(mScene->FindClip("_root.red.inner")->GetDrawColor().a, 128);
    const Engine::Color word = mScene->FindClip("_root.word")->GetDrawColor();
    EXPECT_EQ(word.a, 0);  // a word reads as the number 0
    // "100000" read as binary is 32; "2" holds no binary digit, so that clip gets mask 0.
    EXPECT_EQ(mScene->FindClip("_root.g")->GetGroupMask(), 32u);
    EXPECT_EQ(mScene->FindClip("_root.never")->GetGroupMask(), 0u);
    EXPECT_FALSE(mScene->FindClip("_root.hidden")->IsVisible());
    // An invisible clip still builds its children.
    EXPECT_TRUE(mScene->FindClip("_root.hidden.kid"));
    // A second clip whose name is already taken is not added, so the first "dup", with transx 1,
    // is the one found.
    EXPECT_FLOAT_EQ(mScene->FindClip("_root.dup")->GetPosition().x, 1.0f);
    EXPECT_EQ(root->GetChildCount(), 8);  // the second "dup" is not added; unnamed ones are
}

TEST_F(SceneClips, ModifierElements) {
    const auto root = LoadRoot(
        "<waver name='w' fWaveSpeedX='1' fWaveScaleX='5' fXDampingScaleFact='2' "
        "fYDampingScaleFact='-0.5' fRotDampingScaleFact='0.25' bEnabled='false' transx='4'>"
        "<clip name='inside'/></waver>"
        "<rotator name='r' fRotationSpeed='90' fRotationDampingFact='-5000' visible='0'/>"
        "<scaler name='s' fScaleX='' fXDampingScaleFact='3' fYDampingScaleFact='0.5'/>"
        "<scaler name='s2' color='0x40FFFFFF'><clip name='k'/></scaler>");
    // Each damping factor is clamped into the range 0 to 1: 2 becomes 1 and -0.5 becomes 0, while
    // 0.25 is kept. The wave scale becomes the x amplitude, and bEnabled false turns the waver
    // off.
    const auto waver = std::dynamic_pointer_cast<Engine::TWaver>(
        mScene->FindClip("_root.w")->GetTransModifier());
    ASSERT_TRUE(waver);
    EXPECT_FLOAT_EQ(waver->GetXAmplitude(), 5.0f);
    EXPECT_FLOAT_EQ(waver->GetXDamping(), 1.0f);
    EXPECT_FLOAT_EQ(waver->GetYDamping(), 0.0f);
    EXPECT_FLOAT_EQ(waver->GetRotDamping(), 0.25f);
    EXPECT_FALSE(waver->IsEnabled());
    EXPECT_TRUE(mScene->FindClip("_root.w.inside"));
    // The common attributes still apply to a modifier element's own clip, and its children are
    // built inside it.
    EXPECT_FLOAT_EQ(mScene->FindClip("_root.w")->GetPosition().x, 4.0f);

    const auto rotatorClip = mScene->FindClip("_root.r");
    const auto rotator = std::dynamic_pointer_cast<Engine::TRotator>(rotatorClip->GetTransModifier());
    ASSERT_TRUE(rotator);
    EXPECT_FLOAT_EQ(rotator->GetSpeed(), 90.0f);
    // A damping factor of -5000 is clamped to -1000. Without bEnabled the rotator stays enabled,
    // and visible '0' hides its clip.
    EXPECT_FLOAT_EQ(rotator->GetRate(), -1000.0f);
    EXPECT_TRUE(rotator->IsEnabled());
    EXPECT_FALSE(rotatorClip->IsVisible());

    const auto scaler = std::dynamic_pointer_cast<Engine::TScaler>(
        mScene->FindClip("_root.s")->GetTransModifier());
    ASSERT_TRUE(scaler);
    // An empty fScaleX leaves the amplitude at 1; the damping factors 3 and 0.5 become 1 and 0.5
    // after the same clamp into 0 to 1.
    EXPECT_FLOAT_EQ(scaler->GetXAmplitude(), 1.0f);
    EXPECT_FLOAT_EQ(scaler->GetXDamping(), 1.0f);
    EXPECT_FLOAT_EQ(scaler->GetYDamping(), 0.5f);
    // The colour 0x40FFFFFF gives alpha 0x40 = 64, which reaches the child built inside the
    // scaler.
    EXPECT_EQ(mScene->FindClip("_root.s2.k")->GetDrawColor().a, 64);
    // The root holds w, r, s and s2; the children "inside" and "k" sit inside their modifiers.
    EXPECT_EQ(root->GetChildCount(), 4);
}

TEST(SceneClipVar, ValuesByKind) {
    const struct {
        Engine::TClipVar value;
        const char* text;
        int integer;
        float real;
    } cases[] = {
        {Engine::TClipVar(2.75f), "2.750000", 2, 2.75f},
        {Engine::TClipVar(-2.75f), "-2.750000", -2, -2.75f},
        {Engine::TClipVar(3.4e38f), "339999995214436424907732413799364296704.000000", 2147483647,
         3.4e38f},
        {Engine::TClipVar(-3.4e38f), "-339999995214436424907732413799364296704.000000",
         -2147483647 - 1, -3.4e38f},
        {Engine::TClipVar(7), "7", 7, 7.0f},
        {Engine::TClipVar(true), "true", 1, 1.0f},
        {Engine::TClipVar(false), "false", 0, 0.0f},
        {Engine::TClipVar(std::string("12")), "12", 0, 0.0f},
    };
    // Floats print with six decimals. GetInt truncates toward zero (2.75 gives 2, -2.75 gives -2)
    // and saturates at the int range for ±3.4e38. Booleans read as 1 and 0, and the string "12"
    // reads as 0 for both numbers.
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.GetText(), c.text);
        EXPECT_EQ(c.value.GetInt(), c.integer) << c.text;
        EXPECT_FLOAT_EQ(c.value.GetFloat(), c.real) << c.text;
        // Clone must return an object that is still a TClipVar and has the same text.
        const auto copy = c.value.Clone();
        const auto* typed = dynamic_cast<const Engine::TClipVar*>(copy.get());
        ASSERT_TRUE(typed);
        EXPECT_EQ(typed->GetText(), c.text);
    }
    // NaN has no integer value, so GetInt returns 0 while GetFloat keeps the NaN.
    const Engine::TClipVar nan(std::nanf(""));
    EXPECT_EQ(nan.GetInt(), 0);
    EXPECT_TRUE(std::isnan(nan.GetFloat()));
}
