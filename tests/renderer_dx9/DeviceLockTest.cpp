// A frame holds the device lock: texture work of another thread waits for
// the end of the frame.
#include <atomic>
#include <chrono>
#include <thread>

#include "RendererFixture.h"

namespace D3D9RendererTest {
namespace {

class DeviceLockTest : public RendererFixture {};

TEST_F(DeviceLockTest, LoaderThreadWaitsForTheFrame) {
    D3D9Renderer& r = MakeRenderer();
    D3D9Image& image = NewImage();
    const std::vector<uint32_t> pixels = Solid(16, 16, 0xFFFF0000u);
    std::atomic<bool> done{false};
    ASSERT_TRUE(r.BeginFrame());
    std::thread loader([&] {
        image.SetPixels(16, 16, pixels.data());
        image.GetTexture();  // uploads
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load());
    ASSERT_TRUE(r.EndFrame());
    loader.join();
    EXPECT_TRUE(done.load());
    EXPECT_TRUE(image.GetTexture()->IsUploaded());
}

}  // namespace
}  // namespace D3D9RendererTest
