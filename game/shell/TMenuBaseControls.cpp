// Building a screen's controls from the struct variables of its screen file,
// and the controls' state animations.
#include <cfloat>
#include <vector>

#include "app/IResourceManager.h"
#include "app/InputManager.h"
#include "app/System.h"
#include "app/WidgetManager.h"
#include "foundation/SaturatingCast.h"
#include "foundation/Strings.h"
#include "foundation/Transform2D.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/ScreenResources.h"
#include "game/shell/TButtonControler.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TextClips.h"
#include "graphics/Image.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TRenderableString.h"
#include "scene/TTimeAnimation.h"
#include "scene/sVar.h"

namespace {

// The largest float stands for an absent field, whatever the getter says.
bool ReadOptionalFloat(const Engine::sVar& variable, const char* name, float& out) {
    variable.GetFloat(name, out, FLT_MAX);
    // out is overwritten even when the field is absent, so callers use it only when this returns
    // true or reset it, as ParseControl does for min_value and max_value.
    return out != FLT_MAX;
}

std::string ReadText(const Engine::sVar& variable, const char* name,
                     const std::string& fallback = std::string()) {
    std::string value;
    variable.GetString(name, value, fallback);
    return value;
}

bool ReadBool(const Engine::sVar& variable, const char* name, bool fallback) {
    bool value = fallback;
    variable.GetBool(name, value, fallback);
    return value;
}

float ReadFloat(const Engine::sVar& variable, const char* name, float fallback) {
    float value = fallback;
    variable.GetFloat(name, value, fallback);
    return value;
}

uint32_t ReadColor(const Engine::sVar& variable, const char* name, uint32_t fallback) {
    // Colours pass through int, and the cast back gives the same 32 bits, so 0xFF000000 survives
    // the round trip.
    int value = static_cast<int>(fallback);
    variable.GetInt(name, value, static_cast<int>(fallback));
    return static_cast<uint32_t>(value);
}

// A "restrict" list that names this platform.
bool RestrictedHere(const std::string& list) {
    std::vector<std::string> items;
    // The list is lowered and split on commas, each item is trimmed, and a leading '!' is dropped.
    // So "PC", " pc" and "!pc" all count.
    Engine::SplitString(Engine::ToLower(list), items, ",", true);
    for (std::string item : items) {
        item = Engine::TrimString(item);
        if (!item.empty() && item[0] == '!') item.erase(0, 1);
        if (item == "pc") return true;
    }
    return false;
}

bool TouchActive() {
    const auto input = Engine::System::GetInputManager();
    // A missing input manager counts as no touch.
    return input && input->IsTouchActive();
}

std::shared_ptr<Engine::Clip> AddCaptionClip(const std::shared_ptr<Engine::Clip>& parent,
                                             const std::string& name, Engine::Font* font,
                                             const std::string& key, const std::wstring& raw,
                                             bool isRaw, int hAlign, int vAlign, uint32_t color,
                                             const Engine::Vector2& position) {
    // A raw caption gets an empty key and its text is set directly. Otherwise the text id is
    // passed as the string's key.
    auto content = std::make_shared<Engine::TRenderableString>(isRaw ? std::string() : key, font);
    if (isRaw) content->SetRawText(raw);
    content->SetHAlign(hAlign);
    content->SetVAlign(vAlign);
    content->SetTextColor(Engine::Color(color));
    const std::shared_ptr<Engine::Clip> clip = parent->AddChildForward(content, name);
    // The position is set only if the clip was added. A failed add returns null, and ParseControl
    // does not check it.
    if (clip) clip->SetPositionV(position);
    return clip;
}

}  // namespace

TMenuBase::ControlPtr TMenuBase::ParseControl(const std::string& name, int32_t /*x*/,
                                              int32_t /*y*/, const Engine::sVar& variable) {
    // A name that is already a control, or a screen without a scene, builds nothing, which keeps
    // control names unique.
    if (FindControlByName(name) || !mScene) return nullptr;

    const std::string normal = ReadText(variable, "normal");
    std::string over = ReadText(variable, "over");
    const std::string push = ReadText(variable, "push");
    const std::string disabled = ReadText(variable, "disabled");
    const std::string checkDisabled = ReadText(variable, "check_disabled");
    const std::string uncheckDisabled = ReadText(variable, "uncheck_disabled");
    const std::string hostPath = ReadText(variable, "clip");
    float posX = 0.0f;
    float posY = 0.0f;
    const bool hasX = ReadOptionalFloat(variable, "x", posX);
    const bool hasY = ReadOptionalFloat(variable, "y", posY);
    float width = ReadFloat(variable, "width", -1.0f);
    float height = ReadFloat(variable, "height", -1.0f);
    const std::string fontId = ReadText(variable, "font", "FONT_DEFAULT");
    const std::string text = ReadText(variable, "text");
    const uint32_t color = ReadColor(variable, "color", 0xFF000000u);
    // The over, push and disabled colours default to the plain colour read just above, so unset
    // ones match it.
    const uint32_t overColor = ReadColor(variable, "over_color", color);
    const uint32_t pushColor = ReadColor(variable, "push_color", color);
    const uint32_t outlineColor = ReadColor(variable, "outline_color", 0xFFFFFFFFu);
    const uint32_t disabledColor = ReadColor(variable, "disabled_color", color);
    const uint32_t shadow = ReadColor(variable, "shadow", 0);
    const float shadowDistance = ReadFloat(variable, "shadow_distance", 1.75f);
    const float shadowAngle = ReadFloat(variable, "shadow_angle", -45.0f);
    const float outline = ReadFloat(variable, "outline", 0.0f);
    const bool visible = ReadBool(variable, "visible", true);
    const std::string align = ReadText(variable, "align");
    const std::string valign = ReadText(variable, "valign");
    const std::string textAlign = ReadText(variable, "text_align");
    const std::string textVAlign = ReadText(variable, "text_valign");
    const std::string slide = ReadText(variable, "slide");
    float sliderMin = 0.0f;
    float sliderMax = 0.0f;
    float valueMin = 0.0f;
    float valueMax = 0.0f;
    const bool hasMin = ReadOptionalFloat(variable, "min", sliderMin);
    const bool hasMax = ReadOptionalFloat(variable, "max", sliderMax);
    // Unlike min and max, min_value and max_value fall back to 0 and 1 when absent.
    if (!ReadOptionalFloat(variable, "min_value", valueMin)) valueMin = 0.0f;
    if (!ReadOptionalFloat(variable, "max_value", valueMax)) valueMax = 1.0f;
    const bool enable = ReadBool(variable, "enable", true);
    const bool disableHitMap = ReadBool(variable, "disable_hit_map", false);

    // These early returns come after every field is read. A restricted or debug control takes no
    // id and no clip.
    if (RestrictedHere(ReadText(variable, "restrict"))) return nullptr;
    if (ReadBool(variable, "debug", false)) return nullptr;

    // "#word" is the literal caption; anything else a text id.
    bool rawCaption = false;
    std::wstring caption;
    if (!text.empty() && text[0] == '#') {
        rawCaption = true;
        caption = Engine::WidenString(text.substr(1));
    } else if (!text.empty()) {
        const std::shared_ptr<IGameApplication> application = GetApplication();
        // A text id the application cannot resolve, or no application at all, leaves the caption
        // empty, so no caption clips are made.
        if (!application || !application->TryGetText(text, caption)) caption.clear();
    }
    // Under touch input the hover image becomes the pressed one, and mHasOverImage then follows
    // push.
    if (TouchActive()) over = push;

    auto control = std::make_shared<TMenuControl>();
    // The id is taken here, but the counter advances only once the control is added at the end, so
    // a control rejected on the way leaves its id to the next one.
    control->mId = mNextControlId;
    control->mName = name;
    control->mSelf = control;
    control->mNextTarget = ReadText(variable, "next");
    control->mDialogTarget = ReadText(variable, "dialog");
    control->mNormalImage = normal;
    // Disabled images fall back in a chain: check_disabled and uncheck_disabled fall back to
    // disabled, and disabled falls back to normal. With only normal set to "btn", all three are
    // "btn".
    control->mDisabledImage = disabled.empty() ? normal : disabled;
    control->mCheckedDisabledImage = checkDisabled.empty() ? control->mDisabledImage : checkDisabled;
    control->mUncheckedDisabledImage =
        uncheckDisabled.empty() ? control->mDisabledImage : uncheckDisabled;
    control->mCheckedImage = ReadText(variable, "check");
    control->mChecked = ReadBool(variable, "checked", false);
    control->mColor = color;
    control->mOverColor = overColor;
    control->mPushColor = pushColor;
    control->mOutlineColor = outlineColor;
    control->mDisabledColor = disabledColor;
    control->mOutlineWidth = outline;
    control->mBackground = ReadBool(variable, "background", false);
    control->mHasOverImage = !over.empty();
    control->mHasPushImage = !push.empty();
    control->mClickSound = ReadText(variable, "click");
    control->mEnterSound = ReadText(variable, "enter");
    control->mLeaveSound = ReadText(variable, "leave");

    // The widget reports to this screen as its button listener, under the control's id.
    auto widget = std::make_shared<TButtonEx>(control->mId, this);
    widget->SetImage(Engine::ButtonWidget::kNormalImage, normal);
    widget->SetImage(Engine::ButtonWidget::kHoverImage, over);
    widget->SetImage(Engine::ButtonWidget::kPressedImage, push);
    Engine::Font* font = FindFont(fontId);
    widget->ChooseFont(font);
    // Drawn by its clip, in scene order, not by the widget manager.
    widget->SetHiddenDrawing(true);
    widget->SetFiltering(ReadBool(variable, "filtering", true));
    control->mWidget = widget;

    // Without a normal image there is no pixel hit test. The size comes from the measured caption,
    // then 64 for anything still unset, so no caption and no size gives a 64x64 box.
    if (normal.empty()) {
        widget->EnablePixelHitTest(false);
        if (font != nullptr && !caption.empty()) {
            const Engine::Vector2 size = MeasureMultilineText(font, caption);
            if (width < 0.0f) width = size.x;
            if (height < 0.0f) height = size.y;
        }
        if (width < 0.0f) width = 64.0f;
        if (height < 0.0f) height = 64.0f;
    } else {
        // Looked up first: turning the hit test on asks for the image, which
        // declares a name the manager does not know.
        if (Engine::Image* image = FindKnownImage(normal)) {
            // A width or height given in the file wins over the image's scaled size.
            if (width < 0.0f) width = image->GetScaledWidth();
            if (height < 0.0f) height = image->GetScaledHeight();
        }
        widget->EnablePixelHitTest(!disableHitMap);
        // Missing hover and pressed images reuse the normal image.
        if (over.empty()) widget->SetImage(Engine::ButtonWidget::kHoverImage, normal);
        if (push.empty()) widget->SetImage(Engine::ButtonWidget::kPressedImage, normal);
    }
    // The float size is clamped into int range rather than overflowing.
    widget->PlaceWithHitRect(0.0f, 0.0f, Engine::SaturatingCast<int>(width),
                             Engine::SaturatingCast<int>(height));

    // The offset turns the clip position into the button's left, right, top or bottom edge instead
    // of its centre. For example, align "left" with width 120 shifts the button 60 to the right.
    Engine::Vector2 offset(0.0f, 0.0f);
    if (align == "left") offset.x += width / 2.0f;
    if (align == "right") offset.x -= width / 2.0f;
    if (valign == "top") offset.y += height / 2.0f;
    if (valign == "bottom") offset.y -= height / 2.0f;
    control->mOffset = offset;
    // Horizontal codes are -1 left, 1 right and 0 centred. Vertical codes are 1 top, 2 bottom and
    // 0 centred.
    const int hAlign = textAlign == "left" ? -1 : textAlign == "right" ? 1 : 0;
    const int vAlign = textVAlign == "top" ? 1 : textVAlign == "bottom" ? 2 : 0;

    const std::shared_ptr<Engine::Clip> root = mScene->GetRootClip();
    if (!root) return nullptr;
    std::shared_ptr<Engine::Clip> host;
    if (!hostPath.empty()) {
        // The host path is tried first as a child of the root, then across the scene.
        host = root->FindChild(hostPath);
        if (!host) host = mScene->FindClip(hostPath);
    }
    if (!host) {
        // Without a host, a new clip under the root holds the control. mDummyCount is never reset,
        // so names such as "Dummy3_1" stay unique even when ids restart after Init.
        host = root->AddChildNamed(nullptr, "Dummy" + std::to_string(control->mId) + "_" +
                                                std::to_string(++mDummyCount));
        if (!host) return nullptr;
    }
    // One control per host clip.
    if (host->FindChild("Button")) return nullptr;
    const std::shared_ptr<Engine::Clip> clip = host->AddChildNamed(nullptr, "Button");
    if (!clip) return nullptr;
    control->mClip = clip;
    // Only coordinates given in the file replace the clip's current position. Either axis can be
    // set alone.
    if (hasX || hasY) {
        const Engine::Vector2 position = clip->GetPositionV();
        clip->SetPositionV(Engine::Vector2(hasX ? posX : position.x, hasY ? posY : position.y));
    }
    // The inner clip drives the widget through a weak pointer, so the scene does not keep the
    // widget alive. It sits at the alignment offset.
    const std::shared_ptr<Engine::Clip> inner = clip->AddChildForward(
        std::make_shared<TButtonControler>(std::weak_ptr<Engine::Widget>(widget)), "Button");
    if (inner) inner->SetPositionV(offset);

    if (font != nullptr && !caption.empty()) {
        static const float kOutline[8][2] = {{-1, 0}, {1, 0},  {0, 1},  {0, -1},
                                             {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        // An outline takes precedence over a shadow. With both set, only the eight outline copies
        // are made, each shifted by outline units toward one of eight neighbouring directions.
        if (outline > 0.0f && outlineColor != 0) {
            for (int i = 0; i < 8; ++i)
                AddCaptionClip(clip, std::string("Text") + kShadowSuffixes[i + 1], font, text,
                               caption, rawCaption, hAlign, vAlign, outlineColor,
                               offset + Engine::Vector2(kOutline[i][0], kOutline[i][1]) * outline);
        } else if (shadow != 0 && shadowDistance > 0.0f) {
            Engine::Transform2D rotation;
            // The shadow direction is the unit x vector rotated by shadow_angle. With the defaults
            // of -45 degrees and 1.75, the shadow sits about 1.24 units off the caption on each
            // axis.
            rotation.MakeRotationDegrees(shadowAngle);
            const Engine::Vector2 direction = rotation.TransformPoint(Engine::Vector2(1.0f, 0.0f));
            AddCaptionClip(clip, "TextShadow", font, text, caption, rawCaption, hAlign, vAlign,
                           shadow, offset + direction * shadowDistance);
        }
        AddCaptionClip(clip, "Text", font, text, caption, rawCaption, hAlign, vAlign, color, offset);
    }

    const int32_t kind = slide == "horizontal" ? ESliderKind::Horizontal
                         : slide == "vertical" ? ESliderKind::Vertical
                                               : ESliderKind::None;
    // A slider needs min and max given and max_value not below min_value. Otherwise the slider
    // fields are left untouched.
    if (kind != ESliderKind::None && hasMin && hasMax && !(valueMax < valueMin)) {
        control->mSliderKind = kind;
        control->mSliderMin = sliderMin;
        control->mSliderMax = sliderMax;
        control->mValueMin = valueMin;
        control->mValueMax = valueMax;
    }

    widget->SetHitMaskImage(normal);
    control->SetVisible(visible);
    control->SetEnabled(enable);
    // The widget joins the manager now only if the screen is attached. Otherwise
    // OnAttachedToManager attaches it later with the others.
    if (Engine::WidgetManager* manager = GetWidgetManager()) manager->AttachChild(widget.get());
    mControls.push_back(control);
    widget->SetControl(control);
    ++mNextControlId;
    // Every new control starts on its "Normal" state, with no callback.
    PlayControlState(control, "Normal", nullptr);
    return control;
}

void TMenuBase::PlayControlState(const ControlPtr& control, const std::string& state,
                                 std::function<void()> callback) {
    if (!control) return;
    const std::shared_ptr<Engine::Clip> clip = control->GetClip();
    if (!clip) return;
    const std::shared_ptr<Engine::TTimeAnimation> timeline =
        GetPivotParentAnimation(clip->GetParent());
    if (!timeline) return;
    const std::string end = "End" + state;
    // Both the state's frame and its "End" frame must exist, such as "Over" and "EndOver".
    // Otherwise the callback runs at once.
    if (!timeline->HasNamedFrame(state) || !timeline->HasNamedFrame(end)) {
        if (callback) callback();
        return;
    }
    std::string name = state;
    // The Init and Kill prefixes are stripped from the recorded name, so playing "InitNormal"
    // records "Normal".
    if (name.compare(0, 4, "Init") == 0 || name.compare(0, 4, "Kill") == 0) name.erase(0, 4);
    control->mStateName = name;
    // The scene owns the timeline, and the handler it holds must not keep
    // the timeline alive.
    const std::weak_ptr<Engine::TTimeAnimation> weak = timeline;
    // The handler removes itself from the end frame, so it fires once. The callback is first
    // copied into a local so it stays usable if removing the handler destroys this lambda.
    timeline->AddNamedFrameHandler(end, [weak, end, callback] {
        const std::function<void()> next = callback;
        if (const auto owner = weak.lock()) owner->AddNamedFrameHandler(end, nullptr);
        if (next) next();
    });
    // The jump comes after the handler is in place, so a state that reaches its end frame straight
    // away still finds it.
    timeline->GotoNextNamedFrame(state);
}
