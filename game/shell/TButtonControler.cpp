/*
 * Draws a hosted framework button in the scene's draw order by lifting its hidden-drawing flag for
 * one render. Any other widget falls back to the base controller's drawing.
 */
#include "game/shell/TButtonControler.h"

#include "app/ButtonEx.h"

void TButtonControler::Draw(Engine::Graphics& graphics, const Engine::Transform2D& matrix) {
    const std::shared_ptr<Engine::Widget> widget = GetWidget();
    if (!widget) return;
    auto* button = dynamic_cast<Engine::ButtonEx*>(widget.get());
    if (button == nullptr) {
        TWidgetControler::Draw(graphics, matrix);
        return;
    }
    if (button->GetImage(Engine::ButtonWidget::kNormalImage).empty()) return;
    const bool hidden = button->IsHiddenDrawing();
    // The previous flag is put back after Render, so the widget manager's own pass still skips the
    // button.
    button->SetHiddenDrawing(false);
    button->Render(graphics);
    button->SetHiddenDrawing(hidden);
}
