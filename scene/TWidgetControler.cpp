/*
 * Places and draws a weakly held widget from a clip's world matrix.
 */
#include "scene/TWidgetControler.h"

#include "app/Widget.h"

namespace Engine {

TWidgetControler::TWidgetControler(const std::weak_ptr<Widget>& widget) : mWidget(widget) {}

TWidgetControler::~TWidgetControler() = default;

std::unique_ptr<TClipContent> TWidgetControler::Clone() const {
    return nullptr;
}

void TWidgetControler::Draw(Graphics& graphics, const Transform2D&) {
    // The widget is locked on each call, so one released by its owner is skipped rather than
    // touched.
    const std::shared_ptr<Widget> widget = mWidget.lock();
    if (widget && mEnabled != 0) widget->Render(graphics);
}

void TWidgetControler::SetWorldMatrix(const Transform2D& matrix) {
    const std::shared_ptr<Widget> widget = mWidget.lock();
    if (!widget) return;
    const Vector2 position = matrix.GetTranslation();
    // The matrix gives the centre, so half the size is taken off: at (100, 50) a 40 x 20 widget
    // moves to (80, 40).
    widget->MoveTo(position.x - static_cast<float>(widget->GetWidth()) * 0.5f,
                   position.y - static_cast<float>(widget->GetHeight()) * 0.5f);
    widget->SetDrawTransform(matrix);
}

}  // namespace Engine
