/*
 * Checks TWidgetControler, the content that ties a Widget to a Clip. Setting it places the widget
 * centred on the clip's world position, and later moves of the clip or its parent update that
 * place and the draw transform. Drawing the clip renders the widget into the same Graphics, and
 * the controller holds the widget only weakly, so a destroyed widget is simply skipped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/Widget.h"
#include "graphics/Graphics.h"
#include "scene/Clip.h"
#include "scene/TWidgetControler.h"

namespace Engine {
namespace {

class CountingWidget : public Widget {
public:
    int renders = 0;
    Graphics* renderedInto = nullptr;
    void Render(Graphics& g) override {
        ++renders;
        renderedInto = &g;
    }
};

// The widget is 100 by 40, so centring on the clip at (300, 200) puts its corner at (250, 180).
struct WidgetHost {
    WidgetHost() {
        widget->Place(0.0f, 0.0f, 100, 40);
        clip->SetPositionV(Vector2(300.0f, 200.0f));
        clip->SetContent(std::make_shared<TWidgetControler>(widget));
    }
    std::shared_ptr<CountingWidget> widget = std::make_shared<CountingWidget>();
    std::shared_ptr<Clip> clip = Clip::CreateNamed("button");
};

TEST(WidgetControlerTest, CentresTheWidgetOnTheClip) {
    WidgetHost host;
    EXPECT_FLOAT_EQ(host.widget->GetX(), 250.0f);
    EXPECT_FLOAT_EQ(host.widget->GetY(), 180.0f);
    EXPECT_EQ(host.widget->GetWidth(), 100);

    auto parent = Clip::CreateNamed("panel");
    parent->SetPositionV(Vector2(10.0f, 20.0f));
    parent->AddChild(host.clip);
    host.clip->SetUniformScale(2.0f);
    // The clip now sits at world (310, 220); centring uses the unscaled size, 310 − 50 = 260 and
    // 220 − 20 = 200, while the draw transform carries the scale 2 and the x offset 310.
    EXPECT_FLOAT_EQ(host.widget->GetX(), 260.0f);
    EXPECT_FLOAT_EQ(host.widget->GetY(), 200.0f);
    // The whole world matrix reaches the widget's drawing.
    EXPECT_FLOAT_EQ(host.widget->GetDrawTransform().m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(host.widget->GetDrawTransform().m[2][0], 310.0f);
}

TEST(WidgetControlerTest, DrawsTheWidgetInTheClipsPlace) {
    WidgetHost host;
    Graphics graphics;
    host.clip->DrawSimple(graphics);
    EXPECT_EQ(host.widget->renders, 1);
    EXPECT_EQ(host.widget->renderedInto, &graphics);
}

// No expectations: drawing, moving and updating after the widget is destroyed must simply
// complete.
TEST(WidgetControlerTest, DoesNothingOnceTheWidgetIsGone) {
    WidgetHost host;
    const std::weak_ptr<CountingWidget> gone = host.widget;
    host.widget.reset();
    ASSERT_TRUE(gone.expired());
    Graphics graphics;
    host.clip->DrawSimple(graphics);
    host.clip->SetPositionV(Vector2(1.0f, 1.0f));
    host.clip->Update(0.1f);
}

TEST(WidgetControlerTest, NeverKeepsTheWidgetAlive) {
    WidgetHost host;
    EXPECT_EQ(host.widget.use_count(), 1);
    host.clip.reset();
    EXPECT_EQ(host.widget.use_count(), 1);
}

}  // namespace
}  // namespace Engine
