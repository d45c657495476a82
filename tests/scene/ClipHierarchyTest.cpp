/*
 * Tests how Clip edits its child list: adding, copying, inserting, replacing, removing, moving and
 * reordering children, plus shallow and deep copies of a clip. Each parameterised case builds a
 * fresh World tree, runs one edit through a lambda, then checks three things: the success flag,
 * p's child names in order, and that the parent links and parent matrices of g, p and q still
 * agree. The detail tests then follow transforms, scene membership, ownership and lifetimes after
 * an edit. ClipCopyTest gives a source clip a child, content, a TWaver transform modifier and a
 * logging render modifier, so that CopyFrom, which shares them, can be set against CloneDeep,
 * which copies them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TWaver.h"

namespace Engine {
namespace {

using Testing::Log;
using Testing::RecordingContent;
using ClipPtr = std::shared_ptr<Clip>;
using Names = std::vector<std::string>;

// Names come back in list order, with "" for an unnamed child, so a case's whole expected order is
// compared as one vector.
Names ChildNames(const ClipPtr& clip) {
    Names names;
    for (const ClipPtr& child : clip->GetChildren()) names.push_back(child->GetName());
    return names;
}

// g (1000, 0)
//   p (100, 0)       the clip under test
//     x              holds content xContent
//     ""             unnamed
//     y
// q (500, 0)
//   m
// n                  no parent
struct World {
    // The positions lie on the x axis and add up to distinct world values: p sits at 1000 + 100 =
    // 1100, the number later checks expect for content placed under p.
    World() {
        g->SetPosition(1000, 0);
        p->SetPosition(100, 0);
        q->SetPosition(500, 0);
        EXPECT_TRUE(g->AddChild(p));
        x->SetContent(xContent);
        // This insertion order gives p the list x, "", y, which kUnchanged repeats.
        for (const ClipPtr& c : {x, unnamed, y}) EXPECT_TRUE(p->AddChild(c));
        EXPECT_TRUE(q->AddChild(m));
    }

    // Only g and p are made with this scene; the detail tests rely on clips created under p
    // joining it.
    std::shared_ptr<Scene> scene = std::make_shared<Scene>();
    ClipPtr g = Clip::Create("g", scene);
    ClipPtr p = Clip::Create("p", scene);
    ClipPtr q = Clip::CreateNamed("q");
    ClipPtr x = Clip::CreateNamed("x");
    ClipPtr unnamed = Clip::CreateNamed("");
    ClipPtr y = Clip::CreateNamed("y");
    ClipPtr m = Clip::CreateNamed("m");
    ClipPtr n = Clip::CreateNamed("n");
    ClipPtr stranger = Clip::CreateNamed("stranger");
    // xContent is attached to x, so a removal by this content finds x, while `content` belongs to
    // no clip until a case hands it to one.
    std::shared_ptr<RecordingContent> xContent = std::make_shared<RecordingContent>("x", nullptr);
    std::shared_ptr<RecordingContent> content = std::make_shared<RecordingContent>("c", nullptr);
};

struct EditCase {
    const char* name;
    // Clip-returning edits are turned into this flag through Made.
    std::function<bool(World&)> run;  // true for a result that is true or a clip
    // The value run must return for the case to pass, so refusals are listed as expected results.
    bool succeeds;
    Names order;  // p's children afterwards
};

// Google Test calls this to print a parameter, so a failing case is reported by its name instead
// of by the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture holds no state; every test builds its own World, so no case sees another's edits.
class ClipEditTest : public ::testing::TestWithParam<EditCase> {};

// Every list stays consistent with the links: each child's parent link is
// the clip that lists it, and its parent matrix is that clip's world matrix.
void ExpectLinksConsistent(const ClipPtr& owner) {
    // Only x is compared below, because every position set in World has y = 0.
    const Vector2 world = owner->GetWorldPositionV();
    for (const ClipPtr& child : owner->GetChildren()) {
        EXPECT_EQ(child->GetParent(), owner) << child->GetName() << " under " << owner->GetName();
        EXPECT_EQ(child->GetParentMatrix().GetTranslation().x, world.x) << child->GetName();
    }
}

// Besides the list itself, every case must leave p under g, which matters for the refused attempt
// to add g under p.
TEST_P(ClipEditTest, ChangesTheListOrNothing) {
    const EditCase& c = GetParam();
    World w;
    EXPECT_EQ(c.run(w), c.succeeds);
    EXPECT_EQ(ChildNames(w.p), c.order);
    // q is checked too, so a clip moved or copied out of q must leave q's list and links in
    // agreement.
    for (const ClipPtr& owner : {w.g, w.p, w.q}) ExpectLinksConsistent(owner);
    EXPECT_EQ(w.p->GetParent(), w.g);
}

// The order World builds; any refused edit must leave exactly this.
const Names kUnchanged = {"x", "", "y"};

// A null result counts as a refused edit.
bool Made(const ClipPtr& clip) {
    return clip != nullptr;
}

// In these cases a name already held by a child of p refuses the add and changes nothing, while an
// empty name never clashes. A reference clip that is not a child, such as stranger or nullptr,
// sends the insert to the end instead of failing it. The last lambda turns each EditCase name into
// the test's name.
INSTANTIATE_TEST_SUITE_P(
    AddingCopiesAndNewClips, ClipEditTest,
    ::testing::Values(
        EditCase{"named_new",
                 [](World& w) { return Made(w.p->AddChildNamed(w.content, "n")); },
                 true,
                 {"x", "", "y", "n"}},
        EditCase{"named_clash", [](World& w) { return Made(w.p->AddChildNamed(w.content, "x")); },
                 false, kUnchanged},
        EditCase{"named_empty",
                 [](World& w) { return Made(w.p->AddChildNamed(w.content, "")); },
                 true,
                 {"x", "", "y", ""}},
        EditCase{"forward",
                 [](World& w) { return Made(w.p->AddChildForward(w.content, "n")); },
                 true,
                 {"x", "", "y", "n"}},
        EditCase{"clip_from_other_parent",
                 [](World& w) { return Made(w.p->AddChildClip(w.m)); },
                 true,
                 {"x", "", "y", "m"}},
        EditCase{"clip_clash", [](World& w) { return Made(w.p->AddChildClip(w.x)); }, false,
                 kUnchanged},
        EditCase{"clip_empty", [](World& w) { return Made(w.p->AddChildClip(nullptr)); }, false,
                 kUnchanged},
        // The copy is made first, so a clip may take a copy of itself.
        EditCase{"clip_of_itself",
                 [](World& w) { return Made(w.p->AddChildClip(w.p)); },
                 true,
                 {"x", "", "y", "p"}},
        EditCase{"insert_copy_after",
                 [](World& w) { return Made(w.p->InsertChildNamed(w.x, w.m)); },
                 true,
                 {"x", "m", "", "y"}},
        EditCase{"insert_copy_reference_missing",
                 [](World& w) { return Made(w.p->InsertChildNamed(w.stranger, w.m)); },
                 true,
                 {"x", "", "y", "m"}},
        EditCase{"insert_copy_clash",
                 [](World& w) { return Made(w.p->InsertChildNamed(w.x, w.y)); }, false, kUnchanged},
        EditCase{"insert_new_after",
                 [](World& w) { return Made(w.p->InsertNewChildAfter(w.x, w.content, "n")); },
                 true,
                 {"x", "n", "", "y"}},
        EditCase{"insert_new_reference_missing",
                 [](World& w) { return Made(w.p->InsertNewChildAfter(nullptr, w.content, "n")); },
                 true,
                 {"x", "", "y", "n"}},
        EditCase{"insert_new_clash",
                 [](World& w) { return Made(w.p->InsertNewChildAfter(w.x, w.content, "y")); },
                 false, kUnchanged},
        EditCase{"insert_new_empty_name",
                 [](World& w) { return Made(w.p->InsertNewChildAfter(w.y, w.content, "")); },
                 true,
                 {"x", "", "y", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The names stay kUnchanged after a successful replace because the new child takes the name it
// replaces (at p's index 2 for "y"). A missing name fails, an empty name fails, and so does a copy
// of the unnamed clip.
INSTANTIATE_TEST_SUITE_P(
    Replacing, ClipEditTest,
    ::testing::Values(
        EditCase{"copy", [](World& w) { return Made(w.p->ReplaceChildWithCopy(w.m, "y", false)); },
                 true, kUnchanged},
        EditCase{"copy_of_unnamed_clip",
                 [](World& w) { return Made(w.p->ReplaceChildWithCopy(w.unnamed, "y", false)); },
                 false, kUnchanged},
        EditCase{"copy_name_missing",
                 [](World& w) { return Made(w.p->ReplaceChildWithCopy(w.m, "zz", false)); }, false,
                 kUnchanged},
        EditCase{"copy_of_itself",
                 [](World& w) { return Made(w.p->ReplaceChildWithCopy(w.p, "y", false)); }, true,
                 kUnchanged},
        EditCase{"content",
                 [](World& w) { return Made(w.p->ReplaceChildWithContent(w.content, "x", false)); },
                 true, kUnchanged},
        EditCase{"content_name_missing",
                 [](World& w) { return Made(w.p->ReplaceChildWithContent(w.content, "zz", true)); },
                 false, kUnchanged},
        // An empty name replaces nothing, even with an unnamed child there.
        EditCase{"content_empty_name",
                 [](World& w) { return Made(w.p->ReplaceChildWithContent(w.content, "", false)); },
                 false, kUnchanged}),
    [](const auto& info) { return std::string(info.param.name); });

// Removal by content finds x through xContent. Removal by the empty name fails even though p has
// an unnamed child.
INSTANTIATE_TEST_SUITE_P(
    Removing, ClipEditTest,
    ::testing::Values(
        EditCase{"by_content",
                 [](World& w) { return w.p->RemoveChildByContent(w.xContent); },
                 true,
                 {"", "y"}},
        EditCase{"by_other_content", [](World& w) { return w.p->RemoveChildByContent(w.content); },
                 false, kUnchanged},
        // Not the first child without a content.
        EditCase{"by_empty_content", [](World& w) { return w.p->RemoveChildByContent(nullptr); },
                 false, kUnchanged},
        EditCase{"by_name", [](World& w) { return w.p->RemoveChildByName("y"); }, true, {"x", ""}},
        EditCase{"by_empty_name", [](World& w) { return w.p->RemoveChildByName(""); }, false,
                 kUnchanged},
        EditCase{"child", [](World& w) { return w.p->RemoveChild(w.x); }, true, {"", "y"}},
        EditCase{"not_a_child", [](World& w) { return w.p->RemoveChild(w.m); }, false, kUnchanged},
        EditCase{"all",
                 [](World& w) {
                     // RemoveAllChildren returns nothing, so the lambda reports success itself.
                     w.p->RemoveAllChildren();
                     return true;
                 },
                 true,
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// AddChild and the two insert methods move the clip itself rather than a copy. They refuse
// nullptr, p itself, any ancestor of p and a clashing name. Unlike InsertChildNamed, they also
// refuse a reference that is not a child.
INSTANTIATE_TEST_SUITE_P(
    Moving, ClipEditTest,
    ::testing::Values(
        EditCase{"add_from_other_parent",
                 [](World& w) { return w.p->AddChild(w.m); },
                 true,
                 {"x", "", "y", "m"}},
        EditCase{
            "add_free", [](World& w) { return w.p->AddChild(w.n); }, true, {"x", "", "y", "n"}},
        EditCase{"add_clash",
                 [](World& w) {
                     // m is renamed before the add, so it now clashes with p's own x.
                     w.m->SetName("x");
                     return w.p->AddChild(w.m);
                 },
                 false, kUnchanged},
        EditCase{"add_unnamed",
                 [](World& w) { return w.p->AddChild(Clip::CreateNamed("")); },
                 true,
                 {"x", "", "y", ""}},
        // An unnamed child of its own moves to the end.
        EditCase{"add_own_unnamed_child",
                 [](World& w) { return w.p->AddChild(w.unnamed); },
                 true,
                 {"x", "y", ""}},
        EditCase{"add_empty", [](World& w) { return w.p->AddChild(nullptr); }, false, kUnchanged},
        EditCase{"add_itself", [](World& w) { return w.p->AddChild(w.p); }, false, kUnchanged},
        EditCase{"add_own_ancestor", [](World& w) { return w.p->AddChild(w.g); }, false,
                 kUnchanged},
        EditCase{"add_grandchild",
                 [](World& w) {
                     // n first goes under x, which makes it a grandchild of p; AddChild then takes
                     // it out of x and into p's list.
                     EXPECT_TRUE(w.x->AddChild(w.n));
                     return w.p->AddChild(w.n);
                 },
                 true,
                 {"x", "", "y", "n"}},
        EditCase{"before",
                 [](World& w) { return w.p->InsertChildBefore(w.y, w.m); },
                 true,
                 {"x", "", "m", "y"}},
        EditCase{"after",
                 [](World& w) { return w.p->InsertChildAfter(w.x, w.m); },
                 true,
                 {"x", "m", "", "y"}},
        EditCase{"after_last",
                 [](World& w) { return w.p->InsertChildAfter(w.y, w.n); },
                 true,
                 {"x", "", "y", "n"}},
        EditCase{"before_reference_missing",
                 [](World& w) { return w.p->InsertChildBefore(w.stranger, w.m); }, false,
                 kUnchanged},
        EditCase{"after_reference_missing",
                 [](World& w) { return w.p->InsertChildAfter(nullptr, w.m); }, false, kUnchanged},
        EditCase{"before_clash",
                 [](World& w) {
                     // Renaming m to y makes it clash, even though the insert lands before x and
                     // away from y.
                     w.m->SetName("y");
                     return w.p->InsertChildBefore(w.x, w.m);
                 },
                 false, kUnchanged},
        // The empty-name exemption does not hold for these two.
        EditCase{"before_unnamed",
                 [](World& w) { return w.p->InsertChildBefore(w.x, Clip::CreateNamed("")); }, false,
                 kUnchanged},
        EditCase{"after_unnamed",
                 [](World& w) { return w.p->InsertChildAfter(w.x, Clip::CreateNamed("")); }, false,
                 kUnchanged},
        EditCase{"after_own_ancestor", [](World& w) { return w.p->InsertChildAfter(w.x, w.g); },
                 false, kUnchanged},
        EditCase{"before_itself", [](World& w) { return w.p->InsertChildBefore(w.x, w.p); }, false,
                 kUnchanged}),
    [](const auto& info) { return std::string(info.param.name); });

// m's local position 3 survives the move, and its world x is 1000 (g) + 100 (p) + 3 = 1103. The
// path joins the names from the top ancestor down with dots.
TEST(ClipEditDetailTest, MovingKeepsTheLocalTransformAndTakesTheNewParentMatrix) {
    World w;
    w.m->SetPosition(3, 4);
    ASSERT_TRUE(w.p->AddChild(w.m));
    EXPECT_TRUE(w.q->GetChildren().empty());
    EXPECT_EQ(w.m->GetPositionV().x, 3);
    EXPECT_EQ(w.m->GetWorldPositionV().x, 1103);
    EXPECT_EQ(w.m->GetPath(), "g.p.m");
}

// AddChildClip returns a new clip and leaves m under q. m has no position of its own, so the
// copy's x stays 0 after m is changed.
TEST(ClipEditDetailTest, AddedCopiesAreIndependentOfTheirSource) {
    World w;
    ClipPtr copy = w.p->AddChildClip(w.m);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, w.m);
    EXPECT_EQ(w.m->GetParent(), w.q);
    w.m->SetPosition(50, 50);
    w.m->SetName("renamed");
    EXPECT_EQ(copy->GetPositionV().x, 0);
    EXPECT_EQ(copy->GetName(), "m");

    // New clips join the parent's scene.
    ClipPtr made = w.p->AddChildNamed(w.content, "n");
    EXPECT_EQ(made->GetScene(), w.scene);
    EXPECT_EQ(made->GetContent(), w.content);
    // The new clip's local position is 0, so the content sees p's world translation: 1000 + 100 =
    // 1100.
    EXPECT_EQ(w.content->world.GetTranslation().x, 1100);
}

// Each replace runs once with keep false and once with keep true. With keep false the copy keeps
// m's own transform: position 1, scale 1, rotation 0, world x 1100 + 1 = 1101. With keep true it
// takes y's transform: position 7, scale 2, rotation 0.5, world x 1100 + 7 = 1107. Either way it
// lands at y's index 2.
TEST(ClipEditDetailTest, ReplacingKeepsTheIndexAndOptionallyTheTransform) {
    for (const bool keep : {false, true}) {
        World w;
        w.y->SetPosition(7, 8);
        w.y->SetUniformScale(2);
        w.y->SetRotation(0.5f);
        w.m->SetPosition(1, 1);
        ClipPtr copy = w.p->ReplaceChildWithCopy(w.m, "y", keep);
        ASSERT_TRUE(copy);
        EXPECT_EQ(w.p->GetChildAt(2), copy);
        EXPECT_EQ(copy->GetName(), "y");
        EXPECT_EQ(w.m->GetName(), "m");
        EXPECT_EQ(w.y->GetParent(), nullptr);
        EXPECT_EQ(copy->GetPositionV().x, keep ? 7 : 1);
        EXPECT_EQ(copy->GetScale().x, keep ? 2 : 1);
        EXPECT_EQ(copy->GetRotation(), keep ? 0.5f : 0);
        EXPECT_EQ(copy->GetWorldPositionV().x, keep ? 1107 : 1101);

        // x had no position of its own, so the new clip's content sees 1100 whichever transform is
        // kept.
        ClipPtr made = w.p->ReplaceChildWithContent(w.content, "x", keep);
        ASSERT_TRUE(made);
        EXPECT_EQ(w.p->GetChildAt(0), made);
        EXPECT_EQ(made->GetContent(), w.content);
        EXPECT_EQ(w.x->GetParent(), nullptr);
        EXPECT_EQ(w.content->world.GetTranslation().x, 1100);
    }
}

// x has content but no children; RemoveAllChildren clears its content as well.
TEST(ClipEditDetailTest, RemovingAllAlsoDropsTheContent) {
    World w;
    w.x->RemoveAllChildren();
    EXPECT_EQ(w.x->GetContent(), nullptr);
}

// survivor is held outside World, so when World is destroyed it loses its parent link and its path
// shrinks to its own name, but it keeps its own child. unnamed was held only by World and p's
// list, so its weak pointer expires.
TEST(ClipEditDetailTest, ChildrenHeldElsewhereOutliveTheirParent) {
    ClipPtr survivor;
    std::weak_ptr<Clip> lost;
    {
        World w;
        survivor = w.y;
        lost = w.unnamed;
        ClipPtr grandchild = Clip::CreateNamed("gc");
        ASSERT_TRUE(w.y->AddChild(grandchild));
    }
    ASSERT_TRUE(survivor);
    EXPECT_EQ(survivor->GetParent(), nullptr);
    EXPECT_EQ(survivor->GetPath(), "y");
    EXPECT_EQ(survivor->GetChildCount(), 1);  // its own children stay
    EXPECT_TRUE(lost.expired());
}

// SetParent ignores p as its own parent, and x as p's parent since x is p's child; in both cases p
// stays under g. IsDescendantOf counts a clip as its own descendant and is false for nullptr.
// SetParent(nullptr) detaches p.
TEST(ClipEditDetailTest, SetParentRefusesCycles) {
    World w;
    w.p->SetParent(w.p);
    EXPECT_EQ(w.p->GetParent(), w.g);
    w.p->SetParent(w.x);
    EXPECT_EQ(w.p->GetParent(), w.g);
    EXPECT_TRUE(w.x->IsDescendantOf(w.g));
    EXPECT_TRUE(w.x->IsDescendantOf(w.x));
    EXPECT_FALSE(w.g->IsDescendantOf(w.x));
    EXPECT_FALSE(w.x->IsDescendantOf(nullptr));
    w.p->SetParent(nullptr);
    EXPECT_EQ(w.p->GetParent(), nullptr);
}

// run returns nothing; order is p's child names afterwards.
struct ReorderCase {
    const char* name;
    std::function<void(World&)> run;
    Names order;
};

class ClipReorderTest : public ::testing::TestWithParam<ReorderCase> {};

// Reordering touches no links or parent matrices.
TEST_P(ClipReorderTest, MovesWithinTheList) {
    World w;
    w.x->SetParentMatrixV(Testing::Translation(-9, 0));
    GetParam().run(w);
    EXPECT_EQ(ChildNames(w.p), GetParam().order);
    EXPECT_EQ(w.x->GetParentMatrix().GetTranslation().x, -9);
    EXPECT_EQ(w.x->GetParent(), w.p);
}

// BringChildToFront moves a child to the end of the list and SendChildToBack moves it to the
// start. MoveChildAfter puts the child at the end when the reference is the child itself or not in
// the list. A clip that is not p's child (m, n) moves nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipReorderTest,
    ::testing::Values(
        ReorderCase{"front", [](World& w) { w.p->BringChildToFront(w.x); }, {"", "y", "x"}},
        ReorderCase{"back", [](World& w) { w.p->SendChildToBack(w.y); }, {"y", "x", ""}},
        ReorderCase{
            "after_other", [](World& w) { w.p->MoveChildAfter(w.x, w.unnamed); }, {"", "x", "y"}},
        ReorderCase{
            "after_itself", [](World& w) { w.p->MoveChildAfter(w.x, w.x); }, {"", "y", "x"}},
        ReorderCase{"after_stranger",
                    [](World& w) { w.p->MoveChildAfter(w.x, w.stranger); },
                    {"", "y", "x"}},
        ReorderCase{"stranger_after", [](World& w) { w.p->MoveChildAfter(w.m, w.x); }, kUnchanged},
        ReorderCase{"stranger_front", [](World& w) { w.p->BringChildToFront(w.m); }, kUnchanged},
        ReorderCase{"stranger_back", [](World& w) { w.p->SendChildToBack(w.n); }, kUnchanged}),
    [](const auto& info) { return std::string(info.param.name); });

// SetUp advances the waver by 0.25 before attaching it, so copies can be checked for carrying that
// time. The render modifier and content both write to log, so drawing can be traced. source is
// added to parent last, so CopyFrom can be seen taking the parent link.
class ClipCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(source->AddChild(child));
        source->SetContent(content);
        waver->SetXWave(10, 2);
        waver->Update(0.25f);
        source->SetTransModifier(waver);
        source->SetRenderModifier(std::make_shared<Testing::RecordingRenderModifier>("", &log));
        source->SetPosition(5, 6);
        source->SetColorARGB(0x80FF0000u);
        source->SetVisible(false);
        source->SetGroupMask(0x4);
        source->SetDrawAbsolute(true);
        source->SetAbsoluteSize(true);
        ASSERT_TRUE(parent->AddChild(source));
    }

    Log log;
    std::shared_ptr<Scene> scene = std::make_shared<Scene>();
    ClipPtr parent = Clip::Create("parent", scene);
    ClipPtr source = Clip::Create("source", scene);
    ClipPtr child = Clip::Create("child", scene);
    std::shared_ptr<RecordingContent> content = std::make_shared<RecordingContent>("s", &log);
    std::shared_ptr<TWaver> waver = std::make_shared<TWaver>();
};

// These settings must match after either kind of copy; only the x of the position and the alpha of
// the color are compared.
void ExpectSameSettings(const Clip& copy, const Clip& source) {
    EXPECT_EQ(copy.GetName(), source.GetName());
    EXPECT_EQ(copy.GetPositionV().x, source.GetPositionV().x);
    EXPECT_EQ(copy.GetDrawColor().a, source.GetDrawColor().a);
    EXPECT_EQ(copy.IsVisible(), source.IsVisible());
    EXPECT_EQ(copy.GetGroupMask(), source.GetGroupMask());
    EXPECT_EQ(copy.IsDrawAbsolute(), source.IsDrawAbsolute());
    EXPECT_EQ(copy.IsAbsoluteSize(), source.IsAbsoluteSize());
    EXPECT_EQ(copy.GetScene(), source.GetScene());
}

// A shallow copy shares the content, the modifier, the child clip itself and the parent link, and
// GetSelf still returns source.
TEST_F(ClipCopyTest, CopyFromSharesEverything) {
    // The copy starts with an empty name and no scene; the checks show CopyFrom overwriting both.
    Clip copy("", std::weak_ptr<Scene>());
    copy.CopyFrom(*source);
    ExpectSameSettings(copy, *source);
    EXPECT_EQ(copy.GetContent(), source->GetContent());
    EXPECT_EQ(copy.GetTransModifier(), source->GetTransModifier());
    EXPECT_EQ(copy.GetChildAt(0), child);
    EXPECT_EQ(copy.GetParent(), parent);
    EXPECT_EQ(copy.GetSelf().get(), source.get());
}

// A deep copy has no parent and its own self link. Its child is a new clip named "child" whose
// parent is the copy. Its content is a different RecordingContent; only the scene is shared.
TEST_F(ClipCopyTest, CloneDeepSharesOnlyTheScene) {
    ClipPtr copy = source->CloneDeep();
    ExpectSameSettings(*copy, *source);
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetSelf().get(), copy.get());
    ASSERT_EQ(copy->GetChildCount(), 1);
    EXPECT_NE(copy->GetChildAt(0), child);
    EXPECT_EQ(copy->GetChildAt(0)->GetParent(), copy);
    EXPECT_EQ(copy->GetChildAt(0)->GetName(), "child");
    EXPECT_NE(copy->GetContent(), source->GetContent());
    ASSERT_TRUE(GetClipContentAs<RecordingContent>(copy));

    // The modifier is a copy that continues from the same state.
    auto copiedWaver = std::dynamic_pointer_cast<TWaver>(copy->GetTransModifier());
    ASSERT_TRUE(copiedWaver);
    EXPECT_NE(copiedWaver, waver);
    EXPECT_EQ(copiedWaver->GetTime(), 0.25f);
    waver->Update(0.1f);
    copiedWaver->Update(0.1f);
    EXPECT_EQ(copiedWaver->GetMatrix().GetTranslation().x, waver->GetMatrix().GetTranslation().x);
    waver->Update(0.1f);
    EXPECT_EQ(copiedWaver->GetTime(), waver->GetTime() - 0.1f);

    // Later changes to the source do not reach the copy.
    source->SetPosition(0, 0);
    child->SetName("changed");
    EXPECT_EQ(copy->GetPositionV().x, 5);
    EXPECT_EQ(copy->GetChildAt(0)->GetName(), "child");

    // The render modifier was cloned too (the clone tags itself with ').
    copy->SetVisible(true);
    copy->SetDrawAbsolute(false);
    Graphics graphics;
    log.clear();
    copy->DrawSimple(graphics);
    EXPECT_EQ(log, (Log{"before source'", "draw s", "after source'"}));
}

// A content of type UncopyableContent is dropped from the deep copy, while the source keeps its
// own.
TEST_F(ClipCopyTest, AContentThatCannotBeCopiedIsLeftOut) {
    source->SetContent(std::make_shared<Testing::UncopyableContent>());
    ClipPtr copy = source->CloneDeep();
    EXPECT_EQ(copy->GetContent(), nullptr);
    EXPECT_NE(source->GetContent(), nullptr);
}

}  // namespace
}  // namespace Engine
