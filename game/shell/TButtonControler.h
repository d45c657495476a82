#pragma once
// The clip content that places a control's button and draws it in the
// scene's order. The button itself draws nothing in the widget manager's
// pass; here its draw-nothing flag is lifted for the one render step.
#include <memory>

#include "scene/TWidgetControler.h"

class TButtonControler : public Engine::TWidgetControler {
public:
    explicit TButtonControler(const std::weak_ptr<Engine::Widget>& widget)
        : Engine::TWidgetControler(widget) {}

    // A button with an empty normal image draws nothing; a widget that is
    // no framework button draws as any hosted widget.
    void Draw(Engine::Graphics& graphics, const Engine::Transform2D& matrix) override;
};
