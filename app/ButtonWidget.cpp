/*
 * Implements the button's pointer handling, hover fade, hit testing and drawing. Pointer events
 * update hover and press state, ask for redraws and then forward to the listener, and Tick
 * advances the fade and sends held reports. Render chooses the image style when a normal, pressed
 * or hovered identifier is set and the bevel style otherwise; both place the label the same way.
 * Hit testing checks the hit rectangle first and can then consult an alpha mask built from a
 * resource image.
 */
#include "app/ButtonWidget.h"

#include <algorithm>

#include "app/ButtonListener.h"
#include "app/IResourceManager.h"
#include "app/ImageHitMap.h"
#include "app/InputManager.h"
#include "app/System.h"
#include "app/WidgetManager.h"
#include "app/WidgetServices.h"
#include "graphics/FloatToInt.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"

namespace Engine {

namespace {

// (r, g, b) of the new button's colour table.
const int kDefaultPalette[] = {
    0,   0,   0,    // label
    0,   0,   0,    // label while hovered
    0,   0,   0,    // dark edge
    255, 255, 255,  // light edge
    132, 132, 132,  // inner shade
    212, 212, 212,  // background
};

// All four channels count, alpha included.
bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

// The count is the number of (r, g, b) triples: 18 integers give entries 0 to 5.
ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mListener(listener) {
    SetTranslucent(true);
    SetPalette(kDefaultPalette, 6);
}

ButtonWidget::~ButtonWidget() = default;

bool ButtonWidget::IsShownPressed() {
    return IsPressed() && IsHovered() && !IsInactive();
}

void ButtonWidget::ChooseFont(Font* font) {
    if (font != nullptr) mFont = font;
}

void ButtonWidget::PlaceWithHitRect(float x, float y, int width, int height) {
    Place(x, y, width, height);
    // The hit rectangle is in the button's own coordinates, so it starts at (0, 0) whatever the
    // placement.
    mHitRect = IntRect(0, 0, width, height);
}

void ButtonWidget::Tick() {
    Widget::Tick();
    // Held is sent on every update while the button is both pressed and hovered.
    if (IsPressed() && IsHovered() && mListener != nullptr) mListener->OnButtonHeld(mId);
    if (IsHovered()) {
        // With a step of 0.25 the fade goes 0, 0.25, 0.5, 0.75, 1.0 over four updates; min stops
        // it at 1.
        if (mFadeInStep > 0.0 && mFade < 1.0) {
            mFade = std::min(1.0, mFade + mFadeInStep);
            RequestRedraw();
        }
    } else if (!IsPressed() && mFade > 0.0) {
        mFade = mFadeOutStep > 0.0 ? std::max(0.0, mFade - mFadeOutStep) : 0.0;
        RequestRedraw();
    }
}

void ButtonWidget::SetInactive(bool inactive) {
    Widget::SetInactive(inactive);
    // The redraw is asked only when a disabled image is set, the slot drawn for an inactive button
    // that is not shown down.
    if (IsImageSet(kDisabledImage)) RequestRedraw();
}

void ButtonWidget::RequestHoverRedraw() {
    // A hover change is redrawn only when something drawn depends on it: a press (the down look
    // needs hovering), a hovered image, or a hovered label colour that differs from the plain one.
    if (IsPressed() || IsImageSet(kHoverImage) ||
        !SameColor(GetPaletteEntry(1), GetPaletteEntry(0)))
        RequestRedraw();
}

void ButtonWidget::OnPointerEnter() {
    // Without a fade-in step, a fade left from fading out is dropped so the hovered image switches
    // in at once.
    if (mFadeInStep == 0.0 && mFade > 0.0) mFade = 0.0;
    RequestHoverRedraw();
    mOver = true;
    if (mListener != nullptr) mListener->OnButtonEnter(mId);
}

void ButtonWidget::OnPointerLeave() {
    // Without a fade-out step the hovered image disappears at once.
    if (mFadeOutStep == 0.0 && mFade > 0.0) {
        mFade = 0.0;
    } else if (mFadeOutStep > 0.0 && mFade == 0.0) {
        // The hovered image fades out from full.
        mFade = 1.0;
    }
    RequestHoverRedraw();
    mOver = false;
    if (mListener != nullptr) mListener->OnButtonLeave(mId);
}

void ButtonWidget::OnPointerMove(int x, int y) {
    if (mListener != nullptr) mListener->OnButtonMove(mId, x, y);
}

void ButtonWidget::OnPointerDown(int x, int y, int buttonIndex, int clickCount) {
    // The base handling comes before the redraw and the listener's press.
    Widget::OnPointerDown(x, y, buttonIndex, clickCount);
    RequestRedraw();
    if (mListener != nullptr) mListener->OnButtonPress(mId, buttonIndex, clickCount);
}

void ButtonWidget::OnPointerUp(int /*x*/, int /*y*/, int /*buttonIndex*/, int clickCount) {
    WidgetManager* manager = GetWidgetManager();
    // A click needs the release over the button and, when there is a widget manager, application
    // focus; the button index is ignored, so every mouse button clicks.
    if (!IsHovered() || (manager != nullptr && !manager->AppHasFocus())) return;
    RequestRedraw();
    if (mListener != nullptr) mListener->OnButtonClick(mId, clickCount);
}

void ButtonWidget::OnPointerDrag(int x, int y) {
    WidgetManager* manager = GetWidgetManager();
    // Drags follow the same rule as clicks.
    if (!IsHovered() || (manager != nullptr && !manager->AppHasFocus())) return;
    RequestRedraw();
    if (mListener != nullptr) mListener->OnButtonDrag(mId, x, y);
}

bool ButtonWidget::HitTestPoint(int x, int y) {
    // Widening to long long keeps left + width from overflowing int; both edges count, so a
    // rectangle 10 wide at 0 accepts x from 0 to 10.
    const long long left = mHitRect.x;
    const long long top = mHitRect.y;
    if (x < left || x > left + mHitRect.width || y < top || y > top + mHitRect.height) return false;
    // The rectangle alone decides when pixel testing is off, no mask name is set or no mask
    // exists; otherwise the mask gets the same local coordinates.
    if (!mPixelHitTest || mHitMaskImage.empty() || !mHitMask) return true;
    return mHitMask->ContainsPoint(static_cast<float>(x), static_cast<float>(y));
}

void ButtonWidget::SetHitMaskImage(const std::string& name) {
    // The mask is created once and reused by later calls.
    if (!mHitMask) mHitMask = std::make_shared<cImageHitMap>();
    if (name.empty()) {
        mHitMask->Clear();
    } else {
        const std::shared_ptr<IResourceManager> resources = System::GetResourceManager();
        // Without a resource manager the mask is built from a null image.
        mHitMask->BuildFromImage(resources ? resources->GetImagePtr(name) : nullptr);
    }
    // The threshold is applied after every rebuild or clear.
    mHitMask->SetAlphaThreshold(150);
    mHitMaskImage = name;
}

void ButtonWidget::EnablePixelHitTest(bool enable) {
    const auto& input = WidgetServices::Current().inputManager;
    // While touch is active the call changes nothing, not even the flag.
    if (input && input->IsTouchActive()) return;
    mPixelHitTest = enable;
    // The mask name comes from the normal image; if that is empty the mask is cleared and the name
    // stays empty, so HitTestPoint falls back to the rectangle.
    if (enable && mHitMaskImage.empty()) SetHitMaskImage(mImageIds[kNormalImage]);
}

void ButtonWidget::DrawLabel(Graphics& g, const Color& color, float x, float y) {
    // No font, no label.
    if (mFont == nullptr) return;
    g.SetDrawColor(color);
    g.DrawText(mLabel, x, y, -1);
}

void ButtonWidget::Render(Graphics& g) {
    // Hidden drawing skips the base rendering too.
    if (mHiddenDrawing) return;
    Widget::Render(g);
    // Shown-down inverts the live state: a shown-down toggle draws up while it is being pressed
    // over.
    const bool down = IsShownPressed() != mShownDown;

    float labelX = 0.0f;
    float labelY = 0.0f;
    if (mFont != nullptr) {
        const float textWidth = mFont->MeasureText(mLabel);
        const float width = static_cast<float>(mWidth);
        // With width 100 and text 40 wide, centred gives x 30, right-aligned 60, and any other
        // alignment 0.
        if (mLabelAlignment == 0)
            labelX = (width - textWidth) / 2.0f;
        else if (mLabelAlignment == 1)
            labelX = width - textWidth;
        const int ascent = TruncateOr(mFont->GetAscentValue(), 0);
        // Integer division: ascent 12 and height 30 give (12 + 30 - 2 - 1) / 2 = 19.
        labelY = static_cast<float>((ascent + mHeight - ascent / 6 - 1) / 2);
        g.SetCurrentFont(mFont);
    }

    // Only identifiers choose the image style; a source rectangle alone or a disabled image alone
    // leaves the bevel style.
    if (!mImageIds[kNormalImage].empty() || !mImageIds[kPressedImage].empty() ||
        !mImageIds[kHoverImage].empty())
        DrawImageStyle(g, down, labelX, labelY);
    else
        DrawBevelStyle(g, down, labelX, labelY);
}

void ButtonWidget::DrawImageStyle(Graphics& g, bool down, float labelX, float labelY) {
    // The slot's identifier and source rectangle are used together; the shift moves both axes.
    const auto draw = [&](ImageSlot slot, int shift) {
        DrawButtonImage(g, mImageIds[slot], mImageRects[slot], shift, shift);
    };
    if (down) {
        // A pressed image is drawn in place; without one, the hovered or normal image is pushed
        // one pixel right and down, as is the label.
        if (IsImageSet(kPressedImage))
            draw(kPressedImage, 0);
        else
            draw(IsImageSet(kHoverImage) ? kHoverImage : kNormalImage, 1);
        DrawLabel(g, GetPaletteEntry(1), labelX + 1.0f, labelY + 1.0f);
        return;
    }
    // Precedence: disabled, then cross-fade, then hovered, then normal; when none applies only the
    // label is drawn.
    if (IsInactive() && IsImageSet(kDisabledImage)) {
        draw(kDisabledImage, 0);
    } else if (mFade > 0.0 && IsImageSet(kHoverImage)) {
        // Cross-fade: the hovered image over the normal one.
        if (IsImageSet(kNormalImage) && mFade < 1.0) draw(kNormalImage, 0);
        // The alpha truncates: a fade of 0.5 gives 127.
        g.SetDrawColor(Color(255, 255, 255, static_cast<int>(mFade * 255.0)));
        draw(kHoverImage, 0);
    } else if ((IsHovered() || IsPressed()) && IsImageSet(kHoverImage)) {
        draw(kHoverImage, 0);
    } else if (IsImageSet(kNormalImage)) {
        draw(kNormalImage, 0);
    }
    // Image style uses the same hovered label colour as the bevel style.
    DrawLabel(g, GetPaletteEntry(IsHovered() ? 1 : 0), labelX, labelY);
}

void ButtonWidget::DrawBevelStyle(Graphics& g, bool down, float labelX, float labelY) {
    const float w = static_cast<float>(mWidth);
    const float h = static_cast<float>(mHeight);
    const auto fill = [&g](const Color& color, float x, float y, float width, float height) {
        g.SetDrawColor(color);
        g.FillRectangle(x, y, width, height);
    };
    if (!mNoFrame) {
        // The background fills the whole button before the edges are drawn over it.
        fill(GetPaletteEntry(5), 0.0f, 0.0f, w, h);
        // Light from the top left when up, from the bottom right when down.
        const Color topLeft = GetPaletteEntry(down ? 2 : 3);
        const Color bottomRight = GetPaletteEntry(down ? 3 : 2);
        // Top and left edges stop one pixel short while bottom and right run the full length, so
        // the corners take the bottom-right colour; for 20 by 10 up, row 0 spans x 0 to 18 in the
        // light colour and column 19 is dark from y 0 to 9.
        fill(topLeft, 0.0f, 0.0f, w - 1.0f, 1.0f);
        fill(topLeft, 0.0f, 0.0f, 1.0f, h - 1.0f);
        fill(bottomRight, 0.0f, h - 1.0f, w, 1.0f);
        fill(bottomRight, w - 1.0f, 0.0f, 1.0f, h);
        const Color shade = GetPaletteEntry(4);
        // The shade line sits just inside the edges: along the top and left when down, along the
        // bottom and right when up.
        if (down) {
            fill(shade, 1.0f, 1.0f, w - 3.0f, 1.0f);
            fill(shade, 1.0f, 1.0f, 1.0f, h - 3.0f);
        } else {
            fill(shade, 1.0f, h - 2.0f, w - 2.0f, 1.0f);
            fill(shade, w - 2.0f, 1.0f, 1.0f, h - 2.0f);
        }
    }
    // The label moves one pixel when down, matching the image style.
    const float shift = down ? 1.0f : 0.0f;
    DrawLabel(g, GetPaletteEntry(IsHovered() ? 1 : 0), labelX + shift, labelY + shift);
}

void ButtonWidget::DrawButtonImage(Graphics& g, const std::string& imageId, const IntRect& source,
                                   int dx, int dy) {
    const std::shared_ptr<IResourceManager> resources = System::GetResourceManager();
    // No resource manager or no such image draws nothing and leaves the origin untouched.
    const std::shared_ptr<Image> image = resources ? resources->GetImage(imageId, 0) : nullptr;
    if (!image) return;
    const float originX = g.GetOriginX();
    const float originY = g.GetOriginY();
    // The origin is zeroed because the transform already carries the button's position; it is put
    // back at the end.
    g.SetOrigin(0.0f, 0.0f);

    const Transform2D& recorded = GetDrawTransform();
    Transform2D rotation;
    // Only rotation and scale are taken from the recorded transform; its translation is replaced
    // below.
    rotation.MakeRotation(recorded.GetRotation());
    Transform2D scale;
    scale.MakeScale(recorded.GetScale().x, recorded.GetScale().y);
    Transform2D transform;
    rotation.Concatenate(scale, transform);
    // With mX 100, dx 1 and a scaled width of 40, the x translation is 100 + 1 + 20 = 121.
    transform.AppendTranslation(mX + static_cast<float>(dx) + image->GetScaledWidth() / 2.0f,
                                mY + static_cast<float>(dy) + image->GetScaledHeight() / 2.0f);

    std::shared_ptr<GuiGraphics> recorder;
    // A button in window coordinates draws through a GUI graphics acquired for g; otherwise it
    // draws straight to g.
    if (UsesWindowCoordinates()) recorder = GuiGraphics::Acquire(g);
    Graphics& target = recorder ? *recorder : g;
    target.SetBlendMode(0);
    target.SetAuxFlag(true);
    target.SetBlendingEnabled(true);
    target.SetLinearFiltering(mLinearFiltering);
    // Snapping applies only when the transform neither scales nor rotates.
    target.SetPixelSnapping(transform.IsUnscaledUnrotated());
    target.SetWrapMode(1);
    // A source rectangle of width 0 draws the whole image.
    if (source.width != 0) {
        const FloatRect rect(static_cast<float>(source.x), static_cast<float>(source.y),
                             static_cast<float>(source.width), static_cast<float>(source.height));
        target.DrawImageRegionWithMatrix(image.get(), transform, rect, 0.0f, 0.0f);
    } else {
        target.DrawImageWithMatrix(image.get(), transform, 0.0f, 0.0f);
    }
    g.SetOrigin(originX, originY);
}

}  // namespace Engine
