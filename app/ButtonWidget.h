#pragma once
// The clickable element of the user interface: an identifier, a label, up to
// four images (normal, hovered, pressed, disabled) with optional source
// rectangles, a hover cross-fade, an optional pixel-exact hit mask, and a
// listener told about presses, clicks, hovering and dragging. Without images
// it draws a bevelled rectangle from its colour table.
//
// What the listener hears (the widget manager delivers the pointer):
//   pointer down on the button   -> press (any mouse button), at once
//   held down over the button    -> held, once per update
//   released over the button     -> click (any mouse button)
//   released elsewhere           -> nothing
//   dragged while over it        -> drag
//   enter / leave / move         -> enter / leave / move
//
// Colour table: 0 label, 1 label while hovered, 2 dark edge, 3 light edge,
// 4 inner shade, 5 background. Main thread only.
#include <memory>
#include <string>

#include "app/Widget.h"
#include "foundation/IntRect.h"

namespace Engine {

class ButtonListener;
class Font;
class cImageHitMap;

class ButtonWidget : public Widget {
public:
    enum ImageSlot { kNormalImage = 0, kHoverImage = 1, kPressedImage = 2, kDisabledImage = 3 };

    // The listener is not owned and may be null.
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    void Tick() override;
    void Render(Graphics& g) override;
    void SetInactive(bool inactive) override;
    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnPointerMove(int x, int y) override;
    void OnPointerDown(int x, int y, int buttonIndex, int clickCount) override;
    void OnPointerUp(int x, int y, int buttonIndex, int clickCount) override;
    void OnPointerDrag(int x, int y) override;
    // In the button's own coordinates; both ends of the hit rectangle count.
    bool HitTestPoint(int x, int y) override;

    // Draws the resource manager's image `imageId` centred on the button's
    // position plus half the image, rotated and scaled as the button's draw
    // transform records; (dx, dy) shifts it. The button's position is taken
    // as absolute.
    virtual void DrawButtonImage(Graphics& g, const std::string& imageId, const IntRect& source,
                                 int dx, int dy);
    // Null is ignored.
    virtual void ChooseFont(Font* font);
    // Pressed and hovered and not disabled.
    virtual bool IsShownPressed();
    // Place, with the hit rectangle covering the whole button.
    virtual void PlaceWithHitRect(float x, float y, int width, int height);

    // Builds the hit mask from the resource manager's image of that name (an
    // empty name empties it) and sets its threshold to 150.
    void SetHitMaskImage(const std::string& name);
    // Ignored while touch input is active. Turning it on without a mask
    // image builds the mask from the normal image.
    void EnablePixelHitTest(bool enable);

    int GetId() const { return mId; }
    void SetListener(ButtonListener* listener) { mListener = listener; }
    ButtonListener* GetListener() const { return mListener; }
    void SetLabel(const std::wstring& label) { mLabel = label; }
    const std::wstring& GetLabel() const { return mLabel; }
    // 0 centred, 1 right-aligned, anything else left-aligned.
    void SetLabelAlignment(int alignment) { mLabelAlignment = alignment; }
    Font* GetFont() const { return mFont; }
    // An identifier names an image of the resource manager; a source
    // rectangle of width 0 means the whole image.
    void SetImage(ImageSlot slot, const std::string& imageId) { mImageIds[slot] = imageId; }
    void SetImageRect(ImageSlot slot, const IntRect& source) { mImageRects[slot] = source; }
    const std::string& GetImage(ImageSlot slot) const { return mImageIds[slot]; }
    // An identifier or a source rectangle is given.
    bool IsImageSet(ImageSlot slot) const {
        return !mImageIds[slot].empty() || mImageRects[slot].width != 0;
    }
    const IntRect& GetHitRect() const { return mHitRect; }
    // Swaps the up and down appearances (a selected toggle looks pressed).
    void SetShownDown(bool shownDown) { mShownDown = shownDown; }
    bool IsShownDown() const { return mShownDown; }
    // The button draws nothing.
    void SetHiddenDrawing(bool hidden) { mHiddenDrawing = hidden; }
    bool IsHiddenDrawing() const { return mHiddenDrawing; }
    // No bevel and no background in the imageless style.
    void SetNoFrame(bool noFrame) { mNoFrame = noFrame; }
    void SetImageFiltering(bool linear) { mLinearFiltering = linear; }
    // Hover fade steps per update; 0 switches at once.
    void SetFadeSteps(double fadeOut, double fadeIn) {
        mFadeOutStep = fadeOut;
        mFadeInStep = fadeIn;
    }
    double GetFade() const { return mFade; }
    bool IsPixelHitTestOn() const { return mPixelHitTest; }
    const std::string& GetHitMaskImageName() const { return mHitMaskImage; }
    bool IsOver() const { return mOver; }

protected:
    int mId;
    ButtonListener* mListener;

private:
    // The redraw rule of enter and leave.
    void RequestHoverRedraw();
    void DrawLabel(Graphics& g, const Color& color, float x, float y);
    void DrawImageStyle(Graphics& g, bool down, float labelX, float labelY);
    void DrawBevelStyle(Graphics& g, bool down, float labelX, float labelY);

    std::wstring mLabel;
    int mLabelAlignment = 0;
    Font* mFont = nullptr;
    std::string mImageIds[4];
    IntRect mImageRects[4];
    IntRect mHitRect;
    bool mPixelHitTest = false;
    std::shared_ptr<cImageHitMap> mHitMask;
    std::string mHitMaskImage;
    bool mShownDown = false;
    bool mHiddenDrawing = false;
    bool mNoFrame = false;
    bool mLinearFiltering = true;
    double mFade = 0.0;
    double mFadeOutStep = 0.0;
    double mFadeInStep = 0.0;
    bool mOver = false;
};

}  // namespace Engine
