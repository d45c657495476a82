#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ContentTestSupport.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRectRenderable.h"

namespace Engine {
namespace {

using Testing::ContentImage;
using ClipPtr = std::shared_ptr<Clip>;

// An 8 x 4 image solid only in its left half.
std::shared_ptr<ContentImage> LeftHalfImage() {
    auto image = std::make_shared<ContentImage>(8, 4);
    image->SetHitMap({"11110000", "11110000", "11110000", "11110000"});
    return image;
}

ClipPtr ImageClip(const std::string& name, const std::shared_ptr<Image>& image) {
    auto clip = Clip::CreateNamed(name);
    clip->SetContent(std::make_shared<TImageExRenderable>(image));
    return clip;
}

struct HitCase {
    const char* name;
    float x, y;  // world
    bool hit;
};

class HitTestWorldTest : public ::testing::TestWithParam<HitCase> {};

// The clip at (100, 50), turned a quarter and scaled 2: its local x axis
// points up the screen.
TEST_P(HitTestWorldTest, MapsTheWorldPointOntoTheHitMap) {
    const HitCase& c = GetParam();
    auto image = LeftHalfImage();
    ClipPtr clip = ImageClip("c", image);
    clip->SetRotation(1.5707964f);
    clip->SetUniformScale(2.0f);
    clip->SetPositionV(Vector2(100.0f, 50.0f));
    EXPECT_EQ(clip->HitTestWorld(c.x, c.y), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Points, HitTestWorldTest,
                         ::testing::Values(HitCase{"Centre", 100.0f, 50.0f, false},
                                           // local (2, 0): the right half
                                           HitCase{"AboveTheCentre", 100.0f, 46.0f, false},
                                           // local (-2, 0): the left half
                                           HitCase{"BelowTheCentre", 100.0f, 54.0f, true},
                                           // local (-7, 0): past the image
                                           HitCase{"PastTheEnd", 100.0f, 64.0f, false}),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(HitTestTest, OnlyAnImageContentCanBeHit) {
    auto image = std::make_shared<ContentImage>(4, 4);
    ClipPtr withImage = ImageClip("image", image);
    EXPECT_TRUE(withImage->HitTest(1000.0f, -1000.0f));  // no hit map: everywhere

    ClipPtr empty = Clip::CreateNamed("empty");
    EXPECT_FALSE(empty->HitTest(0.0f, 0.0f));
    ClipPtr rect = Clip::CreateNamed("rect");
    rect->SetContent(std::make_shared<TRectRenderable>(100.0f, 100.0f));
    EXPECT_FALSE(rect->HitTest(0.0f, 0.0f));
}

// root (no content) at (10, 0)
//   a: image, hidden, left half solid, at (0, 0) below root
//     a1: image, no hit map
//   b: image, no hit map, outside the scene's groups
class FindClipAtTest : public ::testing::Test {
protected:
    FindClipAtTest() {
        root->SetPositionV(Vector2(10.0f, 0.0f));
        root->AddChild(a);
        a->AddChild(a1);
        root->AddChild(b);
        a->SetVisible(false);
        scene->SetGroupMask(1);
        b->SetGroupMask(2);
    }
    std::shared_ptr<ContentImage> halfImage = LeftHalfImage();
    std::shared_ptr<ContentImage> plainImage = std::make_shared<ContentImage>(8, 4);
    std::shared_ptr<Scene> scene = std::make_shared<Scene>();
    ClipPtr root = Clip::Create("root", scene);
    ClipPtr a = ImageClip("a", halfImage);
    ClipPtr a1 = ImageClip("a1", plainImage);
    ClipPtr b = ImageClip("b", plainImage);
};

TEST_F(FindClipAtTest, AsksTheClipBeforeItsChildrenAndTheLowestChildFirst) {
    EXPECT_EQ(root->FindClipAt(8.0f, 0.0f), a);    // a's solid half, though a is hidden
    EXPECT_EQ(root->FindClipAt(12.0f, 0.0f), a1);  // a misses, its child answers everywhere
    a->RemoveChild(a1);
    EXPECT_EQ(root->FindClipAt(12.0f, 0.0f), b);  // group masks do not count either
    root->RemoveChild(b);
    EXPECT_EQ(root->FindClipAt(12.0f, 0.0f), nullptr);
}

TEST_F(FindClipAtTest, LocalPointsGoThroughTheWorldMatrix) {
    // Root's local (-2, 0) is world (8, 0): a's solid half.
    EXPECT_EQ(root->FindClipAtLocal(-2.0f, 0.0f), a);
    root->SetContent(std::make_shared<TImageExRenderable>(plainImage));
    EXPECT_EQ(root->FindClipAtLocal(-2.0f, 0.0f), root);
}

}  // namespace
}  // namespace Engine
