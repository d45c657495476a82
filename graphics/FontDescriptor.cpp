#include "graphics/FontDescriptor.h"

#include <cstdio>

#include "foundation/Conversions.h"
#include "foundation/Strings.h"
#include "foundation/TextFileReader.h"

namespace Engine {

namespace {

const wchar_t kLineEnds[] = L"\n\r";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A whole token as a number: blanks around it, then an optional sign and
// decimal digits, or "0x" and hex digits. Anything else ("", "abc", "12px")
// is not a number.
bool TokenToInt(const std::wstring& token, int32_t& value) {
    // Checked before narrowing, which would turn some letters into digits.
    for (wchar_t c : token)
        if (c < 0 || c > 0x7F) return false;
    const std::string text = TrimString(NarrowString(token), " \t\r\n");
    size_t i = 0;
    if (text.compare(0, 2, "0x") == 0) {
        i = 2;
        if (i == text.size()) return false;
        for (; i < text.size(); ++i)
            if (!IsHexDigit(text[i])) return false;
    } else {
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (i == text.size()) return false;
        for (; i < text.size(); ++i)
            if (!IsDigit(text[i])) return false;
    }
    int result = 0;
    if (!StringToInt(text, result, 0)) return false;
    value = result;
    return true;
}

class DescriptorParser {
public:
    DescriptorParser(TextFileReader& reader, FontDescriptor& out) : mReader(reader), mOut(out) {}

    bool Run() {
        bool layerRead = false;
        for (;;) {
            std::wstring line;
            wchar_t found = 0;
            const bool more = mReader.ReadUntilAnyOf(line, found, kLineEnds);
            if (!line.empty()) {
                if (!Command(line, layerRead)) return false;
            }
            if (!more) break;
        }
        return layerRead;
    }

private:
    bool Command(const std::wstring& line, bool& layerRead) {
        if (line == L"Define CharList") return CharList();
        if (line == L"Define WidthList") return WidthList();
        if (line == L"Define RectList") return TupleList(false);
        if (line == L"Define OffsetList") return TupleList(true);
        if (line == L"Define KerningPairs") {
            SkipPastSemicolonAtLineEnd();
            return true;
        }
        if (line == L"Define KerningValues") {
            mReader.SkipPastChar(L';');
            return true;
        }
        if (line == L"CreateLayer               Main;") {
            if (!Layer()) return false;
            layerRead = true;
            // Only one layer is read; nothing after it matters.
            mReader.Seek(0, SEEK_END);
            return true;
        }
        return false;
    }

    void SkipRestOfLine() {
        wchar_t found = 0;
        mReader.SkipPastAnyOf(kLineEnds, found);
    }

    // Kerning pairs may hold ";" as a character; only a ";" that ends its
    // line ends the block.
    void SkipPastSemicolonAtLineEnd() {
        wchar_t previous = 0;
        wchar_t c = 0;
        while (mReader.ReadChar(c)) {
            if (previous == L';' && (c == L'\n' || c == L'\r')) return;
            previous = c;
        }
    }

    // Each entry is the one character after an opening quote; either quote
    // closes it, so '"' and ''' both work.
    bool CharList() {
        mReader.SkipPastChar(L'(');
        for (;;) {
            wchar_t found = 0;
            if (!mReader.SkipPastAnyOf(L"'\")", found) || found == L')') break;
            wchar_t c = 0;
            if (!mReader.ReadChar(c)) return false;
            FontGlyph glyph;
            glyph.mCharacter = c;
            mOut.mGlyphs.push_back(glyph);
            if (!mReader.SkipPastAnyOf(L"'\")", found) || found == L')') return false;
        }
        SkipRestOfLine();
        return true;
    }

    // The next value up to "," or ")"; false when the text ends first or the
    // value is not a number.
    bool ReadValue(int32_t& value, wchar_t& found) {
        std::wstring token;
        if (!mReader.ReadUntilAnyOf(token, found, L",)")) return false;
        return TokenToInt(token, value);
    }

    FontGlyph* GlyphAt(size_t index) {
        return index < mOut.mGlyphs.size() ? &mOut.mGlyphs[index] : nullptr;
    }

    bool WidthList() {
        mReader.SkipPastChar(L'(');
        for (size_t n = 0;; ++n) {
            int32_t value = 0;
            wchar_t found = 0;
            if (!ReadValue(value, found)) return false;
            FontGlyph* glyph = GlyphAt(n);
            if (glyph == nullptr) return false;
            glyph->mAdvance = value;
            if (found == L')') break;
        }
        SkipRestOfLine();
        return true;
    }

    // "((x, y, w, h), ...)" for rectangles, "((x, y), ...)" for offsets. A
    // tuple ends after its fourth value.
    bool TupleList(bool offsets) {
        mReader.SkipPastChar(L'(');
        for (size_t n = 0;; ++n) {
            if (!mReader.SkipPastChar(L'(')) return false;
            int32_t values[4] = {0, 0, 0, 0};
            for (int i = 0; i < 4; ++i) {
                wchar_t found = 0;
                if (!ReadValue(values[i], found)) return false;
                if (found == L')') break;
            }
            FontGlyph* glyph = GlyphAt(n);
            if (glyph == nullptr) return false;
            if (offsets) {
                glyph->mOffsetX = values[0];
                glyph->mOffsetY = values[1];
            } else {
                glyph->mX = values[0];
                glyph->mY = values[1];
                glyph->mWidth = values[2];
                glyph->mHeight = values[3];
            }
            wchar_t found = 0;
            if (!mReader.SkipPastAnyOf(L",)", found) || found == L')') break;
        }
        SkipRestOfLine();
        return true;
    }

    // Keyword, then "Main", then the value up to ";".
    bool LayerValue(const wchar_t* keyword, int32_t& value) {
        if (!mReader.SkipPastString(keyword) || !mReader.SkipPastString(L"Main")) return false;
        std::wstring token;
        wchar_t found = 0;
        if (!mReader.ReadUntilAnyOf(token, found, L";")) return false;
        return TokenToInt(token, value);
    }

    bool Layer() {
        wchar_t found = 0;
        if (!mReader.SkipPastChar(L'\'')) return false;
        if (!mReader.ReadUntilAnyOf(mOut.mLayerImageName, found, L"'")) return false;
        // "LayerSetAscent" also matches the start of "LayerSetAscentPadding",
        // so descriptors give the ascent first.
        return LayerValue(L"LayerSetAscent", mOut.mAscent) &&
               LayerValue(L"LayerSetAscentPadding", mOut.mAscentPadding) &&
               LayerValue(L"LineSpacingOffset", mOut.mLineSpacingOffset) &&
               LayerValue(L"LayerSetPointSize", mOut.mPointSize);
    }

    TextFileReader& mReader;
    FontDescriptor& mOut;
};

}  // namespace

bool FontDescriptor::Read(TextFileReader& reader) {
    *this = FontDescriptor();
    return DescriptorParser(reader, *this).Run();
}

}  // namespace Engine
