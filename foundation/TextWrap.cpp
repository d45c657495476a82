#include "foundation/TextWrap.h"

#include "foundation/IGlyphMeasure.h"

namespace Engine {

void WrapTextLines(std::vector<std::wstring>& lines, IGlyphMeasure* font, const std::wstring& text,
                   float width) {
    lines.clear();
    if (!font || text.empty()) return;
    const size_t none = std::wstring::npos;
    size_t start = 0;         // first character of the current line
    size_t lastBlank = none;  // last blank of the current line
    float lineWidth = 0;
    size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        if (c == L'\n') {
            lines.push_back(text.substr(start, i - start));
            start = ++i;
            lineWidth = 0;
            lastBlank = none;
            continue;
        }
        lineWidth += font->MeasureChar(c);
        if (c == L' ') lastBlank = i;
        if (!(lineWidth >= width)) {
            ++i;
            continue;
        }
        if (c == L' ') {
            // The blank becomes the break.
            lines.push_back(text.substr(start, i - start));
            start = ++i;
        } else if (lastBlank != none) {
            lines.push_back(text.substr(start, lastBlank - start));
            start = i = lastBlank + 1;
        } else if (i > start) {
            // The character starts the next line and is measured again there.
            lines.push_back(text.substr(start, i - start));
            start = i;
        } else {
            // A character wider than the width fills a line alone.
            lines.push_back(text.substr(start, 1));
            start = ++i;
        }
        lineWidth = 0;
        lastBlank = none;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
}

}  // namespace Engine
