#pragma once
// Text to values. Each returns true on success; on failure the default is
// stored (except ParseHexInt, which leaves the result alone). Never throws.
#include <string>

namespace Engine {

// "true"/"false" in any case, "1" and "0".
bool StringToBool(const std::string& text, bool& result, bool defaultValue);
// "0x" then hex digits up to the first other character; wraps on overflow.
// False, result untouched, when the text does not begin with "0x".
bool ParseHexInt(const std::string& text, int& result);
// "0x..." as hex, else a leading decimal number as atoi reads it ("12abc" is
// 12); false and the default when the value is outside the int range.
bool StringToInt(const std::string& text, int& result, int defaultValue);
// A leading number as atof reads it; false and the default when the value is
// outside the float range.
bool StringToFloat(const std::string& text, float& result, float defaultValue);

float ClampFloat(float value, float minimum, float maximum);

}  // namespace Engine
