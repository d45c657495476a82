/*
 * Shows a floating points popup: Init deep-copies a library template into the root's layer named
 * after the template plus "s", at a world position. Each Add call fills the next numbered
 * "LineNN.Text" clips in order, colours them, and then moves the whole popup back inside the
 * screen. Update lifts it by kRiseSpeed per second until kLifetime has run out, then removes it.
 * The destructor removes a clip that is still present.
 */
#include "game/world/TPointEffect.h"

#include <algorithm>
#include <cmath>

#include "foundation/ITextTable.h"
#include "foundation/Strings.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/IGame.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TextClips.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TRenderableString.h"

namespace {

// Names the effect clips of one template apart in their layer.
uint64_t gEffectCounter = 0;

}  // namespace

// Covers an effect destroyed before its lifetime ran out; after Update has removed the clip, mClip
// is empty and nothing happens.
TPointEffect::~TPointEffect() {
    if (!mClip) return;
    if (const ClipPtr parent = mClip->GetParent()) parent->RemoveChild(mClip);
}

void TPointEffect::Update(float dt) {
    if (!mRunning || !mClip) return;
    // The frame that takes mTimeLeft below zero still moves the clip; it is removed on the
    // following frame.
    if (mTimeLeft >= 0.0f) {
        mTimeLeft -= dt;
        const Engine::Vector2 position = mClip->GetWorldPositionV();
        mClip->SetWorldPositionV(Engine::Vector2(position.x, position.y - kRiseSpeed * dt));
        return;
    }
    if (const ClipPtr parent = mClip->GetParent()) parent->RemoveChild(mClip);
    mClip.reset();
    mRunning = false;
}

bool TPointEffect::IsRunning() const {
    return mRunning;
}

// Two lines: the signed value, then the kind's text, " x " and the multiplier. For example, value
// 50 and multiplier 3 give "+50" and "<text> x 3".
void TPointEffect::AddMultiplierLine(int32_t value, int32_t multiplier, int32_t kind,
                                     const Engine::Color& color) {
    SetTextClipNarrow(TakeLine(color), FormatValue(value));
    // A kind without a text shows only " x" and the multiplier.
    std::wstring text;
    Engine::ITextTable* table = Engine::GetTextTable();
    // Cleared on failure, so a partly filled string is not shown.
    if (!table || !table->TryGetText(GetPointKindTextId(kind), text)) text.clear();
    text += L" x " + std::to_wstring(multiplier);
    SetTextClip(TakeLine(color), text);
    KeepOnScreen();
}

void TPointEffect::AddPointsLine(int32_t value, int32_t kind, const Engine::Color& color) {
    SetTextClipNarrow(TakeLine(color), FormatValue(value));
    SetTextKeyClip(TakeLine(color), GetPointKindTextId(kind));
    KeepOnScreen();
}

void TPointEffect::AddValueLine(int32_t value, const Engine::Color& color) {
    SetTextClipNarrow(TakeLine(color), FormatValue(value));
    KeepOnScreen();
}

void TPointEffect::AddLine(const std::string& key, const Engine::Color& color) {
    SetTextKeyClip(TakeLine(color), key);
    KeepOnScreen();
}

void TPointEffect::AddPointLine(int32_t kind, const Engine::Color& color) {
    AddLine(GetPointKindTextId(kind), color);
}

// False when the scene, template or layer is missing, leaving mRunning false so that Update does
// nothing. Only the owner's scene is used here.
bool TPointEffect::Init(const std::shared_ptr<IGame>& game, const std::shared_ptr<IGame>& owner,
                        float x, float y, const std::string& templateName) {
    mGame = game;
    mOwner = owner;
    const std::shared_ptr<TMenuBase> screen = owner ? owner->GetScreen() : nullptr;
    const std::shared_ptr<Engine::Scene> scene = screen ? screen->GetScene() : nullptr;
    if (!scene) return false;
    const ClipPtr effectTemplate = scene->FindClip("_library." + templateName);
    if (!effectTemplate) return false;
    const ClipPtr root = scene->GetRootClip();
    const ClipPtr layer = root ? root->FindChild(templateName + "s") : nullptr;
    if (!layer) return false;
    // Renamed before it joins the layer, so copies of one template coexist
    // whatever the layer already holds.
    ClipPtr clip = effectTemplate->CloneDeep();
    // The counter is shared by all effects and never reset, so each copy gets a new suffix.
    clip->SetName(templateName + "_" + std::to_string(++gEffectCounter));
    if (!layer->AddChild(clip)) return false;
    mClip = clip;
    mLinesUsed = 0;
    mTimeLeft = kLifetime;
    mRunning = true;
    mClip->SetWorldPositionV(Engine::Vector2(x, y));
    mClip->SetUniformScale(1.0f);
    return true;
}

// Measures the widest line and the span from the first to the last line plus one line height,
// centred on the first child. It then shifts the popup so that this box lies within 0 and the
// screen size. For example, width 200 at x 50 gives 50 - 100 < 0, so x becomes 100.
void TPointEffect::KeepOnScreen() {
    if (!mClip) return;
    float width = 0.0f;
    float lineHeight = 0.0f;
    for (int32_t line = 0; line < mLinesUsed; ++line) {
        const auto text = Engine::GetClipContentAs<Engine::TRenderableString>(LineClip(line));
        if (!text) continue;
        const Engine::Vector2 size = MeasureMultilineText(text->GetFont(), text->GetText());
        width = std::max(width, size.x);
        lineHeight = size.y;
    }
    float height = 0.0f;
    const ClipPtr first = LineClip(0);
    // With no lines used this asks for line -1, which is empty, so the height stays 0.
    const ClipPtr last = LineClip(mLinesUsed - 1);
    if (first && last) {
        height = std::fabs(last->GetWorldPositionV().y - first->GetWorldPositionV().y) + lineHeight;
    }
    const Engine::Vector2 position = mClip->GetWorldPositionV();
    float offset = 0.0f;
    if (const ClipPtr child = mClip->GetChildAt(0)) offset = child->GetWorldPositionV().y - position.y;
    float x = position.x;
    float y = position.y + offset;
    if (x - width / 2.0f < 0.0f)
        x = width / 2.0f;
    else if (x + width / 2.0f >= kScreenWidth)
        x = kScreenWidth - width / 2.0f - 1.0f;
    if (y - height / 2.0f < 0.0f)
        y = height / 2.0f;
    else if (y + height / 2.0f >= kScreenHeight)
        y = kScreenHeight - height / 2.0f - 1.0f;
    mClip->SetWorldPositionV(Engine::Vector2(x, y - offset));
}

// The counter advances even when the line clip is missing, so later lines keep their numbers.
TPointEffect::ClipPtr TPointEffect::TakeLine(const Engine::Color& color) {
    const ClipPtr line = LineClip(mLinesUsed++);
    if (line && line->GetParent()) SetClipTreeColor(line, color);
    return line;
}

// Only values of 1 and up get "+": 0 gives "0", and -5 gives "-5".
std::string TPointEffect::FormatValue(int32_t value) {
    return (value >= 1 ? "+" : "") + std::to_string(value);
}

TPointEffect::ClipPtr TPointEffect::LineClip(int32_t line) const {
    if (!mClip || line < 0) return nullptr;
    return mClip->FindChild(Engine::StringPrintf("Line%02d.Text", line));
}
