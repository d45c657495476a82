#pragma once
// Element names of older description files that are not XML names, and the
// text pass that renames them before the XML archive reads the text.
#include <string>

namespace Particles {

// The names the archive reads in place of "m_colors[0]", "m_colors[1]",
// "m_colors[i]" and "m_colTimePeriods[i]".
constexpr const char* kOldFirstColorName = "m_colors_0";
constexpr const char* kOldSecondColorName = "m_colors_1";
constexpr const char* kOldColorName = "m_colors_i";
constexpr const char* kOldPeriodName = "m_colTimePeriods_i";

// Renames the four bracketed names inside start and end tags only; text
// content keeps them. Text without them is left as it is.
void RenameOldElements(std::string& text);

// True when every end tag closes the element opened last, and all are
// closed. The XML archive is run without its own end-tag check, which reads
// past the expected name when the file's name is longer.
bool TagsBalanced(const std::string& text);

// True when the first element inside the archive's outer element is named
// "thePSinfo" (the archive itself does not look at that name).
bool HasDescriptionRoot(const std::string& text);

}  // namespace Particles
