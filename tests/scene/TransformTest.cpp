/*
 * Tests how TTransform builds its local matrix: it rotates first, then scales, then translates. It
 * also checks that Rotate and RotateDegrees wrap the angle while SetRotation does not, and how the
 * scale setters and Move add up. Through Clip, it checks that one setter refreshes world matrices
 * down the subtree and into each content. It also covers that a local-matrix override lasts until
 * the next setter, and what GetSelf, Clone and AddressOffset give. The parameterized suites name
 * each case from its name field.
 */
#include "scene/TTransform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestSupport.h"
#include "scene/Clip.h"

namespace Engine {
namespace {

using Testing::Log;
using Testing::RecordingContent;

// A tolerance of 1e-4 absorbs rounding from sine and cosine near a quarter turn.
void ExpectPoint(const Vector2& actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}

// One local-matrix case: the rotation in radians, the scale, the position, and where the two unit
// vectors must land.
struct RebuildCase {
    const char* name;
    float rotation;
    float sx, sy;
    float px, py;
    Vector2 unitX;  // where (1, 0) lands
    Vector2 unitY;  // where (0, 1) lands
};

class RebuildTest : public ::testing::TestWithParam<RebuildCase> {};

// A point is rotated first, then scaled along the parent's axes, then moved.
TEST_P(RebuildTest, LocalMatrixRotatesThenScalesThenTranslates) {
    const RebuildCase& c = GetParam();
    TTransform t;
    t.SetRotation(c.rotation);
    t.SetScaleXY(c.sx, c.sy);
    t.SetPosition(c.px, c.py);
    const Transform2D local = t.GetLocalMatrix();
    ExpectPoint(local.TransformPoint(Vector2(1, 0)), c.unitX.x, c.unitX.y);
    ExpectPoint(local.TransformPoint(Vector2(0, 1)), c.unitY.x, c.unitY.y);
    // Reading the scale back from the matrix must give the scale that was set.
    EXPECT_FLOAT_EQ(local.GetScale().x, c.sx);
    EXPECT_FLOAT_EQ(local.GetScale().y, c.sy);
}

// A quarter turn in radians, as a float.
constexpr float kQuarter = 1.5707964f;

// In all_three, (0,1) turns to (1,0), is scaled by sx to (2,0), and is moved to (12,20). In
// scale_y_only, only the y unit vector is stretched.
INSTANTIATE_TEST_SUITE_P(
    Cases, RebuildTest,
    ::testing::Values(RebuildCase{"identity", 0, 1, 1, 0, 0, {1, 0}, {0, 1}},
                      RebuildCase{"translation_only", 0, 1, 1, 10, 20, {11, 20}, {10, 21}},
                      // (1,0) turns to (0,-1), is scaled to (0,-3), moved to (10,17);
                      // scaling before turning would give (10,18).
                      RebuildCase{"all_three", kQuarter, 2, 3, 10, 20, {10, 17}, {12, 20}},
                      RebuildCase{"scale_y_only", 0, 1, 2, 0, 0, {1, 0}, {0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RotateCase {
    const char* name;
    float start;  // set with SetRotation
    int op;       // 0 Rotate, 1 RotateDegrees, 2 SetRotation
    float value;
    float expected;
};

class RotateTest : public ::testing::TestWithParam<RotateCase> {};

// Rotate and RotateDegrees bring the angle into [0, 2π), so -0.5 becomes 2π - 0.5. SetRotation
// keeps 7 as it is. A later Rotate by 0 still wraps it to 7 - 2π. The degree cases use π/180,
// written as π × 0.0055555557.
TEST_P(RotateTest, KeepsTheAngleAsStored) {
    const RotateCase& c = GetParam();
    TTransform t;
    t.SetRotation(c.start);
    if (c.op == 0) t.Rotate(c.value);
    if (c.op == 1) t.RotateDegrees(c.value);
    if (c.op == 2) t.SetRotation(c.value);
    EXPECT_FLOAT_EQ(t.GetRotation(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotateTest,
    ::testing::Values(RotateCase{"full_turn_from_zero", 0, 0, 6.2831855f, 0},
                      RotateCase{"negative_wraps_up", 0, 0, -0.5f, 6.2831855f - 0.5f},
                      RotateCase{"set_does_not_wrap", 0, 2, 7, 7},
                      RotateCase{"rotate_wraps_a_set_angle", 7, 0, 0, 7 - 6.2831855f},
                      RotateCase{"degrees", 0, 1, 90, 90 * 3.1415927f * 0.0055555557f},
                      RotateCase{"negative_degrees", 0, 1, -90,
                                 6.2831855f - 90 * 3.1415927f * 0.0055555557f}),
    [](const auto& info) { return std::string(info.param.name); });

// SetScale replaces both axes, and MultiplyScale multiplies each axis: (2,4) × (0.5,2) = (1,8).
// Move adds to the position, so two moves of (1,2) reach (2,4).
TEST(TransformTest, ScaleSettersAndMultiply) {
    TTransform t;
    t.SetUniformScale(3);
    EXPECT_FLOAT_EQ(t.GetScale().y, 3);
    t.SetScale(Vector2(2, 4));
    t.MultiplyScale(Vector2(0.5f, 2));
    EXPECT_FLOAT_EQ(t.GetScale().x, 1);
    EXPECT_FLOAT_EQ(t.GetScale().y, 8);
    t.Move(1, 2);
    t.Move(1, 2);
    ExpectPoint(t.GetPosition(), 2, 4);
}

// Only the parent's translation is taken off, so under a turned or scaled
// parent the clip does not land on the world point asked for.
TEST(TransformTest, SetWorldPositionIgnoresTheParentsRotationAndScale) {
    Log log;
    auto parent = Clip::CreateNamed("p");
    parent->SetRotation(kQuarter);
    parent->SetUniformScale(2);
    parent->SetPosition(100, 50);
    auto child = Clip::CreateNamed("c");
    ASSERT_TRUE(parent->AddChild(child));

    // The parent's translation (100,50) is taken off (130,60), which leaves a local position of
    // (30,10).
    child->SetWorldPositionV(Vector2(130, 60));
    ExpectPoint(child->GetPositionV(), 30, 10);
    // (30,10) turned to (10,-30), doubled to (20,-60), moved to (120,-10).
    ExpectPoint(child->GetWorldPositionV(), 120, -10);
}

// The override is pushed to the parent's content and its child, but the stored position stays
// (0,0). The next setter rebuilds the matrix from stored values and drops the override.
TEST(TransformTest, SetLocalMatrixLastsUntilTheNextSetter) {
    Log log;
    auto parent = Clip::CreateNamed("p");
    auto child = Clip::CreateNamed("c");
    ASSERT_TRUE(parent->AddChild(child));
    auto content = std::make_shared<RecordingContent>("p", &log);
    parent->SetContent(content);

    parent->SetLocalMatrix(Testing::Translation(5, 6));
    ExpectPoint(parent->GetWorldPositionV(), 5, 6);
    ExpectPoint(content->world.GetTranslation(), 5, 6);  // notified
    ExpectPoint(child->GetWorldPositionV(), 5, 6);
    ExpectPoint(parent->GetPositionV(), 0, 0);  // stored values untouched

    parent->SetPosition(1, 1);
    ExpectPoint(parent->GetWorldPositionV(), 1, 1);
    ExpectPoint(child->GetWorldPositionV(), 1, 1);
}

TEST(TransformTest, OneSetterRefreshesTheWholeSubtree) {
    Log log;
    auto root = Clip::CreateNamed("root");
    auto a = Testing::RecordingClip("a", &log);
    auto b = Testing::RecordingClip("b", &log);
    a->SetPosition(1, 2);
    b->SetPosition(10, 20);
    ASSERT_TRUE(root->AddChild(a));
    ASSERT_TRUE(a->AddChild(b));

    // The translations add up down the tree: 100 + 1 + 10 = 111 and 200 + 2 + 20 = 222 for b, and
    // 101, 202 for a.
    root->SetPosition(100, 200);
    ExpectPoint(b->GetWorldPositionV(), 111, 222);
    auto bContent = GetClipContentAs<RecordingContent>(b);
    ASSERT_TRUE(bContent);
    ExpectPoint(bContent->world.GetTranslation(), 111, 222);
    ExpectPoint(GetClipContentAs<RecordingContent>(a)->world.GetTranslation(), 101, 202);

    // A content attached later is handed the current world matrix at once.
    auto late = std::make_shared<RecordingContent>("late", &log);
    b->SetContent(late);
    ExpectPoint(late->world.GetTranslation(), 111, 222);
}

// A clip held by a shared_ptr gives itself. A clip on the stack gives a new plain TTransform
// instead: not a Clip, at the origin.
TEST(TransformTest, GetSelfGivesTheOwnerOrAFreshTransform) {
    auto owned = Clip::CreateNamed("owned");
    EXPECT_EQ(owned->GetSelf().get(), owned.get());

    Clip loose("loose", std::weak_ptr<Scene>());
    const std::shared_ptr<TTransform> self = loose.GetSelf();
    ASSERT_TRUE(self);
    EXPECT_NE(self.get(), &loose);
    EXPECT_EQ(dynamic_cast<Clip*>(self.get()), nullptr);
    EXPECT_EQ(self->GetPosition().x, 0.0f);
}

TEST(TransformTest, TransformsAndClipsCloneToNothing) {
    TTransform t;
    EXPECT_EQ(t.Clone(), nullptr);
    auto clip = Clip::CreateNamed("c");
    EXPECT_EQ(clip->Clone(), nullptr);
    // The address helper counts bytes from the object.
    const char* base = reinterpret_cast<const char*>(&t);
    // AddressOffset gives the byte distance from the object's start, here 12.
    EXPECT_EQ(t.AddressOffset(base + 12), 12);
}

}  // namespace
}  // namespace Engine
