/*
 * Implements a menu control's state on its button widget and clips. Enabled and check states
 * choose which images the widget shows. Slider values map linearly to the clip's position between
 * two limits. Captions are written through the "Text" child clip. SetEnabled, Check and Uncheck
 * all set images through ApplyCheckImages, so the disabled image is used whenever the widget is
 * inactive. PlayAnimation hands each step to TMenuBase::PlayControlState and chains the steps by
 * callbacks that hold the control weakly.
 */
#include "game/shell/TMenuControl.h"

#include <algorithm>

#include "app/IResourceManager.h"
#include "app/System.h"
#include "foundation/Conversions.h"
#include "foundation/ITextTable.h"
#include "foundation/Strings.h"
#include "game/shell/ScreenResources.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TextClips.h"
#include "scene/Clip.h"
#include "scene/TRenderableString.h"


bool TMenuControl::HasCheckState() const {
    return FindKnownImage(mNormalImage) != nullptr && FindKnownImage(mCheckedImage) != nullptr;
}

bool TMenuControl::IsEnabled() const {
    return mWidget && !mWidget->IsInactive();
}

bool TMenuControl::IsVisible() const {
    std::shared_ptr<Engine::Clip> clip = GetClip();
    if (!clip) return false;
    // Walks up through every ancestor, so one hidden clip anywhere above hides the control.
    for (; clip; clip = clip->GetParent())
        if (!clip->IsVisible()) return false;
    return true;
}

void TMenuControl::SetVisible(bool visible) {
    if (const std::shared_ptr<Engine::Clip> clip = GetClip()) clip->Show(visible);
    if (mWidget) mWidget->SetShown(visible);
}

std::shared_ptr<Engine::Clip> TMenuControl::GetTextClip() const {
    const std::shared_ptr<Engine::Clip> clip = GetClip();
    return clip ? clip->FindChild("Text") : nullptr;
}

std::shared_ptr<Engine::TRenderableString> TMenuControl::GetTextContent() const {
    return Engine::GetClipContentAs<Engine::TRenderableString>(GetTextClip());
}

void TMenuControl::SetEnabled(bool enabled) {
    // Returns when the requested state already holds, so the images and colours are not applied a
    // second time.
    if (!GetClip() || !mWidget || enabled == IsEnabled()) return;
    const std::shared_ptr<Engine::Clip> text = GetTextClip();
    if (!enabled) {
        mWidget->SetInactive(true);
        if (text) text->SetColorARGB(mDisabledColor);
        if (HasCheckState()) {
            // Same state, images under the disabled rule.
            ToggleCheck();
            ToggleCheck();
        } else {
            mWidget->SetImage(Engine::ButtonWidget::kNormalImage, GetDisabledImageName());
        }
        return;
    }
    mWidget->SetInactive(false);
    if (text) text->SetColorARGB(mColor);
    if (HasCheckState()) {
        // Each pair of calls ends on the current check state and reapplies the images now that the
        // widget is active again.
        if (mChecked) {
            Uncheck();
            Check();
        } else {
            Check();
            Uncheck();
        }
    } else {
        mWidget->SetImage(Engine::ButtonWidget::kNormalImage, mNormalImage);
    }
}

void TMenuControl::ApplyCheckImages(bool checked) {
    if (!HasCheckState() && !mChecked) return;
    mChecked = checked;
    if (!mWidget) return;
    const bool enabled = IsEnabled();
    const std::string disabled = GetDisabledImageName();
    mWidget->SetImage(Engine::ButtonWidget::kNormalImage,
                      enabled ? (checked ? mCheckedImage : mNormalImage) : disabled);
    const std::string& normal = mWidget->GetImage(Engine::ButtonWidget::kNormalImage);
    // Without their own hover or press images, those states reuse the normal image just set, or
    // the disabled one. The button then keeps the same picture on hover and press.
    if (!mHasOverImage)
        mWidget->SetImage(Engine::ButtonWidget::kHoverImage, enabled ? normal : disabled);
    if (!mHasPushImage)
        mWidget->SetImage(Engine::ButtonWidget::kPressedImage, enabled ? normal : disabled);
}

void TMenuControl::Check() {
    ApplyCheckImages(true);
}

void TMenuControl::Uncheck() {
    ApplyCheckImages(false);
}

void TMenuControl::ToggleCheck() {
    if (!HasCheckState()) return;
    if (mChecked)
        Uncheck();
    else
        Check();
}

// Maps the knob position linearly from mSliderMin..mSliderMax onto mValueMin..mValueMax and clamps
// the result. Example: limits 0 and 200, values 0 and 1, knob x 50 gives 0.25. An empty or
// reversed position range returns mValueMin, and a control that is not a slider returns
// mSliderMin.
float TMenuControl::GetSliderValue() const {
    const std::shared_ptr<Engine::Clip> clip = GetClip();
    if (!clip) return -1.0f;
    if (mSliderKind == ESliderKind::None) return mSliderMin;
    const Engine::Vector2 position = clip->GetPositionV();
    const float p = mSliderKind == ESliderKind::Horizontal ? position.x : position.y;
    const float range = mSliderMax - mSliderMin;
    if (!(range > 0.0f)) return mValueMin;
    const float value = mValueMin + (p - mSliderMin) / range * (mValueMax - mValueMin);
    return Engine::ClampFloat(value, mValueMin, mValueMax);
}

// The inverse of GetSliderValue: with the same limits, 0.25 places the knob at x 50. The other
// axis is reset to 0, as OnButtonDrag also does.
void TMenuControl::SetSliderValue(float value) {
    const std::shared_ptr<Engine::Clip> clip = GetClip();
    if (!clip || mSliderKind == ESliderKind::None) return;
    value = Engine::ClampFloat(value, mValueMin, mValueMax);
    const float range = mValueMax - mValueMin;
    const float p = range > 0.0f
                        ? mSliderMin + (value - mValueMin) / range * (mSliderMax - mSliderMin)
                        : mSliderMin;
    clip->SetPositionV(mSliderKind == ESliderKind::Horizontal ? Engine::Vector2(p, 0.0f)
                                                               : Engine::Vector2(0.0f, p));
}

std::string TMenuControl::GetText() const {
    const auto text = GetTextContent();
    return text ? text->GetTextKey() : std::string();
}

std::wstring TMenuControl::GetDisplayText() const {
    const auto text = GetTextContent();
    return text ? text->GetText() : std::wstring();
}

void TMenuControl::SetText(const std::wstring& text) {
    if (const std::shared_ptr<Engine::Clip> clip = GetTextClip()) SetTextClip(clip, text);
}

void TMenuControl::SetTextKey(const std::string& key) {
    if (const std::shared_ptr<Engine::Clip> clip = GetTextClip()) SetTextKeyClip(clip, key);
}

void TMenuControl::AppendToCaption(const std::string& suffix) {
    const std::string caption = GetText();
    if (caption.empty()) return;
    Engine::ITextTable* table = Engine::GetTextTable();
    std::wstring text;
    // With caption key "Sofa" and suffix " (0/1)", the key "Sofa (0/1)" becomes the caption when
    // the table holds it.
    if (table && table->TryGetText(caption + suffix, text)) {
        SetTextKey(caption + suffix);
        return;
    }
    // A key with the progress glued on names no text: the caption's own
    // text carries the progress instead.
    if (!table || !table->TryGetText(caption, text)) text = Engine::WidenString(caption);
    // When neither the table nor the key gives text, the widened key itself is shown, followed by
    // the suffix.
    SetText(text + Engine::WidenString(suffix));
}

std::string TMenuControl::GetDisabledImageName() const {
    // Check boxes choose their disabled image by the current check state; other controls use a
    // single image.
    if (!HasCheckState()) return mDisabledImage;
    return mChecked ? mCheckedDisabledImage : mUncheckedDisabledImage;
}

void TMenuControl::PlayAnimation(const std::string& state, std::function<void()> callback) {
    // Plays nothing when the control has no owning shared pointer. The Kill step uses the state
    // name current at this call.
    const std::shared_ptr<TMenuControl> self = GetSelf();
    if (!self) return;
    // The chain holds the control weakly: a closed screen ends it.
    const std::weak_ptr<TMenuControl> weak = self;
    auto finish = [weak, state, callback] {
        if (const std::shared_ptr<TMenuControl> control = weak.lock())
            TMenuBase::PlayControlState(control, state, callback);
    };
    auto init = [weak, state, finish] {
        if (const std::shared_ptr<TMenuControl> control = weak.lock())
            TMenuBase::PlayControlState(control, "Init" + state, finish);
    };
    // Starts the chain. Each lambda locks the control again, so once the control is released the
    // remaining steps are skipped and the callback is not run.
    TMenuBase::PlayControlState(self, "Kill" + mStateName, init);
}
