/*
 * Prepares description text for the XML archive by renaming the bracketed element names of older
 * files and by checking the tag structure and the root element. Each of the three passes walks
 * from one '<' to the next and asks TagName for the element name, so declarations, comments and
 * processing instructions are skipped alike. RenameOldElements copies into a new string and
 * splices in replacement names, TagsBalanced keeps a stack of open names, and HasDescriptionRoot
 * stops at the second start tag.
 */
#include "resources/particles/ParticleXmlNames.h"

#include <cstring>
#include <vector>

namespace Particles {

namespace {

struct Renaming {
    const char* from;
    const char* to;
};

const Renaming kRenamings[] = {
    {"m_colors[0]", kOldFirstColorName},
    {"m_colors[1]", kOldSecondColorName},
    {"m_colors[i]", kOldColorName},
    {"m_colTimePeriods[i]", kOldPeriodName},
};

// A name ends at the tag's close, a self-closing slash or whitespace, so "<a/>" and "<a b>" both
// give "a".
bool IsNameEnd(char c) {
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The element name of the tag that opens at `open` ("<" or "</"), as the
// offset and length of the name; false for declarations, comments and
// processing instructions.
bool TagName(const std::string& text, size_t open, size_t& start, size_t& length) {
    start = open + 1;
    // Skips the slash of an end tag so both tags of an element yield the same name.
    if (start < text.size() && text[start] == '/') ++start;
    if (start >= text.size() || text[start] == '!' || text[start] == '?') return false;
    size_t end = start;
    while (end < text.size() && !IsNameEnd(text[end])) ++end;
    length = end - start;
    return true;
}

}  // namespace

void RenameOldElements(std::string& text) {
    // Without '[' none of the old names can occur, so the text is not copied.
    if (text.find('[') == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    // End of the part of text already moved into out.
    size_t copied = 0;
    for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
        size_t start = 0;
        size_t length = 0;
        if (!TagName(text, open, start, length)) continue;
        for (const Renaming& renaming : kRenamings) {
            if (length != std::strlen(renaming.from) ||
                text.compare(start, length, renaming.from) != 0)
                continue;
            // For "<m_colors[0]>" start is 1 and length 11: "<" is copied, "m_colors_0" is added
            // and copied becomes 12; the end tag is renamed the same way.
            out.append(text, copied, start - copied);
            out += renaming.to;
            copied = start + length;
            break;
        }
    }
    out.append(text, copied, std::string::npos);
    text.swap(out);
}

bool TagsBalanced(const std::string& text) {
    std::vector<std::string> open;
    for (size_t start = text.find('<'); start != std::string::npos;
         start = text.find('<', start + 1)) {
        size_t nameStart = 0;
        size_t length = 0;
        if (!TagName(text, start, nameStart, length)) continue;
        const size_t end = text.find('>', start);
        if (end == std::string::npos) return false;
        std::string name = text.substr(nameStart, length);
        if (text[start + 1] == '/') {
            if (open.empty() || open.back() != name) return false;
            open.pop_back();
        } else if (text[end - 1] != '/') {
            open.push_back(std::move(name));
        }
    }
    return open.empty();
}

bool HasDescriptionRoot(const std::string& text) {
    bool insideOuter = false;
    for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
        size_t start = 0;
        size_t length = 0;
        if (!TagName(text, open, start, length)) continue;
        // An end tag before the second start tag means the outer element has no child.
        if (text[open + 1] == '/') return false;
        if (insideOuter) return text.compare(start, length, "thePSinfo") == 0;
        insideOuter = true;
    }
    return false;
}

}  // namespace Particles
