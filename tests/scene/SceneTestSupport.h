#pragma once
// Recording stand-ins for the scene tests: a content, a render modifier and
// a motion modifier that write what happens to them into one shared log,
// e.g. "draw a", "update a", "color a 255,0,0,128", "before a".
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "scene/Clip.h"
#include "scene/TClipContent.h"
#include "scene/TRenderModifer.h"
#include "scene/TTransModifer.h"

namespace Engine::Testing {

using Log = std::vector<std::string>;

inline std::string ColorText(const Color& c) {
    char text[48];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", c.r, c.g, c.b, c.a);
    return text;
}

// Draws a 1 x 1 fill with the matrix it is given, so the drawing reaches
// the renderer (or the recording graphics) as well as the log.
class RecordingContent : public TRenderable {
public:
    RecordingContent(std::string tag, Log* log) : mTag(std::move(tag)), mLog(log) {}

    std::unique_ptr<TClipContent> Clone() const override {
        return std::make_unique<RecordingContent>(*this);
    }
    void Draw(Graphics& graphics, const Transform2D& matrix) override {
        Add("draw " + mTag);
        lastDrawn = matrix;
        lastGraphics = &graphics;
        graphics.FillRectangleWithMatrix(matrix, 1.0f, 1.0f);
    }
    void SetClipColor(const Color& color) override {
        clipColor = color;
        Add("color " + mTag + " " + ColorText(color));
    }
    void Update(float) override { Add("update " + mTag); }
    void SetWorldMatrix(const Transform2D& matrix) override { world = matrix; }

    void SetTag(const std::string& tag) { mTag = tag; }

    Transform2D world;
    Transform2D lastDrawn;
    Graphics* lastGraphics = nullptr;
    Color clipColor{255, 255, 255, 255};

private:
    void Add(const std::string& event) {
        if (mLog != nullptr) mLog->push_back(event);
    }

    std::string mTag;
    Log* mLog;
};

// A content that cannot be copied (as a widget host).
class UncopyableContent : public TUpdatable {
public:
    std::unique_ptr<TClipContent> Clone() const override { return nullptr; }
};

class RecordingRenderModifier : public TRenderModifer {
public:
    RecordingRenderModifier(std::string tag, Log* log) : mTag(std::move(tag)), mLog(log) {}
    void BeforeDraw(Clip& clip, Graphics&) override {
        mLog->push_back("before " + clip.GetName() + mTag);
    }
    void AfterDraw(Clip& clip, Graphics&) override {
        mLog->push_back("after " + clip.GetName() + mTag);
    }
    std::unique_ptr<TRenderModifer> Clone() const override {
        return std::make_unique<RecordingRenderModifier>(mTag + "'", mLog);
    }

private:
    std::string mTag;
    Log* mLog;
};

// A motion modifier that shows a fixed matrix and logs its updates.
class FixedModifier : public TTransModifer {
public:
    FixedModifier(const Transform2D& matrix, std::string tag, Log* log)
        : mMatrix(matrix), mTag(std::move(tag)), mLog(log) {}
    const Transform2D& GetMatrix() const override { return mMatrix; }
    void Update(float) override {
        if (mLog != nullptr) mLog->push_back("modifier " + mTag);
    }
    void Reset() override {}
    std::unique_ptr<TTransModifer> Clone() const override {
        return std::make_unique<FixedModifier>(*this);
    }

private:
    Transform2D mMatrix;
    std::string mTag;
    Log* mLog;
};

inline Transform2D Translation(float x, float y) {
    Transform2D t;
    t.MakeTranslation(x, y);
    return t;
}

// A clip named `name` with a recording content tagged with the same name.
inline std::shared_ptr<Clip> RecordingClip(const std::string& name, Log* log,
                                           const std::weak_ptr<Scene>& scene = {}) {
    auto clip = Clip::Create(name, scene);
    clip->SetContent(std::make_shared<RecordingContent>(name, log));
    return clip;
}

}  // namespace Engine::Testing
