#pragma once
// A draw hook object a clip may carry: called before its content and
// children are drawn and after them, with the graphics they are drawn into.
#include <memory>

namespace Engine {

class Clip;
class Graphics;

class TRenderModifer {
public:
    TRenderModifer() = default;
    TRenderModifer(const TRenderModifer&) = default;
    TRenderModifer& operator=(const TRenderModifer&) = default;
    virtual ~TRenderModifer() = default;

    virtual void BeforeDraw(Clip& clip, Graphics& graphics) = 0;
    virtual void AfterDraw(Clip& clip, Graphics& graphics) = 0;
    // A new copy for a deep copy of the clip.
    virtual std::unique_ptr<TRenderModifer> Clone() const = 0;
};

}  // namespace Engine
