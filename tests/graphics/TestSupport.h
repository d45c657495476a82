#pragma once
// Small helpers shared by the graphics tests.
#include <memory>
#include <string>
#include <vector>

#include "SpyRenderers.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Renderer.h"

namespace Engine::Testing {

// Makes `renderer` the current one on a 1024 x 768 game for the scope.
class CurrentRendererScope {
public:
    explicit CurrentRendererScope(std::shared_ptr<Renderer> renderer) {
        SetGameSize(1024, 768);
        SetCurrentRenderer(std::move(renderer));
    }
    ~CurrentRendererScope() { SetCurrentRenderer(nullptr); }
    CurrentRendererScope(const CurrentRendererScope&) = delete;
    CurrentRendererScope& operator=(const CurrentRendererScope&) = delete;
};

// Every text is `width` wide; RenderText is logged and draws one fill
// through the context it is given, so replays show the font's drawing.
class TestFont : public Font {
public:
    TestFont(float width, int ascent, std::vector<std::string>* log) : mWidth(width), mLog(log) {
        mAscent = ascent;
    }
    int measured = 0;

    float MeasureText(const std::wstring&) override {
        ++measured;
        return mWidth;
    }
    void RenderText(Graphics& g, float x, float y, const Transform2D& transform, std::wstring& text,
                    const Color& color) override {
        mLog->push_back(Call("RenderText", x, y, transform.m[2][0], transform.m[2][1],
                             static_cast<int>(text.size()), color.ToPackedArgb()));
        g.FillRectangle(x, y, mWidth, 1.0f);
    }

private:
    float mWidth;
    std::vector<std::string>* mLog;
};

}  // namespace Engine::Testing
