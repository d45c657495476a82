#pragma once
// Narrow text to a float, strictly: the whole text must be a number (no
// blanks, no unit), else boost::bad_lexical_cast is thrown. Scene values that
// must not silently read as 0 go through it.
#include <string>

float StringToFloat(const std::string& text);
