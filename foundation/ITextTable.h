#pragma once
// The application's table of localised texts, as variable expansion sees it.
// The application registers itself when it is built and unregisters when it
// goes; without one no variable has a text.
#include <string>

namespace Engine {

class ITextTable {
public:
    // True and the text when the id is in the table; false otherwise.
    virtual bool TryGetText(const std::string& id, std::wstring& text) = 0;

protected:
    ~ITextTable() = default;
};

// Main thread only; null unregisters.
void SetTextTable(ITextTable* table);
ITextTable* GetTextTable();

}  // namespace Engine
