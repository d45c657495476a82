// What a screen does with its controls' button events: caption colours,
// sounds, state animations, check boxes, sliders and menu targets.
#include "app/IZoomManager.h"
#include "app/InputManager.h"
#include "app/System.h"
#include "app/WidgetManager.h"
#include "foundation/Conversions.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "scene/Clip.h"
#include "scene/TRenderableString.h"

namespace {

// True only when an input manager exists and reports touch input. The enter and leave handlers use
// it to play no sounds under touch.
bool TouchActive() {
    const auto input = Engine::System::GetInputManager();
    return input && input->IsTouchActive();
}

// The pointer's game position in the space of the control clip's parent.
bool PointerInParentSpace(const TMenuControl& control, Engine::Vector2& point) {
    const std::shared_ptr<Engine::Clip> clip = control.GetClip();
    const auto zoom = Engine::System::GetZoomManager();
    if (!clip || !zoom) return false;
    const std::shared_ptr<Engine::Clip> parent = clip->GetParent();
    // A clip without a parent inverts the identity, so the point stays in game coordinates.
    // Returns false and leaves point unchanged when the clip or the zoom manager is missing.
    Engine::Transform2D inverse = parent ? parent->GetWorldMatrix() : Engine::Transform2D();
    inverse.Invert();
    point = inverse.TransformPoint(zoom->GetPointerGamePosition());
    return true;
}

// Turned on by a press and off by a click; a missing manager is ignored.
void SetPointerPressed(Engine::WidgetManager* manager, bool pressed) {
    if (manager != nullptr) manager->SetFollowTouchMoves(pressed);
}

}  // namespace

// Recolours the caption only for an enabled control with text, so a disabled caption keeps the
// colour SetEnabled gave it.
void TMenuBase::ColorStep(TMenuControl& control, uint32_t argb) {
    if (!control.IsEnabled() || control.GetDisplayText().empty()) return;
    if (const auto text = control.GetTextContent()) text->SetTextColor(Engine::Color(argb));
}

// Reports the finished drag once through OnControlChanged and then clears it. The local copy keeps
// the control alive while the handler runs.
void TMenuBase::EndDrag() {
    if (!mDragControl) return;
    const ControlPtr control = mDragControl;
    OnControlChanged(control);
    mDragControl.reset();
}

// Only the primary button counts. The anchor is the pointer in the clip's parent space, and
// OnButtonDrag measures each move against it. A press also ends any drag still open.
void TMenuBase::OnButtonPress(int id, int buttonIndex, int /*clickCount*/) {
    if (buttonIndex != 0) return;
    SetPointerPressed(GetWidgetManager(), true);
    const ControlPtr control = FindControlById(id);
    if (control && control->mWidget && control->GetClip()) {
        Engine::Vector2 point;
        if (PointerInParentSpace(*control, point)) control->mDragAnchor = point;
    }
    if (control) {
        ColorStep(*control, control->mPushColor);
        PlaySound(control->mClickSound);
        control->PlayAnimation("Press", nullptr);
    }
    EndDrag();
}

// Moves a slider knob by the pointer's movement since the anchor, clamped to
// mSliderMin..mSliderMax on its axis, with the other axis set to 0. Example: knob x 10, anchor
// 100, pointer 130 gives 40; with limits 0 and 30 the knob lands at 30 and the anchor becomes 130.
void TMenuBase::OnButtonDrag(int id, int /*x*/, int /*y*/) {
    const ControlPtr control = FindControlById(id);
    if (!control || !control->mWidget || control->mSliderKind == ESliderKind::None) return;
    const std::shared_ptr<Engine::Clip> clip = control->GetClip();
    Engine::Vector2 point;
    if (!clip || !PointerInParentSpace(*control, point)) return;
    const Engine::Vector2 knob = clip->GetPositionV() + (point - control->mDragAnchor);
    const Engine::Vector2 placed =
        control->mSliderKind == ESliderKind::Horizontal
            ? Engine::Vector2(Engine::ClampFloat(knob.x, control->mSliderMin, control->mSliderMax),
                              0.0f)
            : Engine::Vector2(0.0f,
                              Engine::ClampFloat(knob.y, control->mSliderMin, control->mSliderMax));
    control->mDragAnchor = point;
    clip->SetPositionV(placed);
    // OnControlDrag fires only on the first move of a drag; OnSliderChanged fires on every move.
    if (!mDragControl) OnControlDrag(control);
    mDragControl = control;
    OnSliderChanged(mDragControl);
}

void TMenuBase::OnButtonClick(int id, int buttonIndex) {
    if (buttonIndex != 0) return;
    SetPointerPressed(GetWidgetManager(), false);
    // A handler may close this screen; it lives to the end of this one.
    const std::shared_ptr<TMenuBase> keep = GetSelf();
    const ControlPtr control = FindControlById(id);
    // A release that ends a drag on this same control is not a click: there is no toggle, no
    // handler and no target.
    if (!control || control != mDragControl) {
        if (control && control->mWidget) {
            if (control->HasCheckState()) {
                control->ToggleCheck();
                OnCheckChanged(control);
            } else {
                OnControlClick(control);
            }
            // Replaces the push colour set on press with the hover or rest colour.
            ColorStep(*control, control->mWidget->IsHovered() ? control->mOverColor
                                                              : control->mColor);
        }
        const std::shared_ptr<IGameApplication> application = GetApplication();
        const std::shared_ptr<TMenuManager> menus =
            application ? application->GetMenuManager() : nullptr;
        if (control && menus) {
            // Copies: the calls may release the control.
            const std::string dialog = control->mDialogTarget;
            const std::string next = control->mNextTarget;
            // When both are set, the dialog target opens before the next target switches screens.
            if (!dialog.empty()) menus->ShowDialogTarget(dialog);
            if (!next.empty()) menus->GoToTarget(next);
        }
    }
    EndDrag();
}

void TMenuBase::OnButtonEnter(int id) {
    const ControlPtr control = FindControlById(id);
    if (!control) return;
    // Entering while the button is held restores the pressed look; otherwise the control shows the
    // focus look.
    const bool pressed = control->mWidget && control->mWidget->IsPressed();
    if (control->mWidget) OnControlEnter(control);
    ColorStep(*control, pressed ? control->mPushColor : control->mOverColor);
    if (!TouchActive()) PlaySound(control->mEnterSound);
    control->PlayAnimation(pressed ? "Press" : "Focus", nullptr);
}

void TMenuBase::OnButtonLeave(int id) {
    const ControlPtr control = FindControlById(id);
    if (control) {
        if (control->mWidget) OnControlLeave(control);
        ColorStep(*control, control->mColor);
        if (!TouchActive()) PlaySound(control->mLeaveSound);
        control->PlayAnimation("Normal", nullptr);
    }
    // Leaving the control ends a drag, so OnControlChanged is reported even without a release on
    // it.
    EndDrag();
}
