#include <gtest/gtest.h>

#include <functional>

#include "SceneTestSupport.h"
#include "app/System.h"
#include "app/win32/WinZoomManager.h"
#include "graphics/GuiGraphics.h"
#include "graphics/SpyRenderers.h"
#include "graphics/TestSupport.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace Engine {
namespace {

using Testing::FixedModifier;
using Testing::Log;
using Testing::RecordingClip;
using Testing::RecordingContent;
using Testing::RecordingRenderModifier;
using Testing::Translation;
using ClipPtr = std::shared_ptr<Clip>;

constexpr float kQuarter = 1.5707964f;

// root
//   a
//     a1
//   b
struct Tree {
    explicit Tree(Log* log, const std::shared_ptr<Scene>& scene = nullptr)
        : root(RecordingClip("root", log, scene)),
          a(RecordingClip("a", log, scene)),
          a1(RecordingClip("a1", log, scene)),
          b(RecordingClip("b", log, scene)) {
        root->AddChild(a);
        a->AddChild(a1);
        root->AddChild(b);
    }
    ClipPtr root, a, a1, b;
};

struct OrderCase {
    const char* name;
    bool withScene;
    std::function<void(Tree&, Scene&, Log&)> setUp;
    Log drawn;
    Log updated;
};

class DrawUpdateOrderTest : public ::testing::TestWithParam<OrderCase> {
protected:
    std::shared_ptr<Testing::SpyRenderer> spy = std::make_shared<Testing::SpyRenderer>();
    Testing::CurrentRendererScope scope{spy};
};

TEST_P(DrawUpdateOrderTest, WalksTheTreeInOrder) {
    const OrderCase& c = GetParam();
    Log log;
    auto scene = std::make_shared<Scene>();
    Tree tree(&log, c.withScene ? scene : nullptr);
    c.setUp(tree, *scene, log);

    Graphics graphics;
    tree.root->DrawSimple(graphics);
    EXPECT_EQ(log, c.drawn);
    log.clear();
    tree.root->Update(0.1f);
    EXPECT_EQ(log, c.updated);
}

const Log kAllDrawn = {"draw root", "draw a", "draw a1", "draw b"};
const Log kAllUpdated = {"update root", "update a", "update a1", "update b"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawUpdateOrderTest,
    ::testing::Values(OrderCase{"plain", false, [](Tree&, Scene&, Log&) {}, kAllDrawn, kAllUpdated},
                      // Hidden clips are not drawn but still update.
                      OrderCase{"hidden",
                                false,
                                [](Tree& t, Scene&, Log&) { t.a->Show(false); },
                                {"draw root", "draw b"},
                                kAllUpdated},
                      // A mask that shares no bit with the scene's skips the whole subtree.
                      OrderCase{"masked_with_scene",
                                true,
                                [](Tree& t, Scene& s, Log&) {
                                    s.SetGroupMask(0x1);
                                    t.a->SetGroupMask(0x2);
                                    t.b->SetGroupMask(0x3);
                                },
                                {"draw root", "draw b"},
                                {"update root", "update b"}},
                      OrderCase{"masked_without_scene", false,
                                [](Tree& t, Scene& s, Log&) {
                                    s.SetGroupMask(0x1);
                                    t.a->SetGroupMask(0x2);
                                },
                                kAllDrawn, kAllUpdated},
                      // The modifier updates after the content and the children.
                      OrderCase{"modifiers",
                                false,
                                [](Tree& t, Scene&, Log& log) {
                                    t.a->SetTransModifier(
                                        std::make_shared<FixedModifier>(Transform2D(), "a", &log));
                                    t.root->SetTransModifier(std::make_shared<FixedModifier>(
                                        Transform2D(), "root", &log));
                                },
                                kAllDrawn,
                                {"update root", "update a", "update a1", "modifier a", "update b",
                                 "modifier root"}},
                      // The hooks wrap the content and the children.
                      OrderCase{"render_modifier",
                                false,
                                [](Tree& t, Scene&, Log& log) {
                                    t.a->SetRenderModifier(
                                        std::make_shared<RecordingRenderModifier>("", &log));
                                },
                                {"draw root", "before a", "draw a", "draw a1", "after a", "draw b"},
                                kAllUpdated}),
    [](const auto& info) { return std::string(info.param.name); });

class ClipDrawTest : public ::testing::Test {
protected:
    void SetUp() override { GuiGraphics::Acquire(graphics)->ClearCommands(); }
    void TearDown() override { GuiGraphics::Acquire(graphics)->ClearCommands(); }

    std::shared_ptr<Testing::SpyRenderer> spy = std::make_shared<Testing::SpyRenderer>();
    Testing::CurrentRendererScope scope{spy};
    Graphics graphics;
    Log log;
    Tree tree{&log};
};

std::shared_ptr<RecordingContent> ContentOf(const ClipPtr& clip) {
    return GetClipContentAs<RecordingContent>(clip);
}

// The content gets world x view; children get the view itself and compose
// their own world, so the view is applied once at every depth.
TEST_F(ClipDrawTest, ContentsGetWorldTimesViewOnce) {
    tree.root->SetPosition(10, 0);
    tree.a->SetPosition(1, 1);
    tree.root->DrawAt(graphics, 5, 7);

    const Vector2 a = ContentOf(tree.a)->lastDrawn.GetTranslation();
    const Vector2 a1 = ContentOf(tree.a1)->lastDrawn.GetTranslation();
    EXPECT_FLOAT_EQ(a.x, 16);
    EXPECT_FLOAT_EQ(a.y, 8);
    EXPECT_FLOAT_EQ(a1.x, 16);
    EXPECT_FLOAT_EQ(a1.y, 8);
    // The drawing reached the renderer with that matrix.
    ASSERT_EQ(spy->calls.size(), 4u);
    EXPECT_EQ(spy->calls[1], "FillRectWithMatrix([1,0,0,1,16,8],1,1,0xFF000000)");
}

// A draw-absolute clip draws itself and its subtree into the shared
// recording graphics; its siblings still draw into the frame.
TEST_F(ClipDrawTest, DrawAbsoluteGoesThroughTheRecordingGraphics) {
    tree.a->SetDrawAbsolute(true);
    EXPECT_TRUE(tree.a->IsDrawAbsolute());
    tree.root->DrawSimple(graphics);

    Graphics* recording = GuiGraphics::Acquire(graphics).get();
    EXPECT_EQ(ContentOf(tree.root)->lastGraphics, &graphics);
    EXPECT_EQ(ContentOf(tree.a)->lastGraphics, recording);
    EXPECT_EQ(ContentOf(tree.a1)->lastGraphics, recording);
    EXPECT_EQ(ContentOf(tree.b)->lastGraphics, &graphics);
    EXPECT_EQ(GuiGraphics::Acquire(graphics)->GetCommands().size(), 2u);
    EXPECT_EQ(spy->calls.size(), 2u);
}

// The modifier acts in the clip's own coordinates, before its local
// transform. After a draw the children keep the modified parent matrix
// while the clip's own world matrix stays unmodified.
TEST_F(ClipDrawTest, ModifierStepLeavesChildrenOnTheModifiedMatrix) {
    tree.a->SetRotation(kQuarter);
    tree.a->SetPosition(1, 1);
    tree.a->SetTransModifier(std::make_shared<FixedModifier>(Translation(3, 0), "a", &log));
    tree.root->DrawSimple(graphics);

    // (3,0) turned by the clip's quarter turn is (0,-3), then moved by (1,1).
    const Vector2 drawn = ContentOf(tree.a)->lastDrawn.GetTranslation();
    EXPECT_NEAR(drawn.x, 1, 1e-5);
    EXPECT_NEAR(drawn.y, -2, 1e-5);
    const Vector2 child = tree.a1->GetWorldPositionV();
    EXPECT_NEAR(child.x, 1, 1e-5);
    EXPECT_NEAR(child.y, -2, 1e-5);
    const Vector2 own = tree.a->GetWorldPositionV();
    EXPECT_FLOAT_EQ(own.x, 1);
    EXPECT_FLOAT_EQ(own.y, 1);

    // The next change of the clip puts the children back.
    tree.a->MoveBy(0, 0);
    EXPECT_FLOAT_EQ(tree.a1->GetWorldPositionV().y, 1);
}

// ApplyTransModifier multiplies the modifier in after the local transform,
// in the parent's coordinates, until the next rebuild.
TEST_F(ClipDrawTest, ApplyTransModifierActsAfterTheLocalTransform) {
    tree.a->ApplyTransModifier();  // no modifier: nothing
    EXPECT_FLOAT_EQ(tree.a1->GetWorldPositionV().x, 0);

    tree.a->SetRotation(kQuarter);
    tree.a->SetPosition(1, 1);
    tree.a->SetTransModifier(std::make_shared<FixedModifier>(Translation(3, 0), "a", &log));
    tree.a->ApplyTransModifier();
    EXPECT_NEAR(tree.a->GetWorldPositionV().x, 4, 1e-5);
    EXPECT_NEAR(tree.a1->GetWorldPositionV().x, 4, 1e-5);
    tree.a->SetPosition(1, 1);
    EXPECT_NEAR(tree.a1->GetWorldPositionV().x, 1, 1e-5);
}

class TestLocator : public System {
public:
    void CreatePlatformServices() override {}
    void SetZoomManager(std::shared_ptr<IZoomManager> zoom) { mZoomManager = std::move(zoom); }
};

TEST_F(ClipDrawTest, AbsoluteSizeTakesTheViewScale) {
    tree.a->SetUniformScale(2);
    tree.a->SetAbsoluteSize(true);
    EXPECT_TRUE(tree.a->IsAbsoluteSize());

    // Without a zoom manager the scale stays.
    ASSERT_EQ(System::GetInstance(), nullptr);
    tree.root->Update(0.1f);
    EXPECT_FLOAT_EQ(tree.a->GetScale().x, 2);

    // Zoomed in on half the game area: the view's x scale is 0.5.
    auto zoom = std::make_shared<WinZoomManager>();
    zoom->SetGameArea(1024, 768);
    zoom->SetWindowSize(1024, 768, false);
    zoom->ResetView();
    ViewRects rects;
    rects.zoomedIn = ViewRect(256, 192, 512, 384);
    rects.zoomedOut = ViewRect(0, 0, 1024, 768);
    zoom->ApplyViewRects(rects);
    zoom->SetZoom(1.0);
    zoom->UpdateMapping();
    TestLocator locator;
    locator.SetZoomManager(zoom);
    System::SetInstance(&locator);
    tree.root->Update(0.1f);
    System::SetInstance(nullptr);

    EXPECT_FLOAT_EQ(tree.a->GetScale().x, 0.5f);
    EXPECT_FLOAT_EQ(tree.a->GetScale().y, 0.5f);
    EXPECT_FLOAT_EQ(tree.a1->GetWorldMatrix().GetScale().x, 0.5f);
    EXPECT_FLOAT_EQ(tree.b->GetScale().x, 1);
}

// A callback run inside an update may remove the clip being updated, or a
// later sibling: the walk holds the clip it calls and re-reads the count.
class RemovingContent : public TRenderable {
public:
    std::unique_ptr<TClipContent> Clone() const override { return nullptr; }
    void Update(float) override {
        if (auto parent = victimParent.lock()) parent->RemoveChild(victim.lock());
    }
    std::weak_ptr<Clip> victimParent;
    std::weak_ptr<Clip> victim;
};

TEST_F(ClipDrawTest, UpdateSurvivesACallbackThatRemovesClips) {
    // a removes itself from root while its content updates: its children
    // still update (a is held for the step), and b, moved into a's place,
    // waits for the next update.
    auto remover = std::make_shared<RemovingContent>();
    remover->victimParent = tree.root;
    remover->victim = tree.a;
    tree.a->SetContent(remover);
    std::weak_ptr<Clip> a = tree.a;
    tree.a.reset();
    tree.a1.reset();
    tree.root->Update(0.1f);
    EXPECT_TRUE(a.expired());
    EXPECT_EQ(log, (Log{"update root", "update a1"}));
    EXPECT_EQ(tree.root->GetChildCount(), 1);
    log.clear();
    tree.root->Update(0.1f);
    EXPECT_EQ(log, (Log{"update root", "update b"}));
}

TEST(ClipColorTest, PacksArgbAndPushesChildrenFirst) {
    Log log;
    Tree tree(&log);
    tree.root->SetColorARGB(0x80FF0000u);
    const Color drawn = tree.root->GetDrawColor();
    EXPECT_EQ(drawn.r, 255);
    EXPECT_EQ(drawn.g, 0);
    EXPECT_EQ(drawn.b, 0);
    EXPECT_EQ(drawn.a, 128);
    EXPECT_EQ(log, (Log{"color a1 255,0,0,128", "color a 255,0,0,128", "color b 255,0,0,128",
                        "color root 255,0,0,128"}));

    // Own colour times inherited colour, pushed on.
    log.clear();
    tree.a->SetColor(Color(0, 255, 255, 255));
    EXPECT_EQ(log, (Log{"color a1 0,0,0,128", "color a 0,0,0,128"}));
    EXPECT_EQ(tree.a1->GetDrawColor().a, 128);
}

TEST(ClipColorTest, ALateChildKeepsItsInheritedColour) {
    Log log;
    Tree tree(&log);
    tree.root->SetColorARGB(0x80FF0000u);
    log.clear();
    auto late = RecordingClip("late", &log);
    ASSERT_TRUE(tree.root->AddChild(late));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(late->GetDrawColor().a, 255);
    EXPECT_EQ(late->GetDrawColor().g, 255);

    tree.root->SetColorARGB(0xFF00FF00u);
    EXPECT_EQ(late->GetDrawColor().g, 255);
    EXPECT_EQ(late->GetDrawColor().r, 0);
    // SetClipColor on a clip stores the inherited colour and pushes it on.
    late->SetClipColor(Color(0x40FFFFFFu));
    EXPECT_EQ(late->GetDrawColor().a, 64);
    EXPECT_EQ(GetClipContentAs<RecordingContent>(late)->clipColor.a, 64);
}

}  // namespace
}  // namespace Engine
