// Linear volume to DirectSound attenuation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "resources/sound/SoundVolume.h"

namespace {

TEST(SoundVolumeTest, LinearVolumeBecomesHundredthsOfADecibel) {
    const struct {
        float x;
        int32_t expected;
    } cases[] = {
        {1.0f, 0},
        {0.5f, -605},
        {0.1f, -1682},
        {0.05f, -1956},
        {0.04f, -10000},  // -2021 is below -2000: silence
        {0.0f, -10000},
        {-1.0f, -10000},
        {2.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), -10000},
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), -10000},
    };
    // Volumes of 1 and above, +infinity included, give 0. Zero, negative or NaN input, and any
    // result below -2000, give -10000, as 0.04 shows against 0.05 at -1956.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Engine::LinearToDirectSoundVolume(c.x)) << c.x;
}

}  // namespace
