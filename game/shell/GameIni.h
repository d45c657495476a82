#pragma once
// "game.ini": one text file beside the program whose first line names the
// game module to run.
#include <string>

// The first line of the file, cut at the first carriage return or line feed
// and stripped of trailing blanks, tabs and line ends; leading blanks stay.
// False when the pak layer does not report the file or it cannot be read.
bool ReadGameIni(std::string& out, const std::string& path);
