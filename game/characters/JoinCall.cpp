/*
 * Builds a join that only the callbacks it hands out keep alive. Create stores a weak
 * self-pointer. AddPart sets a pending bit and captures a strong copy of the join. Join clears
 * that bit and fires the final callback once the mask is zero.
 */
#include "game/characters/JoinCall.h"

std::shared_ptr<JoinCall> JoinCall::Create(Callback onAllDone) {
    std::shared_ptr<JoinCall> join(new JoinCall());
    join->mSelf = join;
    join->mOnAllDone = std::move(onAllDone);
    return join;
}

JoinCall::Callback JoinCall::AddPart1(Callback step) {
    return AddPart(1, std::move(step));
}

JoinCall::Callback JoinCall::AddPart2(Callback step) {
    return AddPart(2, std::move(step));
}

JoinCall::Callback JoinCall::AddPart(int32_t bit, Callback step) {
    mPending |= bit;
    const std::shared_ptr<JoinCall> self = mSelf.lock();
    return [self, bit, step]() { self->Join(bit, step); };
}

void JoinCall::Join(int32_t bits, const Callback& step) {
    mPending &= ~bits;
    if (step) step();
    if (mPending == 0 && mOnAllDone) {
        // A copy: the final callback may drop the last holder of the join.
        const Callback done = mOnAllDone;
        done();
    }
}
