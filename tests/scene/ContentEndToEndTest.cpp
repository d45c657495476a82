// A screen-like scene file (a background strip, a text, a rectangle and a
// framed box, with a button hosted by a widget controller added after the
// load) loaded with the real resource manager and drawn by the Direct3D 9
// renderer into memory.
#include <gtest/gtest.h>

#include <memory>

#include "ContentSceneFixture.h"
#include "app/ButtonWidget.h"
#include "graphics/Graphics.h"
#include "scene/TWidgetControler.h"

namespace SceneContentTest {
namespace {

constexpr uint32_t kClear = 0xFF202020u;
constexpr uint32_t kCyan = 0xFF00FFFFu;

class ContentEndToEndTest : public ContentSceneFixture {};

TEST_F(ContentEndToEndTest, DrawsTheLoadedScreen) {
    Engine::Testing::TextTable texts({{"TITLE", L"HELLO"}});
    bool loaded = false;
    std::shared_ptr<Engine::Clip> root = LoadRoot(
        // The red first cell with its left edge at x = 10, centred on y = 40.
        "<Image name='background' Path='IMAGE_STRIP' align='left' transx='10' transy='40'/>"
        "<text name='title' sFont='FONT_TEST' sText='L#TITLE' transx='128' transy='90'/>"
        "<FilledRect name='box' width='40' height='20' transx='60' transy='150' "
        "color='0xFF00FFFF'/>"
        // Filled 60 x 40 around (180, 140); the border's top edge covers
        // y 116..124.
        "<Frame name='panel' width='60' height='40' transx='180' transy='140' "
        "color='0xFF000000' borderIm='IMAGE_BORDER' cornerIm='IMAGE_CORNER'/>"
        "<clip name='button' transx='200' transy='60'/>",
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    ASSERT_EQ(root->GetChildCount(), 5);

    auto button = std::make_shared<Engine::ButtonWidget>(1, nullptr);
    button->Place(0.0f, 0.0f, 40, 20);
    root->FindChild("button")->SetContent(std::make_shared<Engine::TWidgetControler>(button));
    EXPECT_FLOAT_EQ(button->GetX(), 180.0f);
    EXPECT_FLOAT_EQ(button->GetY(), 50.0f);

    Engine::D3D9Renderer& renderer = *renderer_;
    renderer.SetClearColor(kClear);
    ASSERT_TRUE(renderer.BeginFrame());
    Engine::Graphics graphics;
    // As a frame does: the text restores the clip it found, so one must be set.
    graphics.SetClipRectangle(0.0f, 0.0f, 256.0f, 192.0f);
    scene->Update(0.0f);
    scene->Draw(graphics);
    ASSERT_TRUE(renderer.EndFrame());

    EXPECT_EQ(Pixel(60, 150), kCyan);         // the rectangle's centre
    EXPECT_EQ(Pixel(12, 40), kRed);           // inside the cell, by its left edge
    EXPECT_EQ(Pixel(108, 40), kRed);          // by its right edge: the green cell is not drawn
    EXPECT_EQ(Pixel(8, 40), kClear);          // left of the written place
    EXPECT_EQ(Pixel(180, 118), kBorder);      // the frame's top edge
    EXPECT_EQ(Pixel(180, 140), 0xFF000000u);  // its fill
}

}  // namespace
}  // namespace SceneContentTest
