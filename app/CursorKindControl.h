#pragma once
// The part of the cursor manager that widgets use: choosing the cursor kind
// (0 arrow, 1 pointing hand, 3 I-beam, ... up to 19).

namespace Engine {

class CursorKindControl {
public:
    virtual ~CursorKindControl() = default;
    virtual void SetCursorKind(int kind) = 0;
};

}  // namespace Engine
