/*
 * Implements the MT19937 generator named in the header, plus free functions over one global
 * instance built on first use. Seed fills the 624-word state and puts mIndex past its end, so the
 * first Next runs Twist; each Next then tempers one word until all 624 are used.
 */
#include "foundation/RandomGenerator.h"

#include <cmath>

namespace Engine {

namespace {
constexpr int kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kDefaultSeed = 4357;
}  // namespace

RandomGenerator::RandomGenerator() {
    Seed(kDefaultSeed);
}

void RandomGenerator::Seed(uint32_t seed) {
    // Seeds 0 and 4357 therefore give the same sequence.
    mWords[0] = seed ? seed : kDefaultSeed;
    for (int i = 1; i < kWords; ++i) {
        uint32_t previous = mWords[i - 1];
        mWords[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
    }
    mIndex = kWords;
}

void RandomGenerator::Twist() {
    for (int i = 0; i < kWords; ++i) {
        uint32_t y = (mWords[i] & kUpperMask) | (mWords[(i + 1) % kWords] & kLowerMask);
        // The state is updated in place: once i reaches kWords - kShift, the word at (i + kShift)
        // % kWords has already been replaced in this pass.
        mWords[i] = mWords[(i + kShift) % kWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    mIndex = 0;
}

uint32_t RandomGenerator::Next() {
    if (mIndex >= kWords) Twist();
    uint32_t y = mWords[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y & kLowerMask;
}

uint32_t RandomGenerator::NextInt(uint32_t n) {
    return Next() % n;
}

float RandomGenerator::NextFloat(float x) {
    // This divides by the largest value Next can return, so a draw of 2147483647 gives x itself.
    return static_cast<float>(x * (Next() / 2147483647.0));
}

RandomGenerator& GlobalRandomGenerator() {
    // Built on first use, so static initialisers elsewhere may draw safely.
    static RandomGenerator generator;
    return generator;
}

uint32_t RandomInt() {
    return GlobalRandomGenerator().Next();
}

uint32_t RandomBelow(uint32_t n) {
    if (n == 0) return 0;
    return GlobalRandomGenerator().NextInt(n);
}

float RandomFloat(float x) {
    if (x == 0.0f) return 0.0f;
    // Scaled by 2^31 so the fraction stays below 1, but rounding to float can
    // still land on x itself: step back to the float just inside.
    float value = static_cast<float>(x * (GlobalRandomGenerator().Next() / 2147483648.0));
    // Example: x = 1 with a draw of 2147483647 gives about 0.99999999953, which rounds to 1.0f and
    // becomes 0.99999994f here.
    if (std::fabs(value) >= std::fabs(x)) value = std::nextafter(x, 0.0f);
    return value;
}

void SeedRandom(uint32_t seed) {
    GlobalRandomGenerator().Seed(seed);
}

}  // namespace Engine
