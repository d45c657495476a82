#pragma once
// Waits for two steps that run side by side and then runs one final
// callback, whichever step ends last. Each callback it hands out holds it,
// so it lives as long as the longest of them. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

class JoinCall {
public:
    using Callback = std::function<void()>;

    static std::shared_ptr<JoinCall> Create(Callback onAllDone);

    // Marks the step running and returns the callback that ends it: the
    // step's own callback (may be empty) runs, then the final one when no
    // step is left.
    Callback AddPart1(Callback step);
    Callback AddPart2(Callback step);
    // Clears `bits`, runs the step's callback, then the final callback when
    // the mask is empty. The final callback stays set: every join that
    // leaves the mask empty runs it.
    void Join(int32_t bits, const Callback& step);

    int32_t GetPending() const { return mPending; }

private:
    JoinCall() = default;
    Callback AddPart(int32_t bit, Callback step);

    std::weak_ptr<JoinCall> mSelf;
    int32_t mPending = 0;
    Callback mOnAllDone;
};
