#include "graphics/SimpleFont.h"

#include <algorithm>
#include <climits>
#include <locale>
#include <vector>

#include "foundation/PakFunctions.h"
#include "foundation/Paths.h"
#include "foundation/Strings.h"
#include "foundation/TextFileReader.h"
#include "graphics/FloatToInt.h"
#include "graphics/FontDescriptor.h"
#include "graphics/FontServices.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"

namespace Engine {

namespace {

// What a character without a glyph is drawn as when the font has "_".
const std::wstring kMissingGlyphText(18, L'_');

// Clamps a 64-bit sum into the 32-bit range, so a glyph bottom of 3,000,000,000 becomes INT_MAX
// instead of wrapping.
int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, INT_MIN), INT_MAX));
}

// The context state both drawing paths start from.
void SetTextState(Graphics& g, const Color& color, bool linearFiltering) {
    g.SetDrawColor(color);
    g.SetBlendMode(0);
    g.SetAuxFlag(true);
    g.SetBlendingEnabled(true);
    g.SetLinearFiltering(linearFiltering);
    g.SetPixelSnapping(false);
    g.SetWrapMode(kWrapClamp);
}

}  // namespace

SimpleFont::SimpleFont() = default;

SimpleFont::~SimpleFont() = default;

bool SimpleFont::Load(const std::string&, const std::string& path) {
    // Metrics are zeroed first, so any failed load leaves them 0; the glyph map is cleared only
    // once the file opens, so a missing file keeps an earlier load's glyphs.
    mAscent = 0;
    mAscentPadding = 0;
    mLineSpacingOffset = 0;
    mPointSize = 0;
    mHeight = 0;
    PakFileHandle* file = PakFOpen(path.c_str(), "rb");
    if (file == nullptr) return false;
    mDescriptorPath = path;
    TextFileReader reader(file, TextFileReader::ModeUtf8);
    reader.LoadAll();
    PakFClose(file);
    mGlyphs.clear();

    FontDescriptor descriptor;
    if (!descriptor.Read(reader)) return false;
    mLayerImageName = descriptor.mLayerImageName;
    mAscent = descriptor.mAscent;
    mAscentPadding = descriptor.mAscentPadding;
    mLineSpacingOffset = descriptor.mLineSpacingOffset;
    mPointSize = descriptor.mPointSize;

    int64_t height = 0;
    bool first = true;
    for (const FontGlyph& listed : descriptor.mGlyphs) {
        auto glyph = std::make_shared<FontGlyph>(listed);
        // Offset x 2, width 8 and advance 9 give 2 + 8 + 1 = 11, so the advance becomes 11; an
        // advance of 14 stays.
        if (mWidenAdvances && glyph->mOffsetX <= 10) {
            const int64_t wide = static_cast<int64_t>(glyph->mOffsetX) + glyph->mWidth + 1;
            glyph->mAdvance = ClampToInt(std::max<int64_t>(glyph->mAdvance, wide));
        }
        // A character listed twice keeps its first glyph.
        mGlyphs.emplace(glyph->mCharacter, glyph);
        // The line height is the lowest glyph bottom, and the first glyph seeds it: bottoms 12 and
        // 15 give 15, negative bottoms are kept, and no glyphs give 0.
        const int64_t bottom = static_cast<int64_t>(glyph->mOffsetY) + glyph->mHeight;
        height = first ? bottom : std::max(height, bottom);
        first = false;
    }
    mHeight = ClampToInt(height);

    // The image lies beside the descriptor. A descriptor without a folder
    // keeps the name as it is: joined to an empty folder it would name a
    // file at the root of the file system.
    const std::string imageName = "_" + NarrowString(mLayerImageName);
    const std::string folder = GetFileDir(mDescriptorPath);
    const std::string imageId = folder.empty() ? imageName : GetPathFrom(imageName, folder);
    const FontServices services = FontServices::Current();
    mImage = services.images ? services.images->GetImage(imageId, 1) : nullptr;
    return mImage && mImage->IsTextureCurrent();
}

float SimpleFont::GetAscentValue() const {
    return static_cast<float>(mAscent) * mHeightScale;
}

float SimpleFont::GetAscentPadding() const {
    return static_cast<float>(mAscentPadding) * mHeightScale;
}

float SimpleFont::GetDescentValue() const {
    // Height 20, ascent 15 and height scale 1.5 give a descent of 30 - 22.5 = 7.5.
    return GetLineHeight() - GetAscentValue();
}

float SimpleFont::GetLineHeight() const {
    return static_cast<float>(mHeight) * mHeightScale;
}

float SimpleFont::GetLineSpacingOffset() const {
    return static_cast<float>(mLineSpacingOffset) * mHeightScale;
}

float SimpleFont::GetLineAdvance() const {
    return GetLineHeight() + GetLineSpacingOffset();
}

wchar_t SimpleFont::Cased(wchar_t c) const {
    if (!mForceUppercase) return c;
    return std::use_facet<std::ctype<wchar_t>>(std::locale::classic()).toupper(c);
}

const FontGlyph* SimpleFont::FindGlyph(wchar_t c) const {
    const auto it = mGlyphs.find(c);
    return it == mGlyphs.end() ? nullptr : it->second.get();
}

// Measuring leaves the glyph map as it is: a character without a glyph
// measures 0 and still answers false to HasGlyph.
float SimpleFont::MeasureCharAfter(wchar_t c, wchar_t) {
    const FontGlyph* glyph = FindGlyph(Cased(c));
    return glyph ? static_cast<float>(glyph->mAdvance) * mWidthScale : 0.0f;
}

float SimpleFont::MeasureChar(wchar_t c) {
    return MeasureCharAfter(c, 0);
}

float SimpleFont::MeasureText(const std::wstring& text) {
    float width = 0.0f;
    wchar_t previous = 0;
    for (wchar_t c : text) {
        // Advances 5 and 7 at width scale 2 sum to 24; characters without a glyph add 0.
        width += MeasureCharAfter(c, previous);
        previous = Cased(c);
    }
    return width;
}

bool SimpleFont::HasGlyph(wchar_t c) {
    return mGlyphs.count(c) != 0;
}

float SimpleFont::GetGlyphOffsetX(wchar_t c) const {
    const FontGlyph* glyph = FindGlyph(c);
    return glyph ? static_cast<float>(glyph->mOffsetX) * mWidthScale : 0.0f;
}

float SimpleFont::GetGlyphOffsetY(wchar_t c) const {
    const FontGlyph* glyph = FindGlyph(c);
    return glyph ? static_cast<float>(glyph->mOffsetY) * mHeightScale : 0.0f;
}

void SimpleFont::SetScales(float widthScale, float heightScale) {
    mWidthScale = widthScale;
    mHeightScale = heightScale;
}

void SimpleFont::SourceRect(const FontGlyph& glyph, float& x, float& y, float& w, float& h) const {
    float imageWidth = mImage->GetScaledWidth();
    float imageHeight = mImage->GetScaledHeight();
    // The negated test also catches NaN; with the fallback of 1 the fractions are plain pixel
    // values. Glyph x 64 on a 256-wide image gives 0.25.
    if (!(imageWidth > 0.0f)) imageWidth = 1.0f;
    if (!(imageHeight > 0.0f)) imageHeight = 1.0f;
    x = static_cast<float>(glyph.mX) / imageWidth;
    y = static_cast<float>(glyph.mY) / imageHeight;
    w = static_cast<float>(glyph.mWidth) / imageWidth;
    h = static_cast<float>(glyph.mHeight) / imageHeight;
}

template <class DrawGlyph>
void SimpleFont::ForEachDrawnGlyph(std::wstring& text, DrawGlyph draw) {
    size_t i = 0;
    while (i < text.size()) {
        // Lookup uses the cased character but the zero test uses the raw one; a zero character
        // draws nothing and leaves the pen still.
        const wchar_t c = Cased(text[i]);
        if (text[i] == 0) {
            ++i;
            continue;
        }
        if (const FontGlyph* glyph = FindGlyph(c)) {
            draw(c, *glyph);
            ++i;
            continue;
        }
        const auto underscore = mGlyphs.find(L'_');
        if (underscore != mGlyphs.end()) {
            // Drawn as a run of underscores from the same position.
            mGlyphs[c] = underscore->second;
            text.replace(i, 1, kMissingGlyphText);
            continue;
        }
        // Stands in with the first glyph from now on; not drawn this time.
        mGlyphs[c] = mGlyphs.begin()->second;
        ++i;
    }
}

void SimpleFont::RenderText(Graphics& g, float x, float y, const Transform2D& transform,
                            std::wstring& text, const Color& color) {
    // Alpha below 3 draws nothing, as do an empty font, empty text or a missing image.
    if (color.a < 3 || mGlyphs.empty() || text.empty() || !mImage) return;
    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    const FontServices services = FontServices::Current();
    const bool usesBackTarget =
        services.usesBackRenderTarget ? services.usesBackRenderTarget() : true;
    const bool forceTransformed = !usesBackTarget && renderer && renderer->IsFullscreen();
    if (!mSmoothGlyphs && transform.IsUnscaledUnrotated() && !forceTransformed) {
        RenderTextAligned(g, x + transform.m[2][0], y + transform.m[2][1], text, color);
    } else {
        RenderTextTransformed(g, x, y, transform, text, color);
    }
}

void SimpleFont::RenderTextAligned(Graphics& g, float x, float y, std::wstring& text,
                                   const Color& color) {
    SetTextState(g, color, false);
    // Glyphs go to whole device pixels: draw unscaled, with the clip and the
    // pen moved into device pixels, and put everything back afterwards.
    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    Vector2 scale(1.0f, 1.0f);
    FloatRect clip;
    // The clip is scaled by the old draw scale; without a renderer the scale stays 1, so positions
    // stay as given, and the clip is left untouched.
    if (renderer) {
        scale = renderer->GetDrawScale();
        renderer->SetDrawScale(1.0f, 1.0f);
        clip = renderer->GetClipRect();
        FloatRect deviceClip = clip;
        deviceClip.Scale(scale);
        renderer->SetClipRect(deviceClip);
    }
    const float originX = g.GetOriginX();
    const float originY = g.GetOriginY();
    // The origin is folded into the pen so it is scaled too: origin 10, x 5 and scale 2 give 15 *
    // 2 + 0.5 = 30.5, truncated to 30.
    g.SetOrigin(0.0f, 0.0f);

    int64_t penX = TruncateOr((originX + x) * scale.x + 0.5f, 0);
    const int64_t baseY = TruncateOr((originY + y) * scale.y + 0.5f, 0);
    const uint32_t packed = color.ToPackedArgb();
    std::vector<ImageQuad> quads;
    ForEachDrawnGlyph(text, [&](wchar_t, const FontGlyph& glyph) {
        ImageQuad quad;
        quad.x = static_cast<float>(glyph.mOffsetX + penX);
        // y is the baseline and the ascent lifts it to the line top: baseline 100, ascent 15 and
        // offset y 3 give a top of 88. Sizes, ascent and advances are unscaled here.
        quad.y = static_cast<float>(glyph.mOffsetY - static_cast<int64_t>(mAscent) + baseY);
        quad.width = static_cast<float>(glyph.mWidth);
        quad.height = static_cast<float>(glyph.mHeight);
        SourceRect(glyph, quad.source.x, quad.source.y, quad.source.width, quad.source.height);
        quad.color = packed;
        quads.push_back(quad);
        penX += glyph.mAdvance;
    });
    g.DrawImageQuads(mImage.get(), quads.data(), static_cast<int>(quads.size()));

    if (renderer) {
        renderer->SetDrawScale(scale.x, scale.y);
        renderer->SetClipRect(clip);
    }
    g.SetOrigin(originX, originY);
}

void SimpleFont::RenderTextTransformed(Graphics& g, float x, float y, const Transform2D& transform,
                                       std::wstring& text, const Color& color) {
    SetTextState(g, color, mSmoothGlyphs != 0);
    Matrix3 placement;
    transform.ToMatrix3(placement);
    float penX = x;
    // Glyphs are laid out from (x, y), with y the baseline, and each instance is then placed
    // through the same transform.
    const float top = y - static_cast<float>(mAscent) * mHeightScale;
    const uint32_t packed = color.ToPackedArgb();
    std::vector<ImageInstance> instances;
    ForEachDrawnGlyph(text, [&](wchar_t c, const FontGlyph& glyph) {
        const float w = static_cast<float>(glyph.mWidth) * mWidthScale;
        const float h = static_cast<float>(glyph.mHeight) * mHeightScale;
        const float centreY = GetGlyphOffsetY(c) + top + h * 0.5f;
        // Instances are centred on their matrix origin, so the centre is offset + pen + half the
        // size: pen 0, offset x 2 and width 8 at scale 1 give 6.
        const float centreX = GetGlyphOffsetX(c) + penX + w * 0.5f;
        ImageInstance instance;
        instance.matrix = TranslationMatrix3(centreX, centreY) * placement;
        instance.width = w;
        instance.height = h;
        SourceRect(glyph, instance.source.x, instance.source.y, instance.source.width,
                   instance.source.height);
        instance.color = packed;
        instances.push_back(instance);
        penX += static_cast<float>(glyph.mAdvance) * mWidthScale;
    });
    g.DrawImageInstances(mImage.get(), instances.data(), static_cast<int>(instances.size()));
}

}  // namespace Engine
