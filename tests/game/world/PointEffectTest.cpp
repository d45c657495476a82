// Point effects: copies of a template in its layer, the texts of their
// lines and outline copies, keeping them on the screen, rising and ending.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/TextClips.h"
#include "game/support/HarnessTest.h"
#include "game/world/TCuravelPointEffect.h"
#include "scene/Clip.h"
#include "scene/ContentTestSupport.h"
#include "scene/Scene.h"
#include "scene/TRenderableString.h"

namespace {

using Engine::Clip;
using Engine::TRenderableString;

// Tint passed to every line; colours are compared as packed ARGB.
const Engine::Color kGold(255, 200, 0);

// Fixture that builds "PointEffectTest.xml" and gives every text clip of the three templates a
// string content before any effect copies them.
class PointEffectTest : public GameTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        Build("PointEffectTest.xml");
        scene = session_->screen->GetScene();
        ASSERT_TRUE(scene);
        // Text clips need a font, which the fixture cannot load.
        for (const char* name : {"PointEffect", "GapEffect", "Orphan"}) {
            GiveTexts(scene->FindClip(std::string("_library.") + name));
        }
    }
    // Walks the whole tree: any child whose name starts with "Text" gets an empty string over the
    // grid font, and every child is then searched in turn.
    void GiveTexts(const std::shared_ptr<Clip>& clip) {
        for (const auto& child : clip->GetChildren()) {
            if (child->GetName().compare(0, 4, "Text") == 0)
                child->SetContent(std::make_shared<TRenderableString>("", &font));
            GiveTexts(child);
        }
    }
    // Returns null when Init fails, so tests can compare a failed effect with a working one; both
    // owner arguments are the session.
    std::shared_ptr<TCuravelPointEffect> Make(float x, float y,
                                              const std::string& name = "PointEffect") {
        auto effect = std::make_shared<TCuravelPointEffect>();
        if (!effect->Init(session_, session_, x, y, name)) return nullptr;
        return effect;
    }
    static std::wstring TextAt(const std::shared_ptr<TPointEffect>& effect, const char* path) {
        const auto text = Engine::GetClipContentAs<TRenderableString>(effect->GetClip()->FindChild(path));
        return text ? text->GetText() : L"<none>";
    }
    // Layer that effect copies are placed under; its child count shows how many effects still hold
    // clips.
    std::shared_ptr<Clip> Layer() const { return scene->FindClip("_root.PointEffects"); }

    // The table resolves only POINT_CHART and POINT_PATIENT_HEALED; any other key shows as empty
    // text, as the multiplier row of kind 7 shows with " x 4".
    Engine::Testing::GridFont font;
    Engine::Testing::TextTable texts{{{"POINT_CHART", L"Chart"}, {"POINT_PATIENT_HEALED", L"Healed"}}};
    std::shared_ptr<Engine::Scene> scene;
};

// Each row fills a fresh effect and gives the expected text of its first two lines: positive
// values get a plus sign, zero and negatives do not, and multiplier lines join the kind's text
// with " x " and the factor.
TEST_F(PointEffectTest, LineTexts) {
    const struct {
        const char* name;
        std::function<void(TCuravelPointEffect&)> fill;
        std::wstring line0;
        std::wstring line1;
    } rows[] = {
        {"value 0", [](TCuravelPointEffect& e) { e.AddValueLine(0, kGold); }, L"0", L""},
        {"value -5", [](TCuravelPointEffect& e) { e.AddValueLine(-5, kGold); }, L"-5", L""},
        {"value 1", [](TCuravelPointEffect& e) { e.AddValueLine(1, kGold); }, L"+1", L""},
        {"points", [](TCuravelPointEffect& e) { e.AddPointsLine(20, 0, kGold); }, L"+20", L"Chart"},
        {"a key", [](TCuravelPointEffect& e) { e.AddLine("POINT_PATIENT_HEALED", kGold); },
         L"Healed", L""},
        {"a point kind", [](TCuravelPointEffect& e) { e.AddPointLine(10, kGold); }, L"Healed", L""},
        {"multiplier", [](TCuravelPointEffect& e) { e.AddMultiplierLine(30, 3, 0, kGold); }, L"+30",
         L"Chart x 3"},
        {"multiplier of a kind without text",
         [](TCuravelPointEffect& e) { e.AddMultiplierLine(-2, 4, 7, kGold); }, L"-2", L" x 4"},
        {"chain", [](TCuravelPointEffect& e) { e.AddMultipliedValueLine(50, 2, kGold); },
         L" x2   +50", L""},
        {"chain of nothing", [](TCuravelPointEffect& e) { e.AddMultipliedValueLine(0, 3, kGold); },
         L" x3 0", L""},
        {"lines in order",
         [](TCuravelPointEffect& e) {
             e.AddValueLine(7, kGold);
             e.AddPointLine(0, kGold);
         },
         L"+7", L"Chart"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto effect = Make(500.0f, 300.0f);
        ASSERT_TRUE(effect);
        row.fill(*effect);
        // Text contents show what is written unescaped: the chain line's
        // three blanks show as two.
        std::wstring line0 = row.line0;
        std::wstring line1 = row.line1;
        UnescapeText(line0);
        UnescapeText(line1);
        // The outline copies carry the same text.
        for (const char* suffix : {"", "Shadow", "ShadowRightBottom"}) {
            EXPECT_EQ(TextAt(effect, (std::string("Line00.Text") + suffix).c_str()), line0);
            EXPECT_EQ(TextAt(effect, (std::string("Line01.Text") + suffix).c_str()), line1);
        }
    }
}

TEST_F(PointEffectTest, LinesAreTintedAndKeysStayKeys) {
    const auto effect = Make(500.0f, 300.0f);
    effect->AddPointsLine(5, 10, kGold);
    const auto key = Engine::GetClipContentAs<TRenderableString>(effect->GetClip()->FindChild("Line01.Text"));
    EXPECT_EQ(key->GetTextKey(), "POINT_PATIENT_HEALED");
    const auto value = Engine::GetClipContentAs<TRenderableString>(effect->GetClip()->FindChild("Line00.Text"));
    EXPECT_EQ(value->GetTextColor().ToPackedArgb(), kGold.ToPackedArgb());
    // Outline copies keep their own colours.
    const auto outline =
        Engine::GetClipContentAs<TRenderableString>(effect->GetClip()->FindChild("Line00.TextShadow"));
    EXPECT_NE(outline->GetTextColor().ToPackedArgb(), kGold.ToPackedArgb());
}

// Key lookup needs no Init, so a default-built effect serves; kinds 2 and 3 share the laundry key,
// and 16 and -1 give "UNKNOWN".
TEST_F(PointEffectTest, PointKindKeys) {
    const TCuravelPointEffect effect;
    const struct {
        int kind;
        const char* key;
    } rows[] = {{0, "POINT_CHART"},          {2, "POINT_LAUNDRY"},     {3, "POINT_LAUNDRY"},
                {10, "POINT_PATIENT_HEALED"}, {15, "POINT_PAIR_MACHING"}, {16, "UNKNOWN"},
                {-1, "UNKNOWN"}};
    for (const auto& row : rows) EXPECT_EQ(effect.GetPointKindTextId(row.kind), row.key) << row.kind;
}

TEST_F(PointEffectTest, LinesBeyondTheTemplateAreCountedButNotShown) {
    const auto effect = Make(500.0f, 300.0f, "GapEffect");
    ASSERT_TRUE(effect);
    // Line 1 has no clip: the key goes nowhere, the next value to line 2.
    effect->AddPointsLine(5, 0, kGold);
    effect->AddValueLine(8, kGold);
    effect->AddValueLine(9, kGold);
    EXPECT_EQ(TextAt(effect, "Line00.Text"), L"+5");
    EXPECT_EQ(TextAt(effect, "Line02.Text"), L"+8");
}

// Rows give the effect's position, the number of lines and the world position expected after
// KeepOnScreen; an effect centred in the screen is not moved, and one with no lines at (0, 0)
// stays put.
TEST_F(PointEffectTest, KeptInsideTheScreen) {
    // Lines of "+123456789" are 100 wide; two lines 20 apart of height 20
    // make a block 40 high whose top lies 10 below the effect's origin.
    const struct {
        float x, y;
        int lines;
        float outX, outY;
    } rows[] = {
        {5.0f, 300.0f, 1, 50.0f, 300.0f},    {1000.0f, 300.0f, 1, 973.0f, 300.0f},
        {500.0f, 300.0f, 2, 500.0f, 300.0f}, {500.0f, 5.0f, 2, 500.0f, 10.0f},
        {500.0f, 760.0f, 2, 500.0f, 737.0f}, {0.0f, 0.0f, 0, 0.0f, 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        const auto effect = Make(row.x, row.y);
        for (int i = 0; i < row.lines; ++i) effect->AddValueLine(123456789, kGold);
        effect->KeepOnScreen();
        const Engine::Vector2 position = effect->GetClip()->GetWorldPositionV();
        EXPECT_FLOAT_EQ(position.x, row.outX);
        EXPECT_FLOAT_EQ(position.y, row.outY);
    }
}

// Three updates of 0.5 raise the clip 17.5 each (35 per second) without moving it sideways; the
// fourth ends the effect, detaches its clip and empties the layer, and later calls neither restart
// it nor add a line.
TEST_F(PointEffectTest, RisesThenEndsOnTheFirstUpdateAfterItsTime) {
    const auto effect = Make(500.0f, 400.0f);
    const auto clip = effect->GetClip();
    ASSERT_EQ(clip->GetParent(), Layer());
    for (int i = 1; i <= 3; ++i) {
        effect->Update(0.5f);
        EXPECT_TRUE(effect->IsRunning());
        EXPECT_FLOAT_EQ(clip->GetWorldPositionV().y, 400.0f - 17.5f * i);
        EXPECT_FLOAT_EQ(clip->GetWorldPositionV().x, 500.0f);
    }
    effect->Update(0.5f);
    EXPECT_FALSE(effect->IsRunning());
    EXPECT_FALSE(effect->GetClip());
    EXPECT_FALSE(clip->GetParent());
    EXPECT_EQ(Layer()->GetChildCount(), 0);
    effect->Update(0.5f);
    effect->AddValueLine(3, kGold);
    EXPECT_FALSE(effect->IsRunning());
}

// Two effects of one template get clips with distinct names side by side in the layer; writing one
// never writes the other or the library template, and dropping the first removes only its own
// clip.
TEST_F(PointEffectTest, EffectsOfOneTemplateLiveSideBySide) {
    auto first = Make(100.0f, 100.0f);
    auto second = Make(200.0f, 200.0f);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(Layer()->GetChildCount(), 2);
    EXPECT_NE(first->GetClip()->GetName(), second->GetClip()->GetName());
    first->AddValueLine(1, kGold);
    second->AddValueLine(2, kGold);
    EXPECT_EQ(TextAt(first, "Line00.Text"), L"+1");
    EXPECT_EQ(TextAt(second, "Line00.Text"), L"+2");
    // The library template is never written.
    EXPECT_EQ(Engine::GetClipContentAs<TRenderableString>(
                  scene->FindClip("_library.PointEffect.Line00.Text"))->GetText(),
              L"");
    // An effect dropped before its end takes its clip along.
    const auto secondClip = second->GetClip();
    first.reset();
    ASSERT_EQ(Layer()->GetChildCount(), 1);
    EXPECT_EQ(Layer()->GetChildAt(0), secondClip);
}

// Both the "Missing" and "Orphan" names and null owners fail Init; an effect left uninitialised is
// not running, and Update or AddPointsLine on it adds nothing to the layer.
TEST_F(PointEffectTest, AMissingTemplateOrLayerFailsInit) {
    EXPECT_FALSE(Make(0.0f, 0.0f, "Missing"));
    EXPECT_FALSE(Make(0.0f, 0.0f, "Orphan"));
    auto effect = std::make_shared<TCuravelPointEffect>();
    EXPECT_FALSE(effect->Init(nullptr, nullptr, 0.0f, 0.0f, "PointEffect"));
    EXPECT_FALSE(effect->IsRunning());
    effect->Update(1.0f);
    effect->AddPointsLine(1, 2, kGold);
    EXPECT_EQ(Layer()->GetChildCount(), 0);
}

}  // namespace
