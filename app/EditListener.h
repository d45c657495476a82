#pragma once
// Approves what reaches an edit widget and hears its submissions. The
// defaults accept every key, character and text.
#include <string>

namespace Engine {

class EditListener {
public:
    virtual ~EditListener() = default;

    // Enter was pressed.
    virtual void OnTextSubmitted(int /*id*/, const std::wstring& /*text*/) {}
    // Never asked for the letter keys (65 to 90), which arrive as characters.
    virtual bool AcceptsKey(int /*id*/, int /*key*/) { return true; }
    virtual bool AcceptsChar(int /*id*/, wchar_t /*ch*/) { return true; }
    // Asked after every key with the text it produced; false puts text,
    // caret and selection back as they were before the key.
    virtual bool AcceptsText(int /*id*/, const std::wstring& /*text*/, bool& flag) {
        flag = true;
        return true;
    }
};

}  // namespace Engine
