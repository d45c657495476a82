#pragma once
// The reference count of every object the music library stand-in hands out.
#include <atomic>

namespace audiere {

template <class Interface>
class Counted : public Interface {
public:
    void ref() override { mReferences.fetch_add(1, std::memory_order_relaxed); }
    void unref() override {
        if (mReferences.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

protected:
    Counted() = default;
    virtual ~Counted() = default;

private:
    std::atomic<int> mReferences{0};
};

}  // namespace audiere
