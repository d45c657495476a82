// Text from data files reaches the number parsers, the split/trim helpers and
// the path helpers. The input is split at its first line feed into two texts
// (a path and a folder, or two paths) so the joining helpers get both sides.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/Conversions.h"
#include "foundation/Paths.h"
#include "foundation/Strings.h"

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}

// SplitString as a loop of CutToken calls on a copy.
std::vector<std::string> CutAll(std::string rest, const std::string& separator, bool trim) {
    std::vector<std::string> tokens;
    if (trim) rest = Engine::TrimString(rest);
    if (rest.empty()) return tokens;
    while (!rest.empty() && rest.find(separator) != std::string::npos)
        tokens.push_back(Engine::CutToken(rest, separator, trim));
    tokens.push_back(rest);
    return tokens;
}

// Every 4 bytes one 32-bit unit, so the UTF-8 encoder sees any unit value.
std::wstring UnitsFromBytes(const std::string& bytes) {
    std::wstring units;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        uint32_t u = 0;
        for (size_t k = 0; k < 4; ++k) u |= uint32_t(uint8_t(bytes[i + k])) << (8 * k);
        units += static_cast<wchar_t>(u);
    }
    return units;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find('\n');
    const std::string first = cut == std::string::npos ? text : text.substr(0, cut);
    const std::string second = cut == std::string::npos ? std::string() : text.substr(cut + 1);

    int i = 0;
    float f = 0;
    bool b = false;
    Engine::StringToInt(first, i, -1);
    Engine::ParseHexInt(first, i);
    Engine::StringToFloat(first, f, -1.0f);
    Engine::StringToBool(first, b, false);

    // Without trimming, the tokens joined by the separator give the text back.
    std::vector<std::string> tokens;
    Engine::SplitString(text, tokens, ",", false);
    std::string joined;
    for (size_t k = 0; k < tokens.size(); ++k) joined += (k ? "," : "") + tokens[k];
    Check(joined == text);
    for (const char* separator : {",", "\n", "ab"}) {
        for (bool trim : {false, true}) {
            Engine::SplitString(text, tokens, separator, trim);
            Check(tokens == CutAll(text, separator, trim));
        }
    }
    tokens.clear();
    Engine::SplitByAnyOf(text, tokens, "\\/");
    for (const std::string& token : tokens)
        Check(!token.empty() && token.find_first_of("\\/") == std::string::npos);
    std::string rest = text;
    Engine::CutToken(rest, "=", true);
    Engine::TrimString(text);

    const std::wstring wideFirst = Engine::WidenString(first);
    const std::wstring wideSecond = Engine::WidenString(second);
    Check(Engine::NarrowString(wideFirst) == first);
    Engine::WideToUtf8(wideFirst);
    Engine::WideToUtf8(UnitsFromBytes(text));

    Engine::GetPathFromW(wideFirst, wideSecond);
    Engine::GetPathFrom(second, first);
    Engine::GetRelativePath(wideFirst, wideSecond);
    Engine::GetRelativePath(wideSecond, wideFirst);
    Engine::GetFileName(first, true);
    Engine::GetFileNameW(wideSecond, false);
    Engine::GetFileDir(first, true);
    Engine::GetFileDirW(wideSecond, false);
    Engine::RemoveExtension(first);
    Engine::RemoveTrailingSlash(second);
    std::string normalized = first;
    Engine::NormalizePath(normalized);
    return 0;
}
