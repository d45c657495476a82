#pragma once
// The real resource and sound managers for scene tests that play sounds:
// the sound plays on a device the test mixes into memory.
#include <memory>

#include "ContentTestSupport.h"
#include "resources/ResourceManager.h"
#include "resources/SoundTestSupport.h"

namespace Engine::Testing {

class SoundContentFixture : public SoundTest::SoundManagerFixture {
protected:
    void SetUp() override {
        SoundManagerFixture::SetUp();
        // The fixture owns the sound manager; the others only borrow it.
        std::shared_ptr<SoundManager> sounds(mManager.get(), [](SoundManager*) {});
        auto resources = std::make_shared<ResourceManager>();
        resources->SetSoundManagerSource([sounds] { return sounds; });
        mContentLocator = std::make_unique<ResourceLocator>(resources, sounds);
    }
    // Contents holding sounds must be gone by then.
    void TearDown() override {
        mContentLocator.reset();
        SoundManagerFixture::TearDown();
    }
    // The first sample of the next `frames` frames of the mix, left side.
    int16_t Level(size_t frames = 1) { return Left(Mix(frames))[0]; }

private:
    std::unique_ptr<ResourceLocator> mContentLocator;
};

}  // namespace Engine::Testing
