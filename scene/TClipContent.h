#pragma once
// The content family: what a clip draws, updates and colours. A clip holds
// at most one content and calls it with its draw colour, its world matrix
// (times the view matrix for drawing) and the frame time. The intermediate
// classes add nothing; they only classify contents.
#include <cstddef>
#include <memory>

#include "foundation/Color.h"
#include "foundation/Transform2D.h"

namespace Engine {

class Graphics;

class TClipContent {
public:
    TClipContent() = default;
    TClipContent(const TClipContent&) = default;
    TClipContent& operator=(const TClipContent&) = default;
    virtual ~TClipContent() = default;

    // `address` minus this object's address, in bytes.
    virtual std::ptrdiff_t AddressOffset(const void* address) const;
    // A new copy owned by the caller; empty where a class cannot be copied.
    virtual std::unique_ptr<TClipContent> Clone() const = 0;
    virtual void EmptyHook() {}
    virtual void Draw(Graphics& graphics, const Transform2D& matrix);
    // Receives the owning clip's draw colour whenever it changes.
    virtual void SetClipColor(const Color& color);
    virtual void Update(float dt);
    // Receives the owning clip's world matrix on attachment and on change.
    virtual void SetWorldMatrix(const Transform2D& matrix);
};

class TTimeUpdatable : public TClipContent {};

class TRenderable : public TTimeUpdatable {};

class TUpdatable : public TRenderable {};

}  // namespace Engine
