#pragma once
// The number formats of the HUD and the panels.
#include <string>

// Truncated toward zero; values beyond int (and NaN, as 0) held at its
// ends.
int TruncateToInt(double value);
// Minutes and seconds, each truncated toward zero and written "%02d",
// joined by ":" (125.7 "02:05"); "00:00" once the time left is below zero.
std::string FormatHudTime(float seconds);
// General notation with 9 significant digits (1500, 1234.5).
std::string FormatHudGoal(float value);
