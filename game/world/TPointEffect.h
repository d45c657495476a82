#pragma once
// The floating text that rises from where points were earned: a copy of a
// library template ("_library." + name) in the root's layer named after it
// with "s" appended, whose text clips "Line%02d.Text" are filled one line
// at a time. It rises 35 units a second for 1.48 s and is removed at the
// first update after that. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Color.h"

class IGame;

namespace Engine {
class Clip;
}

class TPointEffect {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;

    // The fixed logical screen the effect is kept inside.
    static constexpr float kScreenWidth = 1024.0f;
    static constexpr float kScreenHeight = 768.0f;
    static constexpr float kLifetime = 1.48f;
    static constexpr float kRiseSpeed = 35.0f;

    // Removes a clip that is still in the scene.
    virtual ~TPointEffect();

    // Nothing once the effect has ended.
    virtual void Update(float dt);
    virtual bool IsRunning() const;
    // The value line, then the kind's text, " x " and the multiplier.
    virtual void AddMultiplierLine(int32_t value, int32_t multiplier, int32_t kind,
                                   const Engine::Color& color);
    // The value line, then the kind's key line.
    virtual void AddPointsLine(int32_t value, int32_t kind, const Engine::Color& color);
    // The value in decimal, "+" before it from 1 up.
    virtual void AddValueLine(int32_t value, const Engine::Color& color);
    // The localised text of the key.
    virtual void AddLine(const std::string& key, const Engine::Color& color);
    virtual void AddPointLine(int32_t kind, const Engine::Color& color);
    // False when the template or its layer is missing. (x, y) is the world
    // position the effect starts from.
    virtual bool Init(const std::shared_ptr<IGame>& game, const std::shared_ptr<IGame>& owner,
                      float x, float y, const std::string& templateName);
    virtual std::string GetPointKindTextId(int32_t kind) const = 0;
    // Moves the effect's block of lines back inside the screen.
    virtual void KeepOnScreen();

    // The effect's copy of its template; empty before Init and after the end.
    const ClipPtr& GetClip() const { return mClip; }

protected:
    // The text clip of the next line (counted even when missing), tinted.
    ClipPtr TakeLine(const Engine::Color& color);
    static std::string FormatValue(int32_t value);

private:
    ClipPtr LineClip(int32_t line) const;

    ClipPtr mClip;
    float mTimeLeft = 0.0f;
    bool mRunning = false;
    int32_t mLinesUsed = 0;
    std::weak_ptr<IGame> mOwner;
    std::weak_ptr<IGame> mGame;
};
