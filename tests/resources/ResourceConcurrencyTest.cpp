// A loader run of fonts, sounds and images while the main thread turns
// frames through the Direct3D 9 renderer (device lock held for each frame)
// and looks up, declares and loads on demand. The run must end, without a
// deadlock, and leave its group loaded.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "RenderedFixture.h"
#include "graphics/FontServices.h"
#include "graphics/SimpleFont.h"
#include "resources/ResGroup.h"
#include "resources/ResInstance.h"
#include "resources/ResourceLoader.h"
#include "resources/ResourceManagerFactory.h"

namespace ResourceTest {
namespace {

// kImages also bounds the distinct on-demand sounds the frame loop asks for, since it names them
// by frame % kImages.
constexpr int kFonts = 4;
constexpr int kImages = 24;
constexpr int kSounds = 6;

// Ends the process when the test has not finished in time: a deadlock would
// otherwise hang the suite.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : mThread([this, limit] {
              std::unique_lock<std::mutex> lock(mMutex);
              // With a predicate, wait_for returns false only if mFinished is still false when the
              // limit runs out; the process then exits with status 1 at once, because a deadlocked
              // loader could never be joined.
              if (!mDone.wait_for(lock, limit, [this] { return mFinished; })) {
                  std::fprintf(stderr, "deadlock: the loader run did not end\n");
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            // Setting the flag under the mutex before notifying means the waiting thread either
            // sees it in its predicate or is woken by the notify, so join returns promptly.
            std::lock_guard<std::mutex> lock(mMutex);
            mFinished = true;
        }
        mDone.notify_all();
        mThread.join();
    }

private:
    std::mutex mMutex;
    std::condition_variable mDone;
    bool mFinished = false;
    // Declared last, so the thread starts only after the mutex, condition variable and flag it
    // uses at once have been constructed.
    std::thread mThread;
};

class ResourceConcurrencyTest : public RenderedFixture {
protected:
    void SetUp() override {
        RenderedFixture::SetUp();
        manager_->realFonts = true;
        // Saves the global font services for TearDown; InstallFontImageSource then makes fonts
        // take their images from this manager.
        savedFonts_ = Engine::FontServices::Current();
        Engine::InstallFontImageSource(manager_);
    }
    void TearDown() override {
        // Waits out any loader run before font services are restored and the manager is dropped by
        // the base.
        Engine::ResourceLoader::WaitUntilIdle();
        Engine::FontServices::Install(savedFonts_);
        RenderedFixture::TearDown();
    }

    std::string FontFile(int n) {
        const std::string glyphs = "Glyphs" + std::to_string(n);
        Picture("fonts/_" + glyphs + ".tga", 16, 16, 0xFFFFFFFFu);
        return Write("fonts/f" + std::to_string(n) + ".txt",
                     "Define CharList\n('A', 'b')\nDefine WidthList\n(9, 7)\n"
                     "Define RectList\n((0,0,8,12), (8,0,6,13))\n"
                     "Define OffsetList\n((0, 1), (1, 0))\n"
                     "CreateLayer               Main;\nLayerSetImage Main '" + glyphs + ".tga';\n"
                     "LayerSetAscent Main 10;\nLayerSetAscentPadding Main 1;\n"
                     "LineSpacingOffset Main 2;\nLayerSetPointSize Main 12;\n");
    }

    Engine::FontServices savedFonts_;
};

TEST_F(ResourceConcurrencyTest, ALoaderRunEndsWhileTheMainThreadDrawsAndLoads) {
    std::string body;
    for (int i = 0; i < kFonts; ++i)
        body += "<Font id=\"f" + std::to_string(i) + "\" path=\"" + FontFile(i) + "\"/>";
    for (int i = 0; i < kImages; ++i)
        body += "<Image id=\"i" + std::to_string(i) + "\" path=\"" +
                Picture("gfx/i" + std::to_string(i) + ".tga", 32, 32, 0xFF000000u | uint32_t(i)) +
                "\"/>";
    for (int i = 0; i < kSounds; ++i) body += "<Sound path=\"sfx/s" + std::to_string(i) + "\"/>";
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("Level", body))));

    std::shared_ptr<Engine::cResInstance> level = manager_->GetGroupInstance("Level");
    // The group is queued before the watchdog starts and before the loader is started.
    level->QueueHeld();
    Watchdog watchdog(std::chrono::seconds(120));
    ASSERT_EQ(Engine::StartResourceLoader(), 1);

    int frame = 0;
    std::vector<uint32_t> pixels(32 * 32);
    // Runs at least 10 frames and goes on until the group reports loaded, so the main thread's
    // lookups overlap the loader run; every call falls between BeginFrame and EndFrame.
    do {
        ASSERT_TRUE(renderer_->BeginFrame());
        const std::string n = std::to_string(frame % kImages);
        if (const std::shared_ptr<Engine::Image> image = manager_->GetImage("i" + n, 0))
            image->GetPixels(pixels.data(), pixels.size() * 4);
        // The names gfx/extraN.png, runtime/xN and sfx/demandN are not in the manifest, so the
        // manager declares them or loads them on demand from the main thread.
        manager_->GetImage("gfx/extra" + n + ".png", 0);
        manager_->DeclareImage("runtime/x" + std::to_string(frame));
        manager_->GetSoundId("sfx/demand" + n);
        manager_->GetSoundId("s" + std::to_string(frame % kSounds));
        try {
            manager_->GetFontOrThrow("f0");
            // Throws because the id is undeclared; the catch keeps the loop going, and this throw
            // is what sets the IsLoadFailed flag checked at the end.
            manager_->GetSoundOrThrow("absent");
        } catch (const Engine::ResourceManagerException&) {
        }
        manager_->GetDefaultFont();
        ASSERT_TRUE(renderer_->EndFrame());
        ++frame;
    } while (!level->IsLoaded() || frame < 10);
    Engine::ResourceLoader::WaitUntilIdle();

    for (int i = 0; i < kFonts; ++i) EXPECT_NE(manager_->GetFont("f" + std::to_string(i)), nullptr);
    for (int i = 0; i < kImages; ++i) {
        const std::shared_ptr<Engine::Image> image = manager_->GetImage("i" + std::to_string(i), 0);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(PixelOf(*image, 5, 5), 0xFF000000u | uint32_t(i));
    }
    for (int i = 0; i < kSounds; ++i) EXPECT_GE(manager_->GetSoundId("s" + std::to_string(i)), 0);
    // Every sound, on demand or from the group, has a slot of its own.
    EXPECT_EQ(sounds_->GetNumSounds(), kSounds + std::min(frame, kImages));
    EXPECT_TRUE(manager_->IsLoadFailed());  // the main thread's own throwing getter
}

}  // namespace
}  // namespace ResourceTest
