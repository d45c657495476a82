#pragma once
// This test program replaces the global operator new: while a
// FailingAllocation is alive, the allocation it names throws std::bad_alloc
// (a nothrow new returns null), once; every other one is served as usual.
namespace Engine::Testing {

class FailingAllocation {
public:
    // The `nth` allocation from now on fails (1 is the next one).
    explicit FailingAllocation(long nth);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // True once the named allocation has failed.
    bool Happened() const;
};

}  // namespace Engine::Testing
