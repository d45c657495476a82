// The character base: animation clips by action and direction, directions
// of vectors, colours, the action bookkeeping, actions performed once, and
// the debug log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "game/characters/TPlayerCharacter.h"
#include "game/config/TCharacterConfig.h"
#include "game/world/WorldTestSupport.h"
#include "graphics/ImageAnimInfo.h"
#include "scene/ContentTestSupport.h"
#include "scene/TImageExRenderable.h"

namespace {

using CharacterTest::ClipWith;
using CharacterTest::Make;
using CharacterTest::Shown;

// The cases fix the lookup order for action 2, Walk. First comes the exact "AnimWalk" plus the
// direction name, then the horizontal part ("Left" before "Up" for 6), then the vertical part,
// then plain "AnimWalk". A direction without a name (0, 3, 12) goes straight to the plain name. An
// action without a name, or action 0, shows nothing.
TEST(CharacterAnimation, ClipsFoundByActionAndDirection) {
    const struct {
        std::vector<std::string> children;
        uint32_t action;
        uint32_t direction;
        const char* shown;
    } cases[] = {
        {{"AnimWalkLeft", "AnimIdle"}, 2, 6, "AnimWalkLeft"},
        {{"AnimWalkUp", "AnimIdle"}, 2, 6, "AnimWalkUp"},
        {{"AnimWalk", "AnimIdle"}, 2, 6, "AnimWalk"},
        {{"AnimWalk", "AnimWalkUp", "AnimWalkLeft", "AnimWalkUpLeft"}, 2, 6, "AnimWalkUpLeft"},
        {{"AnimWalk", "AnimWalkUp", "AnimWalkLeft"}, 2, 6, "AnimWalkLeft"},
        {{"AnimWalkRight", "AnimWalkDown"}, 2, 9, "AnimWalkRight"},
        {{"AnimWalkDown", "AnimWalk"}, 2, 8, "AnimWalkDown"},
        {{"AnimWalkRight", "AnimWalk"}, 2, 0, "AnimWalk"},   // no direction name
        {{"AnimWalkRight", "AnimWalk"}, 2, 3, "AnimWalk"},
        {{"AnimWalkUp", "AnimWalk"}, 2, 12, "AnimWalk"},
        {{"AnimWalkRight"}, 2, 0, ""},
        {{"AnimIdle"}, 2, 1, ""},                             // nothing of Walk
        {{"AnimIdle", "AnimBadRight"}, 18, 1, "AnimBadRight"},
        {{"AnimIdle"}, 19, 1, ""},                            // no such action
        {{"AnimIdle"}, 0, 1, ""},
        {{"AnimIdle", "Anim"}, 1, 40, "AnimIdle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.action << "/" << c.direction << " " << c.shown);
        // ClipWith builds a parent clip whose children have the given names.
        const auto clip = ClipWith(c.children);
        const auto character = Make(nullptr, clip, nullptr);
        character->SetActionAndDirection(c.action, c.direction, 0);
        // Shown lists the visible children, so only the clip that was found may be shown; every
        // other child is hidden.
        EXPECT_EQ(Shown(*clip), c.shown);
        const auto found = character->GetAnimationClip();
        // GetAnimationClip returns the clip that is shown, or null when none was found.
        EXPECT_EQ(found ? found->GetName() : "", c.shown);
        // Action and direction are stored even when no clip matches them.
        EXPECT_EQ(character->GetAction(), c.action);
        EXPECT_EQ(character->GetDirection(), c.direction);
    }
}

// The cases show the following. The result always carries the horizontal bit, Right for x ≥ 0,
// including (0, 0). The vertical bit is added once |y| reaches 0.2 of |x|: (1, 0.19) stays Right
// while (1, 0.2) becomes DownRight. Negative y gives Up.
TEST(CharacterAnimation, DirectionOfAVector) {
    const auto character = Make(nullptr, ClipWith({}), nullptr);
    const struct {
        float x, y;
        uint32_t direction;
    } cases[] = {{0, 0, 1},    {-1, 0.1f, 2}, {-1, 0.3f, 10}, {0, -5, 5},  {0, 3, 9},
                 {4, 0, 1},    {3, -1, 5},    {-5, -0.9f, 2}, {-5, -1, 6}, {1, 0.19f, 1},
                 {1, 0.2f, 9}, {1e-30f, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(character->DirectionFromVector(Engine::Vector2(c.x, c.y)), c.direction)
            << c.x << ", " << c.y;
    // Directions are bit sums of Right 1, Left 2, Up 4 and Down 8. Opposite pairs (3, 12), 0 and
    // 16 have no name and give "" rather than null.
    const struct {
        uint32_t direction;
        const char* name;
    } names[] = {{1, "Right"},    {2, "Left"},      {4, "Up"},       {8, "Down"},
                 {5, "UpRight"},  {6, "UpLeft"},    {9, "DownRight"}, {10, "DownLeft"},
                 {0, ""},         {3, ""},          {12, ""},        {16, ""}};
    for (const auto& n : names) EXPECT_STREQ(TCharacter::GetDirectionName(n.direction), n.name);
    // Action 18 is the last named action; 19 gives an empty name.
    EXPECT_STREQ(TCharacter::GetActionName(0), "None");
    EXPECT_STREQ(TCharacter::GetActionName(18), "Bad");
    EXPECT_STREQ(TCharacter::GetActionName(19), "");
}

// Index 0 and the indices outside 1 to 5 (6 and -1 here) give the same packed colour.
TEST(CharacterAnimation, ColoursByIndex) {
    const struct {
        int index;
        uint32_t argb;
    } cases[] = {{0, 0xFFFFFFFFu}, {1, 0xFFDC0F00u}, {2, 0xFF19B400u}, {3, 0xFF0032BEu},
                 {4, 0xFFFFC800u}, {5, 0xFF00DAFFu}, {6, 0xFFFFFFFFu}, {-1, 0xFFFFFFFFu}};
    for (const auto& c : cases)
        EXPECT_EQ(TCharacter::ColorFromIndex(c.index).ToPackedArgb(), c.argb) << c.index;
    const auto character = Make(nullptr, ClipWith({"AnimIdle"}), nullptr);
    // The character stores the index, not the colour.
    character->SetColor(3);
    EXPECT_EQ(character->GetColor(), 3);
}

TEST(CharacterAnimation, ActionAndDirectionBookkeeping) {
    const auto clip = ClipWith({"AnimIdle", "AnimWalkLeft", "AnimWalkRight", "AnimDeny"});
    const auto character = Make(nullptr, clip, nullptr);
    // A new character starts with action 0 and direction 1, Right.
    EXPECT_EQ(character->GetAction(), 0u);
    EXPECT_EQ(character->GetDirection(), 1u);
    // All four children start with "Anim", so all four count as animations.
    EXPECT_EQ(character->GetAnimations().size(), 4u);
    // Variant groups are started at set-up; plain clips stay as they were.
    EXPECT_EQ(Shown(*clip), "AnimIdle AnimWalkLeft AnimWalkRight AnimDeny");

    const struct {
        char op;  // B both, A action (with fallback), D direction
        uint32_t action, direction, fallback;
        uint32_t expectAction, expectPrevAction, expectDirection, expectPrevDirection;
        // changes is the count of real changes seen by the counting character. Setting both action
        // and direction at once counts one change.
        int changes;
        const char* shown;
    } steps[] = {
        {'B', 2, 2, 0, 2, 0, 2, 1, 1, "AnimWalkLeft"},
        {'B', 2, 2, 0, 2, 0, 2, 1, 1, "AnimWalkLeft"},   // same again: replayed, no change
        {'D', 0, 1, 0, 2, 0, 1, 2, 2, "AnimWalkRight"},
        {'A', 1, 0, 0, 1, 2, 1, 2, 3, "AnimIdle"},
        {'A', 9, 0, 3, 9, 1, 1, 2, 4, "AnimDeny"},       // no Sorrow: the fallback shows
        {'A', 9, 0, 0, 9, 1, 1, 2, 4, ""},               // no clip, the action is stored
        {'B', 0, 6, 0, 0, 9, 6, 1, 5, ""},               // None hides everything
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.op << s.action << "/" << s.direction);
        if (s.op == 'B') character->SetActionAndDirection(s.action, s.direction, s.fallback);
        if (s.op == 'A') character->SetAction(s.action, s.fallback);
        if (s.op == 'D') character->SetDirection(s.direction);
        EXPECT_EQ(character->GetAction(), s.expectAction);
        EXPECT_EQ(character->GetPreviousAction(), s.expectPrevAction);
        EXPECT_EQ(character->GetDirection(), s.expectDirection);
        EXPECT_EQ(character->GetPreviousDirection(), s.expectPrevDirection);
        EXPECT_EQ(character->changes, s.changes);
        EXPECT_EQ(Shown(*clip), s.shown);
        // After each combined step that shows a clip, the test hides that clip by hand. Step 2
        // then proves that setting the same values shows the clip again.
        if (s.op == 'B' && s.shown[0] != '\0') clip->FindChild(s.shown)->Show(false);
    }
    EXPECT_FALSE(character->GetAnimationClip());
    // The replay shows the clip again even when nothing changed.
    character->SetActionAndDirection(2, 6, 0);
    clip->FindChild("AnimWalkLeft")->Show(false);
    character->SetActionAndDirection(2, 6, 0);
    EXPECT_EQ(Shown(*clip), "AnimWalkLeft");
    // StopAnimation reports success and hides the clip that was shown.
    EXPECT_TRUE(character->StopAnimation());
    EXPECT_EQ(Shown(*clip), "");
}

// Contents hold their images weakly; the test keeps them.
std::vector<std::shared_ptr<Engine::Image>> gImages;

// Unlike the still children from ClipWith, this clip has an animated strip image. Its content then
// has an end callback for which PerformAction must wait.
std::shared_ptr<Engine::Clip> StripClip(const std::string& name) {
    auto image = std::make_shared<Engine::Testing::ContentImage>(64, 16);
    gImages.push_back(image);
    image->MakeStrip(4, 1, Engine::ImageAnimInfo::kLoop, 10);
    auto clip = Engine::Clip::CreateNamed(name);
    auto content = std::make_shared<Engine::TImageExRenderable>(image);
    content->SetStartCell(0);
    clip->SetContent(content);
    return clip;
}

// Ends the animation of the clip, as its content does when drawn at its end.
void EndAnimation(const std::shared_ptr<Engine::Clip>& clip) {
    const auto content = Engine::GetClipContentAs<Engine::TImageExRenderable>(clip);
    const auto callback = content->GetEndCallback();
    // With no action pending the content has no callback, and ending the animation does nothing.
    if (callback) callback();
}

// PerformAction plays the current action's clip once. When the clip ends, it sets the follow
// action and then calls the callback.
TEST(CharacterAction, PerformedOnceThenFollowAndCallback) {
    const auto clip = ClipWith({"AnimIdle"});
    clip->AddChild(StripClip("AnimDeny"));
    auto character = Make(nullptr, clip, nullptr);
    std::string log;
    character->SetAction(3, 0);
    character->PerformAction(1, [&] { log += "A(" + std::to_string(character->GetAction()) + ")"; });
    EXPECT_EQ(log, "");
    // A second action completes the first at once, without its action change.
    character->PerformAction(1, [&] { log += "B(" + std::to_string(character->GetAction()) + ")"; });
    // The first callback sees action 3, not its follow action 1, because the second PerformAction
    // completed it without applying the follow.
    EXPECT_EQ(log, "A(3)");
    EndAnimation(clip->FindChild("AnimDeny"));
    // The second callback runs only at the clip's end, after follow action 1 is set, which shows
    // "AnimIdle".
    EXPECT_EQ(log, "A(3)B(1)");
    EXPECT_EQ(Shown(*clip), "AnimIdle");

    // A still clip completes at once; follow 0 keeps the action.
    character->PerformAction(0, [&] { log += "C"; });
    EXPECT_EQ(log, "A(3)B(1)C");
    EXPECT_EQ(character->GetAction(), 1u);

    // An animation ending after its character is gone does nothing.
    character->SetAction(3, 0);
    character->PerformAction(1, [&] { log += "D"; });
    // Dropping the character leaves the content's end callback in place. Ending the animation
    // afterwards must not reach the character or log D.
    character.reset();
    EndAnimation(clip->FindChild("AnimDeny"));
    EXPECT_EQ(log, "A(3)B(1)C");
}

TEST(CharacterSetup, RecordsAndCounters) {
    WorldTest::ConsoleScope console;
    const auto clip = ClipWith({"AnimIdle", "Shadow", "Anim"});
    const auto character = Make(nullptr, clip, nullptr);
    // Of the three children, "AnimIdle" and "Anim" count as animations; "Shadow" does not.
    EXPECT_EQ(character->GetAnimations().size(), 2u);
    // Without its record a character walks at the record's default speed.
    EXPECT_FLOAT_EQ(character->GetSpeed(), 1.0f);
    // Building a character without a record logs exactly one level-3 line. The line carries the
    // character's "Name( n): " prefix.
    ASSERT_EQ(console.Warnings(), 1);
    EXPECT_NE(console.capture->lines.back().second.find("Walker( 0): "), std::string::npos);

    const auto player = Make<TPlayerCharacter>(nullptr, ClipWith({}), nullptr);
    EXPECT_EQ(player->GetPoints(), 0);
    player->AddPoints(5);
    player->AddPoints(-12);
    // Points are not clamped: 5 - 12 leaves -7.
    EXPECT_EQ(player->GetPoints(), -7);
    EXPECT_FALSE(player->IsBusy());
    player->SetBusy(true);
    EXPECT_TRUE(player->IsBusy());
}

TEST(CharacterLog, LinesFitTheConsole) {
    WorldTest::ConsoleScope console;
    const auto character =
        Make(nullptr, ClipWith({}, "Nurse"), std::make_shared<TCharacterConfig>());
    const auto holder = character;  // one other holder
    // The first argument is the level. The character's name and the number in parentheses form the
    // prefix; the rest is printf-style formatting.
    TCharacter::Log(0, character.get(), "Moving to %s", "Floor00A");
    // A null character logs as "<unnamed>" with 0 in the parentheses.
    TCharacter::Log(3, nullptr, "%d", 7);
    const std::string longText(5000, 'x');
    TCharacter::Log(0, character.get(), "%s", longText.c_str());
    ASSERT_EQ(console.capture->lines.size(), 3u);
    EXPECT_EQ(console.capture->lines[0].second, "Nurse( 1): Moving to Floor00A");
    EXPECT_EQ(console.capture->lines[0].first, 0);
    EXPECT_EQ(console.capture->lines[1].second, "<unnamed>( 0): 7");
    EXPECT_EQ(console.capture->lines[1].first, 3);
    const std::string& cut = console.capture->lines[2].second;
    // A 5000-character message is cut to 2047 characters in all, with the prefix kept at its
    // start.
    EXPECT_EQ(cut.size(), 2047u);
    EXPECT_EQ(cut.compare(0, 11, "Nurse( 1): "), 0);
}

}  // namespace
