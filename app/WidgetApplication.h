#pragma once
// What the widget tree asks of the application: to set the renderer's
// mapping for a widget that draws through its own view.

namespace Engine {

class Widget;

class WidgetApplication {
public:
    virtual ~WidgetApplication() = default;
    // Null means the top screen's view, or the default one.
    virtual void ApplyWidgetView(Widget* widget) = 0;
};

}  // namespace Engine
