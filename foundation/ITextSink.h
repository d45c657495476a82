#pragma once
// Receives the texts that the properties reader finds (the application's
// text table).
#include <string>

namespace Engine {

class ITextSink {
public:
    virtual ~ITextSink() = default;
    // Stores `text` under `id`, replacing an earlier text of that id.
    virtual void StoreText(const std::string& id, const std::wstring& text) = 0;
};

}  // namespace Engine
