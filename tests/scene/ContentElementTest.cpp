// The content elements of scene files: what each applies to its clip and
// its content, and how missing resources and bad nesting are handled.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ContentSceneFixture.h"
#include "resources/particles/ParticleSystem.h"
#include "scene/GetNamedClipContent.h"
#include "scene/TClipVar.h"
#include "scene/TFrameRenderable.h"
#include "scene/TImageExRenderable.h"
#include "scene/TParticleControler.h"
#include "scene/TRectRenderable.h"
#include "scene/TRenderableString.h"
#include "scene/TSoundXAudio.h"

namespace SceneContentTest {
namespace {

using Engine::Clip;
using Engine::Color;
using Engine::GetClipContentAs;
using ClipPtr = std::shared_ptr<Clip>;

// Every common attribute away from its default.
const std::string kCommon =
    " name='c' group='10' transx='5' transy='7' scale='2' visible='false' bDrawCenter='true'"
    " drawAbsolute='true' absoluteSize='true' color='0x80FF0000'";
// Packed ARGB of the colour in kCommon. kWhite is what a clip or content shows when that colour is
// not applied to it.
constexpr uint32_t kGiven = 0x80FF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// One row per element of the summary: whether the group mask, the
// placement, the visibility, draw-absolute and absolute-size flags and the
// colour reach the clip, and whether children are built.
struct SummaryCase {
    const char* name;
    std::string element;
    // group: the clip's mask is 2 instead of all bits set. placed: transx 5, transy 7 and scale 2
    // reach the clip instead of 0, 0 and 1.
    bool group, placed;
    bool hiddenClip;  // the clip ends up hidden
    bool drawAbsolute;
    // Packed draw colour of the clip itself. It is kGiven only where the element puts the colour
    // on the clip rather than on its content.
    uint32_t clipColor;
    // Whether the nested clip 'k' is built under the element's clip.
    bool child;
};

class ContentSummaryTest : public ContentSceneFixture,
                           public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(ContentSummaryTest, AppliesWhatTheElementTakes) {
    const SummaryCase& c = GetParam();
    // Each case passes exactly one element, so the root must end up with one child.
    ClipPtr root = LoadRoot(c.element);
    ASSERT_EQ(root->GetChildCount(), 1);
    ClipPtr clip = root->GetChildAt(0);
    EXPECT_EQ(clip->GetName(), "c");
    EXPECT_NE(clip->GetContent(), nullptr);
    // Where the group is not applied, the mask stays 0xFFFFFFFF, all 32 bits.
    EXPECT_EQ(clip->GetGroupMask(), c.group ? 2u : 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(clip->GetPosition().x, c.placed ? 5.0f : 0.0f);
    EXPECT_FLOAT_EQ(clip->GetPosition().y, c.placed ? 7.0f : 0.0f);
    EXPECT_FLOAT_EQ(clip->GetScale().x, c.placed ? 2.0f : 1.0f);
    EXPECT_EQ(clip->IsVisible(), !c.hiddenClip);
    EXPECT_EQ(clip->IsDrawAbsolute(), c.drawAbsolute);
    // absoluteSize='true' reaches the clip for none of the elements in the table.
    EXPECT_FALSE(clip->IsAbsoluteSize());
    EXPECT_EQ(clip->GetDrawColor().ToPackedArgb(), c.clipColor);
    EXPECT_EQ(clip->FindChild("k") != nullptr, c.child);
}

// Reading the rows: only FilledRect and Frame ignore the group, and the value elements skip the
// placement. Image, ImageEx, FilledRect and Frame keep their clip visible, since images and
// rectangles take visible on their content. Only SoundXAudio puts draw-absolute and the colour on
// its clip, and only the image elements build children.
INSTANTIATE_TEST_SUITE_P(
    Elements, ContentSummaryTest,
    ::testing::Values(
        SummaryCase{"Text", "<text" + kCommon + " sFont='FONT_TEST' sText='HELLO'/>", true, true,
                    true, false, kWhite, false},
        SummaryCase{"Image", "<Image" + kCommon + " Path='IMAGE_STRIP'><clip name='k'/></Image>",
                    true, true, false, false, kWhite, true},
        SummaryCase{"ImageEx",
                    "<ImageEx" + kCommon + " Path='IMAGE_STRIP'><clip name='k'/></ImageEx>", true,
                    true, false, false, kWhite, true},
        SummaryCase{"FilledRect", "<FilledRect" + kCommon + " width='30' height='20'/>", false,
                    true, false, false, kWhite, false},
        SummaryCase{"Frame", "<Frame" + kCommon + " borderIm='IMAGE_BORDER'/>", false, true, false,
                    false, kWhite, false},
        SummaryCase{"Int", "<int" + kCommon + " value='3'/>", true, false, true, false, kWhite,
                    false},
        SummaryCase{"Float", "<float" + kCommon + " value='3.5'/>", true, false, true, false,
                    kWhite, false},
        SummaryCase{"Bool", "<bool" + kCommon + " value='true'/>", true, false, true, false, kWhite,
                    false},
        SummaryCase{"String", "<string" + kCommon + " value='x'/>", true, false, true, false,
                    kWhite, false},
        SummaryCase{"Particle", "<particle" + kCommon + " Path='PARTICLE_FX'/>", true, true, true,
                    false, kWhite, false},
        SummaryCase{"SoundXAudio", "<SoundXAudio" + kCommon + " path='sfx/none'/>", true, true,
                    true, true, kGiven, false}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

class ContentElementTest : public ContentSceneFixture {};

TEST_F(ContentElementTest, ColourAndVisibilityReachTheContent) {
    ClipPtr root = LoadRoot(
        "<text name='t' sFont='FONT_TEST' color='0x80FF0000'/>"
        "<Image name='i' Path='IMAGE_STRIP' color='0x80FF0000' visible='0'/>"
        "<Image name='plain' Path='IMAGE_STRIP'/>"
        "<FilledRect name='r' color='0x80FF0000' visible='false'/>"
        "<particle name='p' Path='PARTICLE_FX' color='0x80FF0000'/>");
    auto text = GetClipContentAs<Engine::TRenderableString>(root->FindChild("t"));
    ASSERT_TRUE(text);
    // For text, the colour becomes the content's draw colour, not the clip's.
    EXPECT_EQ(text->GetDrawColor().ToPackedArgb(), kGiven);

    auto image = GetClipContentAs<Engine::TImageExRenderable>(root->FindChild("i"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetOwnColor().ToPackedArgb(), kGiven);
    // visible='0' hides the image content itself, as 'false' does for the rectangle below.
    EXPECT_FALSE(image->IsShown());
    auto plain = GetClipContentAs<Engine::TImageExRenderable>(root->FindChild("plain"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetOwnColor().ToPackedArgb(), kWhite);  // white when no colour is given
    // IMAGE_STRIP has two cells, so an image with no attributes starts playing.
    EXPECT_TRUE(plain->IsPlaying());                         // two cells: the strip plays

    auto rect = GetClipContentAs<Engine::TRectRenderable>(root->FindChild("r"));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->GetColor().ToPackedArgb(), kGiven);
    EXPECT_FALSE(rect->IsVisible());
    // With no width or height, the rectangle falls back to 1 by 1.
    EXPECT_FLOAT_EQ(rect->GetWidth(), 1.0f);  // no size given
    EXPECT_FLOAT_EQ(rect->GetHeight(), 1.0f);

    // The content is found by its dotted path from the scene. Asking for a type the clip does not
    // hold gives null, as the last line checks.
    auto particle = Engine::GetNamedClipContent<Engine::TParticleControler>(scene, "_root.p");
    ASSERT_TRUE(particle && particle->GetParticleSystem());
    EXPECT_TRUE(particle->GetMoveParticles());
    // Without a scale attribute, the particle system keeps scale 1.
    EXPECT_FLOAT_EQ(particle->GetParticleSystem()->GetScale(), 1.0f);  // scale 1: its own
    EXPECT_EQ(Engine::GetNamedClipContent<Engine::TImageExRenderable>(scene, "_root.p"), nullptr);
}

// Only "L#" followed by a key loses its prefix. "L#" alone stays as it is, and text without the
// prefix is its own key.
TEST_F(ContentElementTest, TextKeysLoseTheirPrefix) {
    const struct {
        const char* text;
        const char* key;
    } cases[] = {{"L#MENU_TITLE", "MENU_TITLE"}, {"L#", "L#"}, {"PLAIN", "PLAIN"}};
    for (const auto& c : cases) {
        ClipPtr root =
            LoadRoot(std::string("<text name='t' sFont='FONT_TEST' sText='") + c.text + "'/>");
        auto text = GetClipContentAs<Engine::TRenderableString>(root->FindChild("t"));
        ASSERT_TRUE(text) << c.text;
        EXPECT_EQ(text->GetTextKey(), c.key);
    }
}

// The defaults are horizontal 0, vertical 1 and no wrap. 'Left' in that case falls back to 0 while
// 'left' gives -1. valign 'middle' gives the default 1 while 'center' gives 0. A negative wrap
// width is read as 0.
TEST_F(ContentElementTest, TextAlignmentAndLayout) {
    const struct {
        const char* attributes;
        int hAlign, vAlign;
        float wrap;
    } cases[] = {
        {"", 0, 1, 0},
        {"align='left' valign='bottom'", -1, 2, 0},
        {"align='right' valign='center' WordWrap='120'", 1, 0, 120},
        {"align='Left' valign='middle' WordWrap='-4'", 0, 1, 0},
    };
    for (const auto& c : cases) {
        ClipPtr root =
            LoadRoot(std::string("<text name='t' sFont='FONT_TEST' ") + c.attributes + "/>");
        auto text = GetClipContentAs<Engine::TRenderableString>(root->FindChild("t"));
        ASSERT_TRUE(text) << c.attributes;
        EXPECT_EQ(text->GetHAlign(), c.hAlign) << c.attributes;
        EXPECT_EQ(text->GetVAlign(), c.vAlign) << c.attributes;
        EXPECT_FLOAT_EQ(text->GetWrapWidth(), c.wrap) << c.attributes;
    }
}

// The IMAGE_STRIP cells are 100 wide and, by the expected values, 50 high; the start point is
// transx 10, transy 20. Left at scale 2 gives 10 + 100*2/2 = 110. Right gives 10 - 50 = -40. Top
// gives 20 + 50/2 = 45. Bottom at scale 0.5 gives 20 - 50*0.5/2 = 7.5. Middle and center leave an
// axis unmoved.
TEST_F(ContentElementTest, ImageAlignmentMovesByHalfAScaledCell) {
    const struct {
        const char* attributes;
        float x, y;
    } cases[] = {
        {"align='left' scale='2'", 110.0f, 20.0f},  // 100-pixel cells
        {"align='right'", -40.0f, 20.0f},
        {"valign='top' align='middle'", 10.0f, 45.0f},
        {"valign='bottom' scale='0.5'", 10.0f, 7.5f},
    };
    for (const auto& c : cases) {
        ClipPtr root = LoadRoot(std::string("<Image name='i' Path='IMAGE_STRIP' transx='10' "
                                            "transy='20' ") +
                                c.attributes + "/>");
        ClipPtr clip = root->FindChild("i");
        ASSERT_TRUE(clip) << c.attributes;
        EXPECT_FLOAT_EQ(clip->GetPosition().x, c.x) << c.attributes;
        EXPECT_FLOAT_EQ(clip->GetPosition().y, c.y) << c.attributes;
    }
    // A rectangle aligns by its own size: from 0, left moves x by 40/2 = 20 and bottom moves y by
    // -10/2 = -5.
    ClipPtr root = LoadRoot(
        "<FilledRect name='r' width='40' height='10' align='left' "
        "valign='bottom'/>");
    EXPECT_FLOAT_EQ(root->FindChild("r")->GetPosition().x, 20.0f);
    EXPECT_FLOAT_EQ(root->FindChild("r")->GetPosition().y, -5.0f);
}

// The value '0x10' is read as hexadecimal 16 and shows the same as text, int and float. A bool
// 'true' reads as int 1, and a string with no value is empty.
TEST_F(ContentElementTest, ValuesAreHiddenTypedClips) {
    ClipPtr root = LoadRoot(
        "<int name='i' value='0x10'/><float name='f' value='2.5'/>"
        "<bool name='b' value='true'/><string name='s'/>");
    auto number = GetClipContentAs<Engine::TClipVar>(root->FindChild("i"));
    ASSERT_TRUE(number);
    EXPECT_FALSE(root->FindChild("i")->IsVisible());
    EXPECT_EQ(number->GetText(), "16");
    EXPECT_EQ(number->GetInt(), 16);
    EXPECT_FLOAT_EQ(number->GetFloat(), 16.0f);
    EXPECT_FLOAT_EQ(GetClipContentAs<Engine::TClipVar>(root->FindChild("f"))->GetFloat(), 2.5f);
    EXPECT_EQ(GetClipContentAs<Engine::TClipVar>(root->FindChild("b"))->GetInt(), 1);
    EXPECT_EQ(GetClipContentAs<Engine::TClipVar>(root->FindChild("s"))->GetText(), "");
}

// Each of these builds no clip, yet the load still succeeds. This covers a missing or undeclared
// font, an image with no path, an unknown particle, a sound with no path or the path 'null', and
// elements for platform 'ipad', which this scene leaves out.
TEST_F(ContentElementTest, MissingResourcesLeaveNothingAndLoadingGoesOn) {
    const char* const elements[] = {
        "<text name='c' sFont='FONT_NONE'/>",
        "<text name='c'/>",  // FONT_DEFAULT is not declared
        "<Image name='c'><clip name='k1'/><clip name='k2'/></Image>",
        "<particle name='c' Path='PARTICLE_NONE'/>",
        "<SoundXAudio name='c'/>",
        "<SoundXAudio name='c' path='null'/>",
        "<text name='c' platform='ipad' sFont='FONT_TEST'/>",
        "<FilledRect name='c' platform='ipad'/>",
        "<int name='c' platform='ipad'/>",
    };
    for (const char* element : elements) {
        bool loaded = false;
        // The trailing clip 'after' must be the only child, which shows that loading went on past
        // the element that built nothing.
        ClipPtr root = LoadRoot(std::string(element) + "<clip name='after'/>", &loaded);
        EXPECT_TRUE(loaded) << element << ": " << scene->GetLastError();
        ASSERT_EQ(root->GetChildCount(), 1) << element;
        EXPECT_EQ(root->GetChildAt(0)->GetName(), "after") << element;
    }
}

TEST_F(ContentElementTest, ParticlesNeedTheScenesManager) {
    withParticleManager = false;
    // Without the manager, the particle element builds no clip at all.
    ClipPtr root = LoadRoot("<particle name='p' Path='PARTICLE_FX'/>");
    EXPECT_EQ(root->GetChildCount(), 0);
    // Only the fixture holds particleManager, so the failed load kept no reference to it.
    EXPECT_EQ(particleManager.use_count(), 1);  // nothing was registered

    withParticleManager = true;
    // With the manager, the placement, bMoveParticles, bInfinite and scale all reach the
    // controller or its system.
    root = LoadRoot(
        "<particle name='p' Path='PARTICLE_FX' transx='40' transy='30' "
        "bMoveParticles='false' bInfinite='true' scale='3'/>");
    auto particle = GetClipContentAs<Engine::TParticleControler>(root->FindChild("p"));
    ASSERT_TRUE(particle && particle->GetParticleSystem());
    EXPECT_FALSE(particle->GetMoveParticles());
    EXPECT_TRUE(particle->GetParticleSystem()->IsInfinite());
    EXPECT_FLOAT_EQ(particle->GetParticleSystem()->GetScale(), 3.0f);
    // A new system for each element.
    EXPECT_NE(manager->GetParticleOrThrow("PARTICLE_FX"), particle->GetParticleSystem());
}

// A leaf element with children fails the whole load. That holds even for an image left out by its
// platform, although a loaded image may have children.
TEST_F(ContentElementTest, LeafElementsMustBeEmpty) {
    const char* const elements[] = {
        "<text name='c' sFont='FONT_TEST'><clip name='k'/></text>",
        "<FilledRect name='c'><clip name='k'/></FilledRect>",
        "<int name='c'><clip name='k'/></int>",
        "<SoundXAudio name='c'><clip name='k'/></SoundXAudio>",
        "<particle name='c' Path='PARTICLE_FX'><clip name='k'/></particle>",
        // An image left out by its platform must be empty as well.
        "<Image name='c' platform='ipad' Path='IMAGE_STRIP'><clip name='k'/></Image>",
    };
    for (const char* element : elements) {
        bool loaded = true;
        LoadRoot(element, &loaded);
        EXPECT_FALSE(loaded) << element;
    }
}

}  // namespace
}  // namespace SceneContentTest
