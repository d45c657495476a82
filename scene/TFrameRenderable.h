#pragma once
// A filled rectangle with a border: the middle half of the border image is
// stretched along the four edges and the corner image is turned into each
// corner. Both images are held weakly and fetched again by id; a missing
// border leaves out the edges, a missing corner the corners, and the fill
// is drawn in any case.
#include <memory>
#include <string>

#include "scene/TRectRenderable.h"

namespace Engine {

class Image;

class TFrameRenderable : public TRectRenderable {
public:
    TFrameRenderable(float width, float height, const std::string& borderImageId,
                     const std::string& cornerImageId);

    std::unique_ptr<TClipContent> Clone() const override;
    void Draw(Graphics& graphics, const Transform2D& matrix) override;

    std::shared_ptr<Image> GetBorderImage();
    std::shared_ptr<Image> GetCornerImage();

private:
    void DrawEdges(Graphics& graphics, const Transform2D& matrix, Image& border);
    void DrawCorners(Graphics& graphics, const Transform2D& matrix, Image& corner);

    std::weak_ptr<Image> mBorder;
    std::weak_ptr<Image> mCorner;
    std::string mBorderId;
    std::string mCornerId;
};

}  // namespace Engine
