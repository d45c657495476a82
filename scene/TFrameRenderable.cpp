/*
 * Draws a frame: the rectangle is filled with the combined colour, then the border and corner
 * images are drawn over it, tinted only by the clip colour. Each edge and corner placement is a
 * local transform that Times concatenates with the incoming matrix. Images come from the system
 * resource manager by id through CachedImage, which the constructor already calls once for each
 * image.
 */
#include "scene/TFrameRenderable.h"

#include "app/IResourceManager.h"
#include "app/System.h"
#include "foundation/FloatRect.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace Engine {

namespace {

// The cached image, or the image fetched again by id (and cached).
std::shared_ptr<Image> CachedImage(std::weak_ptr<Image>& cache, const std::string& id) {
    std::shared_ptr<Image> image = cache.lock();
    // An empty id means no image and is never looked up.
    if (image || id.empty()) return image;
    if (const std::shared_ptr<IResourceManager> resources = System::GetResourceManager())
        image = resources->GetImage(id, 0);
    // Stored even when empty, so a failed lookup is tried again on the next call.
    cache = image;
    return image;
}

Transform2D Times(const Transform2D& a, const Transform2D& b) {
    Transform2D result;
    a.Concatenate(b, result);
    return result;
}

}  // namespace

TFrameRenderable::TFrameRenderable(float width, float height, const std::string& borderImageId,
                                   const std::string& cornerImageId)
    : TRectRenderable(width, height), mBorderId(borderImageId), mCornerId(cornerImageId) {
    GetBorderImage();
    GetCornerImage();
}

std::unique_ptr<TClipContent> TFrameRenderable::Clone() const {
    return std::make_unique<TFrameRenderable>(*this);
}

std::shared_ptr<Image> TFrameRenderable::GetBorderImage() {
    return CachedImage(mBorder, mBorderId);
}

std::shared_ptr<Image> TFrameRenderable::GetCornerImage() {
    return CachedImage(mCorner, mCornerId);
}

void TFrameRenderable::Draw(Graphics& graphics, const Transform2D& matrix) {
    if (!IsVisible()) return;
    graphics.SetDrawColor(CombinedColor());
    graphics.SetBlendMode(0);
    graphics.SetAuxFlag(false);
    graphics.SetBlendingEnabled(true);
    graphics.SetLinearFiltering(true);
    graphics.SetPixelSnapping(false);
    graphics.SetWrapMode(kWrapClamp);
    graphics.FillRectangleWithMatrix(matrix, GetWidth(), GetHeight());

    // White modulated by the clip colour, so the images take the clip tint but not the fill
    // colour.
    graphics.SetDrawColor(ModulateColors(Color(255, 255, 255, 255), GetClipColor()));
    if (const std::shared_ptr<Image> border = GetBorderImage())
        DrawEdges(graphics, matrix, *border);
    if (const std::shared_ptr<Image> corner = GetCornerImage())
        DrawCorners(graphics, matrix, *corner);
}

// The strip is bw/2 long and bh thick, and scaling by the edge length over bw/2 makes it fit: bw
// 64 and h 100 give a 32-long strip scaled 3.125 times to 100.
void TFrameRenderable::DrawEdges(Graphics& graphics, const Transform2D& matrix, Image& border) {
    const float w = GetWidth();
    const float h = GetHeight();
    const float bw = border.GetScaledWidth();
    const float bh = border.GetScaledHeight();
    // The middle half of the border image.
    const FloatRect strip(bw / 4.0f, 0.0f, bw / 2.0f, bh);

    Transform2D t;
    t.AppendScale(h / (bw / 2.0f), 1.0f);
    // Turned upright and moved w/2 off centre for a side edge; the half turn appended next draws
    // the opposite edge.
    t.AppendRotationDegrees(90.0f);
    t.AppendTranslation(-w / 2.0f, 0.0f);
    graphics.DrawImageRegionWithMatrix(&border, Times(t, matrix), strip, 0.0f, 0.0f);
    t.AppendRotationDegrees(180.0f);
    graphics.DrawImageRegionWithMatrix(&border, Times(t, matrix), strip, 0.0f, 0.0f);

    // Reset for the top and bottom edges, which stay unrotated and use the same half turn for the
    // second edge.
    t.SetIdentity();
    t.AppendScale(w / (bw / 2.0f), 1.0f);
    t.AppendTranslation(0.0f, -h / 2.0f);
    graphics.DrawImageRegionWithMatrix(&border, Times(t, matrix), strip, 0.0f, 0.0f);
    t.AppendRotationDegrees(180.0f);
    graphics.DrawImageRegionWithMatrix(&border, Times(t, matrix), strip, 0.0f, 0.0f);
}

// Translations add up around the rectangle while each rotation is set outright, turning the corner
// image a quarter further at each corner; for w 200 and h 100 the offsets are (100,-50), (100,50),
// (-100,50) and (-100,-50).
void TFrameRenderable::DrawCorners(Graphics& graphics, const Transform2D& matrix, Image& corner) {
    const float w = GetWidth();
    const float h = GetHeight();
    Transform2D t;
    t.AppendTranslation(w / 2.0f, -h / 2.0f);  // top right
    graphics.DrawImageWithMatrix(&corner, Times(t, matrix), 0.0f, 0.0f);
    t.AppendTranslation(0.0f, h);  // bottom right
    t.SetAbsoluteRotationDegrees(-90.0f);
    graphics.DrawImageWithMatrix(&corner, Times(t, matrix), 0.0f, 0.0f);
    t.AppendTranslation(-w, 0.0f);  // bottom left
    t.SetAbsoluteRotationDegrees(-180.0f);
    graphics.DrawImageWithMatrix(&corner, Times(t, matrix), 0.0f, 0.0f);
    t.AppendTranslation(0.0f, -h);  // top left
    t.SetAbsoluteRotationDegrees(-270.0f);
    graphics.DrawImageWithMatrix(&corner, Times(t, matrix), 0.0f, 0.0f);
}

}  // namespace Engine
