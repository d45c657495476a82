#pragma once
// Writers of texts and text keys into a text clip and its shadow siblings
// (the parent's children named after it with a shadow suffix), skipping
// contents that already hold the value, and the size of a multi-line text.
// Main thread only.
#include <memory>
#include <string>

#include "foundation/Vector2.h"

namespace Engine {
class Clip;
class Font;
class Scene;
}  // namespace Engine

// The nine suffixes of shadow and outline siblings, in writing order.
extern const char* const kShadowSuffixes[9];

void SetClipTextIfChanged(const std::shared_ptr<Engine::Clip>& clip, const std::wstring& text);
// An empty key also clears the displayed text.
void SetClipTextKeyIfChanged(const std::shared_ptr<Engine::Clip>& clip, const std::string& key);
void SetTextClip(const std::shared_ptr<Engine::Clip>& clip, const std::wstring& text);
// The path is dotted below the root; the siblings are written even when the
// named clip has no text.
void SetTextClipByName(const std::shared_ptr<Engine::Scene>& scene, const std::string& path,
                       const std::wstring& text);
void SetTextClipNarrow(const std::shared_ptr<Engine::Clip>& clip, const std::string& text);
void SetTextClipByNameNarrow(const std::shared_ptr<Engine::Scene>& scene, const std::string& path,
                             const std::string& text);
void SetTextKeyClip(const std::shared_ptr<Engine::Clip>& clip, const std::string& key);
void SetTextKeyClipByName(const std::shared_ptr<Engine::Scene>& scene, const std::string& path,
                          const std::string& key);

// Backslash pairs, backslash-"n" and blank pairs, left to right without
// overlap (only a lower-case "n"); the new length.
size_t UnescapeText(std::wstring& text);
// The widest trimmed line and the line count times the line height.
Engine::Vector2 MeasureMultilineText(Engine::Font* font, const std::wstring& text);
