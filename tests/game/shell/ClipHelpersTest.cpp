// Group bit masks, variant groups, tints, one-shot animations, pivot
// timelines and hit masks built from a clip's image.
#include <memory>
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "app/ImageHitMap.h"
#include "foundation/CRandom.h"
#include "game/shell/ClipHelpers.h"
#include "graphics/ImageRes.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRenderableString.h"
#include "scene/TTimeAnimation.h"
#include "scene/ContentTestSupport.h"
#include "graphics/Graphics.h"
#include "graphics/ImageAnimInfo.h"

namespace {

using Engine::Clip;
using Engine::TImageExRenderable;

// Digits are read from the right, so the last one is bit 0: "101" gives 5, and "1-0 0" gives 4
// once its dash and space are passed over. Text with no digit, or with a character such as x or 2,
// fails. Only the 32 rightmost digits count: 33 ones set every bit, and a one followed by 32 zeros
// leaves 0.
TEST(ParseBitMaskTest, DigitsReadFromTheRight) {
    const struct {
        std::string text;
        uint32_t mask;
        bool parsed;
    } rows[] = {
        {"101", 5u, true},
        {"1-0 0", 4u, true},
        {"0", 0u, true},
        {"", 0xABCDu, false},
        {" - -", 0xABCDu, false},
        {"12", 0xABCDu, false},
        {"10x1", 0xABCDu, false},
        {"x11", 0xABCDu, false},
        {std::string(33, '1'), 0xFFFFFFFFu, true},
        {"1" + std::string(32, '0'), 0u, true},
        {"1" + std::string(31, '0'), 0x80000000u, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The mask starts at 7 so that each row shows it is written either way: with the parsed
        // bits on success, and with the given default 0xABCD on failure.
        uint32_t mask = 7;
        EXPECT_EQ(ParseBitMask(row.text, mask, 0xABCDu), row.parsed);
        EXPECT_EQ(mask, row.mask);
    }
}

std::shared_ptr<Clip> ImageClip(const std::string& name) {
    auto clip = Clip::CreateNamed(name);
    clip->SetContent(std::make_shared<TImageExRenderable>(std::shared_ptr<Engine::Image>()));
    return clip;
}

// Builds a clip whose children V0, V1 and so on each hold an image content without an image.
std::shared_ptr<Clip> Group(int children) {
    auto group = Clip::CreateNamed("Group");
    for (int i = 0; i < children; ++i) group->AddChild(ImageClip("V" + std::to_string(i)));
    return group;
}

// The index of the only shown child; -1 when not exactly one is shown.
int ShownChild(const Clip& group) {
    int shown = -1;
    for (int i = 0; i < group.GetChildCount(); ++i) {
        if (!group.GetChildAt(i)->IsVisible()) continue;
        // A second visible child ends the search at once.
        if (shown >= 0) return -1;
        shown = i;
    }
    return shown;
}

// Ends the shown child's animation, as its content would.
void EndShownAnimation(const Clip& group) {
    const int shown = ShownChild(group);
    // In a void helper a failed assertion only returns from the helper; the test goes on and
    // reports the failure.
    ASSERT_GE(shown, 0);
    const auto content = Engine::GetClipContentAs<TImageExRenderable>(group.GetChildAt(shown));
    const TImageExRenderable::EndCallback callback = content->GetEndCallback();
    // A child without an end callback is not cycling, so nothing switches.
    if (callback) callback();
}

TEST(VariantGroupTest, TheFirstChildReturnsAfterEveryOtherOne) {
    // A fixed seed makes the 400 random picks the same on every run.
    Engine::SeedRand(17);
    const auto group = Group(3);
    auto parent = Clip::CreateNamed("Parent");
    parent->AddChild(group);
    // Started on the parent, the cycling reaches the group one level down, and the first child is
    // the one shown at start.
    StartVariantCycles(parent);
    EXPECT_EQ(ShownChild(*group), 0);
    int others = 0;
    int previous = 0;
    for (int i = 0; i < 400; ++i) {
        EndShownAnimation(*group);
        const int shown = ShownChild(*group);
        ASSERT_GE(shown, 0);
        if (shown != 0) {
            ++others;
            // After any other variant, the next end must bring back child 0.
            EXPECT_EQ(previous, 0) << "two other variants in a row at " << i;
        }
        previous = shown;
    }
    // About 12 % of the first child's ends pick another one.
    EXPECT_GT(others, 10);
    EXPECT_LT(others, 90);

    // Showing the first variants shows child 0 again and clears its end callback, so no later end
    // can switch.
    ShowFirstVariants(parent);
    EXPECT_EQ(ShownChild(*group), 0);
    EXPECT_FALSE(Engine::GetClipContentAs<TImageExRenderable>(group->GetChildAt(0))->GetEndCallback());
}

TEST(VariantGroupTest, ALoneVariantNeverSwitches) {
    const auto group = Group(1);
    // With one child there is nothing to switch to, so no end callback is set.
    StartVariantCycles(group);
    EXPECT_EQ(ShownChild(*group), 0);
    EXPECT_FALSE(Engine::GetClipContentAs<TImageExRenderable>(group->GetChildAt(0))->GetEndCallback());
}

TEST(VariantGroupTest, AGroupThatLostItsVariantsPlaysTheFirst) {
    for (int left : {1, 0}) {
        SCOPED_TRACE(left);
        const auto group = Group(3);
        while (group->GetChildCount() > left) group->RemoveChild(group->GetChildAt(group->GetChildCount() - 1));
        // With one child left, child 0 is shown; with none, nothing is visible and ShownChild
        // answers -1.
        PlayRandomVariant(group);
        EXPECT_EQ(ShownChild(*group), left == 0 ? -1 : 0);
    }
    // A group that is gone is left alone.
    std::weak_ptr<Clip> gone;
    {
        // The group is destroyed when this scope closes, so both calls below get an expired
        // pointer and must simply return.
        gone = Group(3);
    }
    PlayRandomVariant(gone);
    PlayFirstVariant(gone);
}

TEST(ClipTintTest, GroupsOfImagesAreTintedDirectly) {
    const Engine::Color red(255, 0, 0, 255);
    const auto group = Group(2);
    // Each image child's clip colour becomes opaque red, packed as ARGB 0xFFFF0000.
    TintClipTree(group, red);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Engine::GetClipContentAs<TImageExRenderable>(group->GetChildAt(i))
                      ->GetClipColor()
                      .ToPackedArgb(),
                  0xFFFF0000u);

    // One level up the step descends with the direct flag into children
    // that have no children of their own: nothing is coloured.
    const auto fresh = Group(2);
    auto holder = Clip::CreateNamed("Holder");
    holder->AddChild(fresh);
    TintClipTree(holder, red);
    // The grandchild keeps the default white, 0xFFFFFFFF.
    EXPECT_EQ(
        Engine::GetClipContentAs<TImageExRenderable>(fresh->GetChildAt(0))->GetClipColor().ToPackedArgb(),
        0xFFFFFFFFu);
}

TEST(ClipAlphaTest, TextsTurnWhiteAtTheAlpha) {
    auto clip = Clip::CreateNamed("Text");
    auto text = std::make_shared<Engine::TRenderableString>("", nullptr);
    text->SetTextColor(Engine::Color(255, 0, 0, 255));
    clip->SetContent(text);
    // The red of the text colour is dropped: the draw colour is white with alpha 0.5 * 255 =
    // 127.5, cut to 0x7F.
    SetClipAlpha(clip, 0.5f);
    EXPECT_EQ(text->GetDrawColor().ToPackedArgb(), 0x7FFFFFFFu);
    // Alpha above 1 is clamped to 0xFF, and the null clip on the next line must be accepted.
    SetClipAlpha(clip, 2.0f);
    EXPECT_EQ(text->GetDrawColor().ToPackedArgb(), 0xFFFFFFFFu);
    SetClipAlpha(nullptr, 0.5f);
}

TEST(PlayOnceTest, AStillImageIsDoneAtOnce) {
    int done = 0;
    // A content without an image is not animated, so the callback runs during the call; a null
    // clip also calls back at once.
    PlayClipAnimationOnce(ImageClip("Still"), [&] { ++done; });
    EXPECT_EQ(done, 1);
    PlayClipAnimationOnce(nullptr, [&] { ++done; });
    EXPECT_EQ(done, 2);
}

// Contents hold their images weakly; the renderer owns them in the game.
std::vector<std::shared_ptr<Engine::Image>> gImages;

std::shared_ptr<Clip> StripClip(const std::string& name, int cells) {
    // Cells are 16 by 16 pixels laid side by side in one row.
    auto image = std::make_shared<Engine::Testing::ContentImage>(16 * cells, 16);
    gImages.push_back(image);
    image->MakeStrip(cells, 1, Engine::ImageAnimInfo::kLoop, 10);
    auto clip = Clip::CreateNamed(name);
    auto content = std::make_shared<TImageExRenderable>(image);
    // Playing, as the scene loader leaves a strip.
    content->SetStartCell(0);
    clip->SetContent(content);
    return clip;
}

TEST(PlayOnceTest, AnAnimationCallsBackOnceAtItsEnd) {
    const auto clip = StripClip("Strip", 4);
    const auto content = Engine::GetClipContentAs<TImageExRenderable>(clip);
    // Four looping cells make the content animated.
    ASSERT_TRUE(content->IsAnimated());
    int done = 0;
    PlayClipAnimationOnce(clip, [&] { ++done; });
    EXPECT_EQ(done, 0);
    // The end is noticed when the content draws.
    Engine::Graphics graphics;
    content->Draw(graphics, Engine::Transform2D());
    // The first draw alone does not end the animation.
    EXPECT_EQ(done, 0);
    // 100 steps of 0.05 s play 5 s in all, with a draw after each step.
    for (int i = 0; i < 100; ++i) {
        content->Update(0.05f);
        content->Draw(graphics, Engine::Transform2D());
    }
    // The callback fires once only and is then cleared from the content.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(content->GetEndCallback());
}

TEST(ClipWalkTest, TheAnimatedSearchSkipsStillImages) {
    auto root = Clip::CreateNamed("Root");
    const auto still = StripClip("Still", 1);
    const auto box = Clip::CreateNamed("Box");
    const auto moving = StripClip("Moving", 3);
    root->AddChild(still);
    root->AddChild(box);
    box->AddChild(moving);
    // The plain search returns the first clip with a content in depth-first order; the animated
    // search skips the one-cell still and finds the clip inside Box.
    EXPECT_EQ(FindClipWithContent(root, false), still);
    EXPECT_EQ(FindClipWithContent(root, true), moving);

    std::vector<std::string> walked;
    WalkClipTreeContents(root, [&](const std::shared_ptr<Clip>& c) { walked.push_back(c->GetName()); });
    // Only clips with contents are visited, so Box is skipped.
    EXPECT_EQ(walked, (std::vector<std::string>{"Still", "Moving"}));

    PauseClipTree(root);
    // Pausing reaches only animated contents.
    EXPECT_TRUE(Engine::GetClipContentAs<TImageExRenderable>(moving)->IsPaused());
    EXPECT_FALSE(Engine::GetClipContentAs<TImageExRenderable>(still)->IsPaused());
    RestartClipAnimation(moving);
    EXPECT_FALSE(Engine::GetClipContentAs<TImageExRenderable>(moving)->IsPaused());

    // Clearing the flag hides both the clip and its content.
    SetClipContentFlag(moving, false);
    EXPECT_FALSE(moving->IsVisible());
    EXPECT_FALSE(Engine::GetClipContentAs<TImageExRenderable>(moving)->IsShown());

    RemoveAllChildClips(root);
    EXPECT_EQ(root->GetChildCount(), 0);
}

TEST(PivotTimelineTest, OnlyAPivotWrapperLeadsToATimeline) {
    auto owner = Clip::CreateNamed("Anim");
    owner->SetContent(std::make_shared<Engine::TTimeAnimation>());
    auto pivot = Clip::CreateNamed("PIVOT_Door");
    auto door = Clip::CreateNamed("Door");
    owner->AddChild(pivot);
    pivot->AddChild(door);
    // A clip whose parent's name starts with PIVOT_ gets the time animation of its parent's
    // parent.
    EXPECT_EQ(GetPivotParentAnimation(door), Engine::GetClipContentAs<Engine::TTimeAnimation>(owner));
    // The wrapper itself does not count, since its own parent is not a pivot.
    EXPECT_FALSE(GetPivotParentAnimation(pivot));
    // The prefix is matched by case, so a lower-case name breaks the link.
    pivot->SetName("pivot_Door");
    EXPECT_FALSE(GetPivotParentAnimation(door));
    EXPECT_FALSE(GetPivotParentAnimation(nullptr));
}

using HitMaskTest = D3D9RendererTest::RendererFixture;

TEST_F(HitMaskTest, AnAnimatedStripTakesItsFirstCellAtThreshold128) {
    MakeRenderer();
    // Two 2 x 2 cells: the first holds a diagonal, the second is solid.
    const uint32_t clear = 0x00FFFFFFu;
    const uint32_t solid = 0xFFFFFFFFu;
    // Pixels are listed row by row: row 0 is solid, clear, solid, solid and row 1 is clear, solid,
    // solid, solid. Columns 0 and 1 form the first cell, which is solid only at (0,0) and (1,1).
    Engine::D3D9Image& image = ImageOf(4, 2, {solid, clear, solid, solid, clear, solid, solid, solid});
    Engine::ImageRes record;
    // Two columns of 2 x 2 cells mark the image as a strip.
    record.mCols = 2;
    record.mCelWidth = 2.0f;
    record.mCelHeight = 2.0f;
    image.SetResourceRecord(&record);
    std::shared_ptr<Engine::Image> shared(images_.back());
    auto clip = Clip::CreateNamed("Strip");
    auto holder = Clip::CreateNamed("Holder");
    holder->AddChild(clip);
    clip->SetContent(std::make_shared<TImageExRenderable>(shared));
    ASSERT_TRUE(Engine::GetClipContentAs<TImageExRenderable>(clip)->IsAnimated());

    // The mask is taken from the holder, so the search reaches its strip child; only the first
    // cell is used, so the solid second cell never shows.
    const auto mask = BuildHitMask(holder);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetAlphaThreshold(), 128);
    // Points on solid pixels (alpha 0xFF) hit; points on clear ones (alpha 0x00, under 128) miss.
    EXPECT_TRUE(mask->ContainsPoint(0.5f, 0.5f));
    EXPECT_FALSE(mask->ContainsPoint(1.5f, 0.5f));
    EXPECT_FALSE(mask->ContainsPoint(0.5f, 1.5f));
    EXPECT_TRUE(mask->ContainsPoint(1.5f, 1.5f));
    // The image holds a pointer to the local record, so it is detached before the record goes out
    // of scope.
    image.SetResourceRecord(nullptr);

    // A clip without a content, and a null clip, give no mask.
    EXPECT_FALSE(BuildHitMask(Clip::CreateNamed("Empty")));
    EXPECT_FALSE(BuildHitMask(nullptr));
}

}  // namespace
