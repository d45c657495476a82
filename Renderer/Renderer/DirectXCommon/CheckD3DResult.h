#pragma once
// The one silent test every Direct3D result goes through: success codes are
// not negative. The file name and line only identify the call site; nothing
// is reported.
#include "platform/d3d9/D3D9Types.h"

namespace Engine {

inline bool CheckD3DResult(HRESULT result, const char* /*file*/, int /*line*/) {
    return SUCCEEDED(result);
}

}  // namespace Engine
