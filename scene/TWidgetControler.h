#pragma once
// Hosts a GUI widget in a clip: keeps the widget's rectangle centred on the
// clip's world position, hands it the clip's world matrix for drawing, and
// draws it in the clip's place in the draw order. The widget is held
// weakly: the screen owns it, and once it is gone the controller places and
// draws nothing. A widget host cannot be copied, so a deep copy of its clip
// has no content.
#include <cstdint>
#include <memory>

#include "scene/TClipContent.h"

namespace Engine {

class Widget;

class TWidgetControler : public TUpdatable {
public:
    explicit TWidgetControler(const std::weak_ptr<Widget>& widget);
    ~TWidgetControler() override;

    // No object.
    std::unique_ptr<TClipContent> Clone() const override;
    // The widget's own render step, while it is alive and drawing is enabled;
    // the matrix is not used.
    void Draw(Graphics& graphics, const Transform2D& matrix) override;
    void SetWorldMatrix(const Transform2D& matrix) override;

protected:
    std::shared_ptr<Widget> GetWidget() const { return mWidget.lock(); }
    bool IsEnabled() const { return mEnabled != 0; }

private:
    std::weak_ptr<Widget> mWidget;
    // Empty here; released with the controller.
    std::shared_ptr<void> mSecondLink;
    uint8_t mEnabled = 1;
    uint8_t mSpare = 0;
};

}  // namespace Engine
