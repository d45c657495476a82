#pragma once
// One control of a screen: a button, check box or slider built from a
// struct variable of the screen file. It owns its button widget and refers
// to its "Button" clip in the screen's scene, whose child "Text" carries the
// caption. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Vector2.h"

namespace Engine {
class Clip;
class TRenderableString;
}  // namespace Engine

class TButtonEx;

struct ESliderKind {
    enum TYPE : int32_t { None = 0, Horizontal = 1, Vertical = 2 };
};

class TMenuControl {
public:
    // Both the normal and the checked image name images the resource
    // manager knows.
    bool HasCheckState() const;
    // The widget exists and is not disabled.
    bool IsEnabled() const;
    // The clip exists and it and every ancestor are visible.
    bool IsVisible() const;
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    void Check();
    void Uncheck();
    void ToggleCheck();
    // -1 when the clip is gone.
    float GetSliderValue() const;
    void SetSliderValue(float value);
    // The caption's text key; empty for a raw caption.
    std::string GetText() const;
    std::wstring GetDisplayText() const;
    // Into the caption and its outline and shadow copies.
    void SetText(const std::wstring& text);
    void SetTextKey(const std::string& key);
    // The caption key's text followed by `suffix` ("Sofa (0/1)"), or the key
    // caption + suffix where the text table holds one.
    void AppendToCaption(const std::string& suffix);
    std::string GetDisabledImageName() const;
    const std::string& GetStateName() const { return mStateName; }
    // "Kill" + the current state, "Init" + the new one, then the new one,
    // each started by the end of the one before, then the callback.
    void PlayAnimation(const std::string& state, std::function<void()> callback);

    std::shared_ptr<Engine::Clip> GetClip() const { return mClip.lock(); }
    std::shared_ptr<Engine::Clip> GetTextClip() const;
    std::shared_ptr<Engine::TRenderableString> GetTextContent() const;
    const std::shared_ptr<TButtonEx>& GetWidget() const { return mWidget; }
    std::shared_ptr<TMenuControl> GetSelf() const { return mSelf.lock(); }

    int32_t mId = 0;
    std::string mName;
    std::weak_ptr<TMenuControl> mSelf;
    std::shared_ptr<TButtonEx> mWidget;
    std::weak_ptr<Engine::Clip> mClip;
    std::string mClickSound;
    std::string mEnterSound;
    std::string mLeaveSound;
    Engine::Vector2 mOffset;
    std::string mNextTarget;
    std::string mDialogTarget;
    Engine::Vector2 mDragAnchor;
    uint32_t mColor = 0xFF000000u;
    uint32_t mOverColor = 0xFF000000u;
    uint32_t mPushColor = 0xFF000000u;
    uint32_t mOutlineColor = 0xFFFFFFFFu;
    float mOutlineWidth = 0.0f;
    uint32_t mDisabledColor = 0xFF000000u;
    std::string mDisabledImage;
    std::string mCheckedDisabledImage;
    std::string mUncheckedDisabledImage;
    std::string mNormalImage;
    std::string mCheckedImage;
    bool mChecked = false;
    int32_t mSliderKind = ESliderKind::None;
    float mSliderMin = 0.0f;
    float mSliderMax = 0.0f;
    float mValueMin = 0.0f;
    float mValueMax = 0.0f;
    std::string mStateName;
    bool mBackground = false;
    bool mHasOverImage = false;
    bool mHasPushImage = false;

private:
    // Sets the widget's images for the checked flag under the enabled rule.
    void ApplyCheckImages(bool checked);
};
