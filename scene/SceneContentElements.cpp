// The content elements of scene files: texts, images, filled rectangles and
// frames, typed values, particle effects and sounds. Each makes a clip that
// carries one content and appends it to the clip of the enclosing element.
// A missing resource is no error: the element then leaves nothing behind.
#include <cstring>

#include "app/System.h"
#include "foundation/XMLItem.h"
#include "graphics/Image.h"
#include "graphics/SimpleFont.h"
#include "resources/ResourceManager.h"
#include "resources/particles/ParticleSystem.h"
#include "scene/Clip.h"
#include "scene/ImageAttributes.h"
#include "scene/Scene.h"
#include "scene/StripTextKeyPrefix.h"
#include "scene/TClipVar.h"
#include "scene/TFrameRenderable.h"
#include "scene/TImageExRenderable.h"
#include "scene/TParticleControler.h"
#include "scene/TRectRenderable.h"
#include "scene/TRenderableString.h"
#include "scene/TSoundXAudio.h"

namespace Engine {

namespace {

// An element is built only when its platform mask shares a bit with GetRunningPlatformMask; a mask
// of 0 is never built.
bool Built(const ClipAttributes& attributes) {
    return (attributes.mPlatformMask & Scene::GetRunningPlatformMask()) != 0;
}

// This is null when no manager exists or when it is not a ResourceManager; the text and particle
// builders then build nothing.
std::shared_ptr<ResourceManager> Resources() {
    return std::dynamic_pointer_cast<ResourceManager>(System::GetResourceManager());
}

// The text of "align"/"valign" compared exactly; 0 for anything else.
int32_t ReadAlignment(const XMLItem& item, const char* name, const char* start, const char* end) {
    std::string text;
    // An absent or empty value gives 0, as does any other spelling or case, such as "Left" or
    // "center".
    if (!Scene::ReadStringAttribute(item, name, text)) return 0;
    if (text == start) return 1;
    if (text == end) return 2;
    return 0;
}

// Half of `size` scaled towards the aligned edge: +1 for the start, -1 for
// the end, 0 centred.
float HalfTowards(int32_t align, float scale, float size) {
    // Example: align 1, scale 2 and size 64 give 2 * 0.5 * 1 * 64 = 64; align 2 gives -64 and
    // align 0 gives 0.
    const float side = align == 1 ? 1.0f : align == 2 ? -1.0f : 0.0f;
    return scale * 0.5f * side * size;
}

Color ColorOf(int packed) {
    // Colours are stored as ints; the cast back to uint32_t hands Color the packed value.
    return Color(static_cast<uint32_t>(packed));
}

}  // namespace

// Used with an image's cell size, so an aligned image is shifted by half a cell, scaled by the
// clip's own scale, towards its aligned edge.
Vector2 ImageAttributes::GetCellAlignOffset(float cellWidth, float cellHeight) const {
    return Vector2(HalfTowards(mAlign, mScaleX, cellWidth),
                   HalfTowards(mVAlign, mScaleY, cellHeight));
}

// The same shift, measured on the width and height attributes instead of an image cell; rectangles
// and frames use it.
Vector2 ImageAttributes::GetBoxAlignOffset() const {
    return GetCellAlignOffset(mWidth, mHeight);
}

void Scene::ParseImageAttributes(const XMLItem& item, ImageAttributes& out) {
    // ParseCommonClipAttributes resets only the ClipAttributes part it is handed, so this reset is
    // what restores the image fields.
    out = ImageAttributes();
    ParseCommonClipAttributes(item, out);
    out.mAlign = ReadAlignment(item, "align", "left", "right");
    out.mVAlign = ReadAlignment(item, "valign", "top", "bottom");
    ReadBoolAttribute(item, "cell", out.mCell, false);
    ReadBoolAttribute(item, "row", out.mRow, false);
    int color = static_cast<int>(0xffffffffu);
    // mColorGiven is true only when "color" is present and non-empty and the conversion reports
    // success; otherwise mColor is forced back to white, overriding whatever the common read left.
    out.mColorGiven = ReadIntAttribute(item, "color", color, static_cast<int>(0xffffffffu));
    out.mColor = out.mColorGiven ? color : static_cast<int>(0xffffffffu);
    ReadBoolAttribute(item, "ReversedAnim", out.mReversed, false);
    ReadBoolAttribute(item, "Paused", out.mPaused, false);
    ReadBoolAttribute(item, "Filtering", out.mFiltering, true);
    ReadBoolAttribute(item, "UseAlpha", out.mUseAlpha, true);
    ReadStringAttribute(item, "Path", out.mPath);
    ReadIntAttribute(item, "iStartFrame", out.mStartCell, 0);
    ReadFloatAttribute(item, "fUPan", out.mUPan, 0.0f);
    ReadFloatAttribute(item, "fVPan", out.mVPan, 0.0f);
    // Each later spelling, when present, overrides the value so far.
    for (const char* name : {"bAdditive", "Additive", "additive"}) {
        bool additive = false;
        const char* text = nullptr;
        // Example: bAdditive="1" with additive="0" ends false, while absent spellings leave the
        // value as it was.
        if (item.GetAttribute(name, text) && text != nullptr && *text != '\0') {
            ReadBoolAttribute(item, name, additive, false);
            out.mAdditive = additive;
        }
    }
    // Images default to 0 by 0; the rectangle parser re-reads both with 1 as its default.
    ReadFloatAttribute(item, "width", out.mWidth, 0.0f);
    ReadFloatAttribute(item, "height", out.mHeight, 0.0f);
}

void Scene::ParseRectAttributes(const XMLItem& item, RectAttributes& out) {
    ParseImageAttributes(item, out);
    // This overrides the image reader's default of 0, so a rectangle without width or height is 1
    // wide or 1 high.
    ReadFloatAttribute(item, "width", out.mWidth, 1.0f);
    ReadFloatAttribute(item, "height", out.mHeight, 1.0f);
}

void Scene::ParseFrameAttributes(const XMLItem& item, FrameAttributes& out) {
    ParseRectAttributes(item, out);
    // The image reset reaches only the ImageAttributes part, and ReadStringAttribute leaves absent
    // values unchanged, so these clears keep a reused FrameAttributes from carrying old image
    // names.
    out.mBorderImage.clear();
    out.mCornerImage.clear();
    ReadStringAttribute(item, "borderIm", out.mBorderImage);
    ReadStringAttribute(item, "cornerIm", out.mCornerImage);
}

void Scene::ParseTextAttributes(const XMLItem& item, TextAttributes& out) {
    ParseImageAttributes(item, out);
    // Cleared for the same reason as the frame images; FONT_DEFAULT is the font used when sFont is
    // absent or empty.
    out.mText.clear();
    out.mFont = "FONT_DEFAULT";
    ReadStringAttribute(item, "sText", out.mText);
    ReadStringAttribute(item, "sFont", out.mFont);
    ReadIntAttribute(item, "WordWrap", out.mWordWrap, 0);
}

void Scene::ParseParticleAttributes(const XMLItem& item, ParticleAttributes& out) {
    ParseImageAttributes(item, out);
    ReadBoolAttribute(item, "bInfinite", out.mInfinite, false);
    ReadBoolAttribute(item, "bMoveParticles", out.mMoveParticles, true);
    ReadBoolAttribute(item, "optional", out.mOptional, false);
    ReadFloatAttribute(item, "delay", out.mDelay, 0.0f);
}

void Scene::BuildTextElement(const XMLItem& item, const std::shared_ptr<Clip>& parent, int) {
    TextAttributes attributes;
    ParseTextAttributes(item, attributes);
    const std::shared_ptr<ResourceManager> resources = Resources();
    // The font is null when there is no manager, when the element is excluded or when the font is
    // not found; then no clip is built, but the end tag is still read below.
    Font* font = resources && Built(attributes) ? resources->GetFont(attributes.mFont) : nullptr;
    if (font != nullptr) {
        auto clip = NewClip(attributes.mName);
        clip->SetGroupMask(attributes.mGroupMask);
        ApplyCommonClipAttributes(*clip, attributes);
        StripTextKeyPrefix(attributes.mText);
        auto text = std::make_shared<TRenderableString>(attributes.mText, font);
        const Color color = ColorOf(attributes.mColor);
        text->SetTextColorRGBA(color.r, color.g, color.b, color.a);
        // A WordWrap of 0 or below leaves the wrap width unset.
        if (attributes.mWordWrap > 0) text->SetWrapWidth(static_cast<float>(attributes.mWordWrap));
        text->SetBoxSize(attributes.mWidth, attributes.mHeight);
        // The text uses the opposite sign to ReadAlignment's codes: left (1) becomes -1, right (2)
        // becomes 1, and anything else becomes 0.
        text->SetHAlign(attributes.mAlign == 1 ? -1 : attributes.mAlign == 2 ? 1 : 0);
        std::string valign;
        // valign is read again as raw text because ReadAlignment maps "center" and an absent value
        // both to 0; here an absent or unknown value leaves the text's own vertical alignment,
        // while top, bottom and center set 1, 2 and 0.
        if (ReadStringAttribute(item, "valign", valign)) {
            if (valign == "top") text->SetVAlign(1);
            if (valign == "bottom") text->SetVAlign(2);
            if (valign == "center") text->SetVAlign(0);
        }
        clip->SetContent(text);
        clip->SetDrawCenter(attributes.mDrawCenter, static_cast<uint32_t>(attributes.mCenterColor));
        clip->SetVisible(attributes.mVisible);
        if (parent) parent->AddChild(clip);
    }
    // Reached on every path, so the element's end is read whether or not a clip was built.
    ExpectEndTag();
}

// Unlike the other content builders, an image may enclose further elements, which BuildElement
// reads into its clip.
void Scene::BuildImageElement(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth) {
    ImageAttributes attributes;
    ParseImageAttributes(item, attributes);
    if (!Built(attributes)) {
        ExpectEndTag();  // an excluded image must be empty
        return;
    }
    auto clip = NewClip(attributes.mName);
    clip->SetGroupMask(attributes.mGroupMask);
    const std::shared_ptr<IResourceManager> resources = System::GetResourceManager();
    // Null when there is no manager, when Path is empty or when the image is not found; then no
    // content is made.
    Image* image =
        resources && !attributes.mPath.empty() ? resources->GetImagePtr(attributes.mPath) : nullptr;
    if (image != nullptr) {
        auto content = std::make_shared<TImageExRenderable>(attributes.mPath);
        content->SetShown(attributes.mVisible);
        content->SetColorGiven(attributes.mColorGiven);
        content->SetReversed(attributes.mReversed);
        if (attributes.mAdditive) content->SetBlendMode(1);
        content->SetOwnColor(ColorOf(attributes.mColor));
        content->SetStartCell(attributes.mStartCell);
        content->SetPanSpeed(attributes.mUPan, attributes.mVPan);
        content->SetFiltering(attributes.mFiltering);
        content->SetBlendingEnabled(attributes.mUseAlpha);
        if (attributes.mPaused) content->Pause();

        // The common placement is applied first, and the cell alignment moves the clip on top of
        // it. Example: align="left", scale 1 and a 64-pixel cell move the clip by +32 along x.
        ApplyCommonClipAttributes(*clip, attributes);
        const Vector2 offset =
            attributes.GetCellAlignOffset(image->GetCellWidth(), image->GetCellHeight());
        clip->Move(offset.x, offset.y);
        clip->SetContent(content);
        clip->SetDrawCenter(attributes.mDrawCenter, static_cast<uint32_t>(attributes.mCenterColor));
        if (parent) parent->AddChild(clip);
    }
    // Without a content the children are read and built, but the clip is
    // never appended.
    BuildElement(clip, depth);
}

void Scene::BuildRectElement(const XMLItem& item, const std::shared_ptr<Clip>& parent, int) {
    FrameAttributes attributes;
    // One FrameAttributes serves both names; for FilledRect only its rectangle part is filled in.
    const bool frame = item.NameIs("Frame");
    if (frame)
        ParseFrameAttributes(item, attributes);
    else
        ParseRectAttributes(item, attributes);
    if (Built(attributes)) {
        // The "group" attribute is not applied.
        auto clip = NewClip(attributes.mName);
        std::shared_ptr<TRectRenderable> rect;
        // A frame passes its border and corner image names; both are empty when those attributes
        // are absent.
        if (frame)
            rect = std::make_shared<TFrameRenderable>(attributes.mWidth, attributes.mHeight,
                                                      attributes.mBorderImage,
                                                      attributes.mCornerImage);
        else
            rect = std::make_shared<TRectRenderable>(attributes.mWidth, attributes.mHeight);
        rect->SetVisible(attributes.mVisible);
        rect->SetColor(ColorOf(attributes.mColor));
        ApplyCommonClipAttributes(*clip, attributes);
        // The box offset uses width and height, which default to 1 here, so an aligned rectangle
        // without a size moves by half its scale.
        const Vector2 offset = attributes.GetBoxAlignOffset();
        clip->Move(offset.x, offset.y);
        clip->SetContent(rect);
        clip->SetDrawCenter(attributes.mDrawCenter, static_cast<uint32_t>(attributes.mCenterColor));
        if (parent) parent->AddChild(clip);
    }
    ExpectEndTag();
}

// Typed values become hidden clips that carry data; none of the common placement is applied, and
// an absent value gives 0, 0.0, false or an empty string.
void Scene::BuildValueElement(const XMLItem& item, const std::shared_ptr<Clip>& parent, int) {
    ClipAttributes attributes;
    ParseCommonClipAttributes(item, attributes);
    if (Built(attributes)) {
        auto clip = NewClip(attributes.mName);
        clip->SetGroupMask(attributes.mGroupMask);
        std::shared_ptr<TClipVar> value;
        // The element's own name picks the type; any name other than int, float and bool is read
        // as a string.
        if (item.NameIs("int")) {
            int number = 0;
            ReadIntAttribute(item, "value", number, 0);
            value = std::make_shared<TClipVar>(number);
        } else if (item.NameIs("float")) {
            float number = 0.0f;
            ReadFloatAttribute(item, "value", number, 0.0f);
            value = std::make_shared<TClipVar>(number);
        } else if (item.NameIs("bool")) {
            bool flag = false;
            ReadBoolAttribute(item, "value", flag, false);
            value = std::make_shared<TClipVar>(flag);
        } else {
            std::string text;
            ReadStringAttribute(item, "value", text);
            value = std::make_shared<TClipVar>(text);
        }
        clip->SetVisible(false);
        clip->SetContent(value);
        if (parent) parent->AddChild(clip);
    }
    ExpectEndTag();
}

void Scene::BuildParticleElement(const XMLItem& item, const std::shared_ptr<Clip>& parent, int) {
    ParticleAttributes attributes;
    ParseParticleAttributes(item, attributes);
    const std::shared_ptr<ResourceManager> resources = Resources();
    // The manager only gates the element: the system is not registered with it.
    if (mParticleManager && resources && Built(attributes)) {
        auto clip = NewClip(attributes.mName);
        clip->SetGroupMask(attributes.mGroupMask);
        std::shared_ptr<Particles::ParticleSystem> system;
        try {
            // A missing particle throws ResourceManagerException, which is swallowed; system then
            // stays null and no clip is appended.
            system = resources->GetParticleOrThrow(attributes.mPath);
        } catch (const ResourceManagerException&) {
        }
        if (system) {
            // The system is fired at transx/transy, the same values by which
            // ApplyCommonClipAttributes later moves the clip.
            system->FireAt(attributes.mX, attributes.mY, attributes.mDelay);
            auto controller = std::make_shared<TParticleControler>(system, false);
            clip->SetContent(controller);
            clip->SetDrawCenter(attributes.mDrawCenter,
                                static_cast<uint32_t>(attributes.mCenterColor));
            clip->SetVisible(attributes.mVisible);
            controller->SetMoveParticles(attributes.mMoveParticles);
            system->SetPaused(attributes.mPaused);
            system->SetInfinite(attributes.mInfinite);
            const Color color = ColorOf(attributes.mColor);
            system->SetColor(color.r, color.g, color.b, color.a);
            // Only the horizontal scale reaches the system, and only when it differs from 1.
            if (attributes.mScaleX != 1.0f) system->SetScale(attributes.mScaleX);
            system->SetOptional(attributes.mOptional);
            ApplyCommonClipAttributes(*clip, attributes);
            if (parent) parent->AddChild(clip);
        }
    }
    ExpectEndTag();
}

// Unlike the other builders, sounds have no platform check: the clip is always made, but it is
// appended only when a sound path is given.
void Scene::BuildSoundElement(const XMLItem& item, const std::shared_ptr<Clip>& parent, int) {
    ClipAttributes attributes;
    ParseCommonClipAttributes(item, attributes);
    auto clip = NewClip(attributes.mName);
    ApplyCommonClipAttributes(*clip, attributes);
    clip->SetDrawCenter(attributes.mDrawCenter, static_cast<uint32_t>(attributes.mCenterColor));
    clip->SetVisible(false);
    clip->SetDrawAbsolute(attributes.mDrawAbsolute);
    clip->SetColorARGB(static_cast<uint32_t>(attributes.mColor));
    clip->SetGroupMask(attributes.mGroupMask);
    std::string path;
    // An absent path is treated as the word "null", so both path="null" and a missing path build
    // no sound.
    if (!ReadStringAttribute(item, "path", path)) path = "null";
    if (path != "null") {
        float volume = 1.0f;
        // The volume defaults to 1 when the attribute is absent or empty.
        ReadFloatAttribute(item, "volume", volume, 1.0f);
        auto sound = std::make_shared<TSoundXAudio>(path);
        sound->SetVolume(volume);
        clip->SetContent(sound);
        if (parent) parent->AddChild(clip);
    }
    ExpectEndTag();
}

}  // namespace Engine
