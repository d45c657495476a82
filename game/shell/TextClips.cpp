/*
 * Writes display texts and text keys into a text clip and into its shadow siblings, which are the
 * parent's children named after the clip plus "Shadow" and an optional side. Each write compares
 * the stored value first and skips when it is unchanged, because heads-up display texts are
 * written every frame. WriteWithSiblings makes one pass over the siblings; the by-name variants
 * look the clip up below the scene root, and the narrow variants widen the text first.
 * UnescapeText collapses escapes and double blanks, and MeasureMultilineText uses it to size text
 * split at newlines.
 */
#include "game/shell/TextClips.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "foundation/Strings.h"
#include "foundation/UnescapeText.h"
#include "graphics/Font.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TRenderableString.h"

using Engine::Clip;
using Engine::TRenderableString;

const char* const kShadowSuffixes[9] = {
    "Shadow",    "ShadowLeft",    "ShadowRight",      "ShadowBottom",     "ShadowTop",
    "ShadowLeftTop", "ShadowLeftBottom", "ShadowRightTop", "ShadowRightBottom"};

namespace {

const wchar_t kTrimSet[] = L" \t\r\n";

// Short names compared in line: the HUD checks every sibling each frame.
bool SameChars(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Every suffix is "Shadow" followed by one of these sides.
bool IsShadowSuffix(const std::string& name, size_t start) {
    // The empty side lets the bare suffix "Shadow" match.
    static const std::string_view kSides[] = {"",           "Left",     "Right",
                                              "Bottom",     "Top",      "LeftTop",
                                              "LeftBottom", "RightTop", "RightBottom"};
    const std::string_view rest = std::string_view(name).substr(start);
    // 6 is the length of "Shadow".
    if (rest.size() < 6 || !SameChars(rest.substr(0, 6), "Shadow")) return false;
    const std::string_view side = rest.substr(6);
    for (const std::string_view candidate : kSides)
        if (SameChars(candidate, side)) return true;
    return false;
}

TRenderableString* AsRenderableString(Engine::TClipContent* content) {
    if (content == nullptr) return nullptr;
    // An exact type match avoids the dynamic_cast; subclasses still go through the cast.
    if (typeid(*content) == typeid(TRenderableString)) return static_cast<TRenderableString*>(content);
    return dynamic_cast<TRenderableString*>(content);
}

// The clip, then its shadow siblings. One pass over the parent's children
// finds the same clips as a look-up per suffix (names are unique among
// siblings), without building nine names on every write: the HUD writes
// its texts every frame.
template <class Write>
void WriteWithSiblings(const std::shared_ptr<Clip>& clip, const Write& write) {
    write(clip);
    const std::shared_ptr<Clip> parent = clip->GetParent();
    if (!parent) return;
    const std::string& base = clip->GetName();
    // Writing texts does not change the child list.
    for (const std::shared_ptr<Clip>& sibling : parent->GetChildren()) {
        if (!sibling || sibling == clip) continue;
        const std::string& name = sibling->GetName();
        // Example: with base "Score", the sibling "ScoreShadowLeft" is written, while
        // "ScoreShadowX" and "ScoreGlow" are not. Siblings are written in child order.
        if (name.size() > base.size() && IsShadowSuffix(name, base.size()) &&
            std::equal(base.begin(), base.end(), name.begin()))
            write(sibling);
    }
}

std::shared_ptr<Clip> FindBelowRoot(const std::shared_ptr<Engine::Scene>& scene,
                                    const std::string& path) {
    if (!scene) return nullptr;
    const std::shared_ptr<Clip> root = scene->GetRootClip();
    return root ? root->FindChild(path) : nullptr;
}

}  // namespace

void SetClipTextIfChanged(const std::shared_ptr<Clip>& clip, const std::wstring& text) {
    if (!clip) return;
    // No shared copy and, for a plain text content, no full cast: the HUD
    // calls this for ten clips every frame.
    TRenderableString* content = AsRenderableString(clip->GetContentPointer());
    // A raw text equal to the stored text returns before any copy is made.
    if (content == nullptr || content->GetText() == text) return;
    // The content keeps the text unescaped: a text with escapes or double
    // blanks would otherwise count as changed on every write.
    std::wstring shown = text;
    Engine::UnescapeText(shown);
    // Example: writing "a\nb" (backslash, n) stores a newline; on the next write the raw text
    // differs but the unescaped one matches, so nothing is set.
    if (content->GetText() != shown) content->SetRawText(text);
}

void SetClipTextKeyIfChanged(const std::shared_ptr<Clip>& clip, const std::string& key) {
    const auto content = Engine::GetClipContentAs<TRenderableString>(clip);
    if (!content || content->GetTextKey() == key) return;
    content->SetText(key);
    // The key is set first; an empty key then also blanks the displayed text.
    if (key.empty()) content->SetRawText(std::wstring());
}

void SetTextClip(const std::shared_ptr<Clip>& clip, const std::wstring& text) {
    // The named clip must hold text itself, unlike the by-name variant.
    if (!clip || !AsRenderableString(clip->GetContentPointer())) return;
    WriteWithSiblings(clip, [&text](const std::shared_ptr<Clip>& c) { SetClipTextIfChanged(c, text); });
}

void SetTextClipByName(const std::shared_ptr<Engine::Scene>& scene, const std::string& path,
                       const std::wstring& text) {
    const std::shared_ptr<Clip> clip = FindBelowRoot(scene, path);
    if (!clip) return;
    WriteWithSiblings(clip, [&text](const std::shared_ptr<Clip>& c) { SetClipTextIfChanged(c, text); });
}

void SetTextClipNarrow(const std::shared_ptr<Clip>& clip, const std::string& text) {
    SetTextClip(clip, Engine::WidenString(text));
}

void SetTextClipByNameNarrow(const std::shared_ptr<Engine::Scene>& scene, const std::string& path,
                             const std::string& text) {
    SetTextClipByName(scene, path, Engine::WidenString(text));
}

void SetTextKeyClip(const std::shared_ptr<Clip>& clip, const std::string& key) {
    if (!Engine::GetClipContentAs<TRenderableString>(clip)) return;
    WriteWithSiblings(clip, [&key](const std::shared_ptr<Clip>& c) { SetClipTextKeyIfChanged(c, key); });
}

void SetTextKeyClipByName(const std::shared_ptr<Engine::Scene>& scene, const std::string& path,
                          const std::string& key) {
    const std::shared_ptr<Clip> clip = FindBelowRoot(scene, path);
    if (!clip) return;
    WriteWithSiblings(clip, [&key](const std::shared_ptr<Clip>& c) { SetClipTextKeyIfChanged(c, key); });
}

size_t UnescapeText(std::wstring& text) {
    bool hasPrevious = false;
    wchar_t previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (hasPrevious && previous == L'\\' && c == L'\\') {
            // Erasing the first backslash shifts the rest left, so index i now holds the character
            // after the pair and becomes previous; that is why pairs never overlap.
            text.erase(i - 1, 1);
        } else if (hasPrevious && previous == L'\\' && c == L'n') {
            text.erase(i - 1, 1);
            // Example: "a", backslash, "n", "b" becomes "a", newline, "b".
            text[i - 1] = L'\n';
        } else if (hasPrevious && previous == L' ' && c == L' ') {
            // Example: "a  b" with two blanks becomes "a b".
            text.erase(i - 1, 1);
        }
        // After an erase at the end, i can equal the new size; there is then no previous
        // character.
        hasPrevious = i < text.size();
        previous = hasPrevious ? text[i] : 0;
    }
    return text.size();
}

Engine::Vector2 MeasureMultilineText(Engine::Font* font, const std::wstring& text) {
    Engine::Vector2 size(0.0f, 0.0f);
    if (font == nullptr || text.empty()) return size;
    std::wstring copy = text;
    UnescapeText(copy);
    // Outer blanks are trimmed before splitting, so a trailing newline adds no empty last line.
    copy = Engine::TrimString(copy, kTrimSet);
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (true) {
        const size_t end = copy.find(L'\n', start);
        // At the last line end is npos, and npos minus start still reaches the end of the string
        // in substr.
        lines.push_back(Engine::TrimString(copy.substr(start, end - start), kTrimSet));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    // A text of blanks only trims to nothing.
    if (copy.empty()) return size;
    for (const std::wstring& line : lines)
        if (!line.empty()) size.x = std::max(size.x, font->MeasureText(line));
    // Empty inner lines count toward the height. Example: "Hi", newline, newline, "There" gives 3
    // lines, the width of "There" (the wider line) and 3 times the line height.
    size.y = font->GetLineHeight() * static_cast<float>(lines.size());
    return size;
}
