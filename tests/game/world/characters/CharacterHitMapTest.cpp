// The character's hit map over images of the software Direct3D 9 device:
// part rectangles, alpha masks and the switch between them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CharacterTestSupport.h"
#include "renderer_dx9/RendererFixture.h"
#include "scene/TImageExRenderable.h"

namespace {

class CharacterHitMap : public D3D9RendererTest::RendererFixture {};

TEST_F(CharacterHitMap, RectanglesMasksAndTheirRoundTrip) {
    MakeRenderer();
    // 4 x 2 pixels; two of them clear.
    const uint32_t o = 0x00FFFFFFu;
    const uint32_t x = 0xFFFFFFFFu;
    ImageOf(4, 2, {x, o, x, x, x, x, x, o});
    const std::shared_ptr<Engine::Image> image = images_.back();

    const auto clip = Engine::Clip::CreateNamed("Nurse");
    clip->SetPositionV(Engine::Vector2(100.0f, 200.0f));
    const auto body = Engine::Clip::CreateNamed("Body");
    body->SetPositionV(Engine::Vector2(10.0f, 0.0f));
    body->SetContent(std::make_shared<Engine::TImageExRenderable>(image));
    clip->AddChild(body);
    const auto shadow = Engine::Clip::CreateNamed("Shadow");  // no image: no part
    clip->AddChild(shadow);

    const auto character = CharacterTest::Make(nullptr, clip, nullptr);
    EXPECT_TRUE(character->IsHitMapEmpty());
    EXPECT_FALSE(character->BuildHitMapFromClip(shadow));
    ASSERT_TRUE(character->BuildHitMap({shadow, body}));
    ASSERT_EQ(character->GetHitParts().size(), 1u);
    EXPECT_FLOAT_EQ(character->GetHitWidth(), 4.0f);
    EXPECT_FLOAT_EQ(character->GetHitHeight(), 2.0f);

    // The anchor is the middle of the bottom edge: the image spans local
    // x 8 to 12 and y -2 to 0.
    const struct {
        int x, y;
        bool rectangle;
        bool mask;
    } points[] = {
        {8, -2, true, true},    // lx = 0 hits
        {12, -2, false, false}, // lx = width misses
        {9, -2, true, false},   // a clear pixel
        {11, -1, true, false},
        {10, -1, true, true},
        {8, 0, false, false},   // below the bottom edge
        {7, -1, false, false},
    };
    for (const bool rectangle : {false, true, false}) {
        character->SetRectangleHitTest(rectangle);
        EXPECT_EQ(character->IsRectangleHitTest(), rectangle);
        EXPECT_EQ(character->GetHitParts().front()->mMask != nullptr, !rectangle);
        for (const auto& p : points) {
            const bool expected = rectangle ? p.rectangle : p.mask;
            EXPECT_EQ(character->HitTestLocal(p.x, p.y), expected)
                << p.x << "," << p.y << (rectangle ? " rectangle" : " mask");
            EXPECT_EQ(character->HitTest(100 + p.x, 200 + p.y), expected);
        }
    }
    EXPECT_EQ(character->FindHitPart(8, -2)->mClip, body);
    character->ClearHitMap();
    EXPECT_TRUE(character->IsHitMapEmpty());
    EXPECT_FLOAT_EQ(character->GetHitWidth(), 0.0f);
    EXPECT_FALSE(character->HitTestLocal(8, -2));
}

}  // namespace
