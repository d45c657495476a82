#pragma once
// The main window's data that window set-up hands to Renderer::CreateDevice.
// Each platform derives its own kind; a device accepts only the kind it needs.

namespace Engine {

class OsData {
public:
    virtual ~OsData() = default;
};

}  // namespace Engine
