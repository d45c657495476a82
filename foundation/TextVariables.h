#pragma once
// Variables in texts: "$(NAME)" is replaced by the application's text NAME
// (ITextTable). A variable without a text stays as it is.
#include <string>

namespace Engine {

std::wstring ExpandVariablesW(const std::wstring& text);
// The same on narrow text; the inserted texts are written as UTF-8.
std::string ExpandVariables(const std::string& text);

}  // namespace Engine
