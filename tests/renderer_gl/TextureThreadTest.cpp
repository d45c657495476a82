// Texture work on a thread without the context (the resource loader's): on
// the real context of the test window with the fake driver, nothing reaches
// OpenGL from that thread; releases are deleted and loads uploaded by the
// main thread at the end of the next frame, and the work never overlaps a
// frame.
#include <SDL.h>

#include <atomic>
#include <thread>

#include "Fixtures.h"
#include "TestFiles.h"
#include "graphics/RendererLock.h"

namespace GlTest {
namespace {

class TextureThreadTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        UseFakeDriver();
        ASSERT_TRUE(CreateDevice());
        TakeCalls();
    }

    // Runs `work` on a thread of its own, as the loader thread would.
    template <class Work>
    static void OnLoaderThread(Work work) {
        std::thread([&] {
            work();
            SDL_TLSCleanup();  // SDL keeps per-thread data for threads it did not start
        }).join();
    }
};

TEST_F(TextureThreadTest, AReleaseOnTheLoaderThreadIsDeletedAtTheNextFrameEnd) {
    std::shared_ptr<Engine::Image> image = renderer_->CreateImage();
    const std::vector<uint32_t> pixels(4 * 4, 0xFF00FF00u);
    ASSERT_TRUE(image->SetPixels(4, 4, pixels.data()));
    renderer_->SetMaterial(image.get());  // uploads
    const GLuint name = static_cast<Engine::GlImage&>(*image).GetGlTexture()->GetName();
    ASSERT_NE(name, 0u);
    renderer_->SetMaterial(nullptr);
    TakeCalls();

    OnLoaderThread([&] { image.reset(); });
    EXPECT_EQ(TakeCalls("glDeleteTextures"), std::vector<std::string>{}) << "no context there";
    EXPECT_EQ(renderer_->GetPendingDeletionCount(), 1u);

    ASSERT_TRUE(renderer_->BeginFrame());
    EXPECT_EQ(TakeCalls("glDeleteTextures"), std::vector<std::string>{});
    ASSERT_TRUE(renderer_->EndFrame());
    EXPECT_EQ(TakeCalls("glDeleteTextures"),
              std::vector<std::string>{Call("glDeleteTextures", 1, name)});
    EXPECT_EQ(renderer_->GetPendingDeletionCount(), 0u);
}

TEST_F(TextureThreadTest, ALoadOnTheLoaderThreadIsUploadedAtTheEndOfAFrame) {
    TempFolder folder;
    const std::string path = folder.File("tile.tga");
    WriteTga(path, 4, 2, std::vector<uint32_t>(8, 0xFF336699u));
    Engine::GlImage& image = NewImage();

    // The load waits for the frame in progress to end.
    std::atomic<bool> loaded{false};
    std::atomic<bool> sawFrame{false};
    ASSERT_TRUE(renderer_->BeginFrame());
    std::thread loader([&] {
        Engine::RendererLock lock;
        sawFrame = renderer_->IsInFrame();
        loaded = image.LoadFromFile(path, "");
        SDL_TLSCleanup();
    });
    renderer_->FillRect(0.0f, 0.0f, 8.0f, 8.0f, 0xFFFFFFFFu);
    ASSERT_TRUE(renderer_->EndFrame());
    loader.join();
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(sawFrame) << "texture work overlapped a frame";

    const std::shared_ptr<Engine::GlTexture> texture = image.GetGlTexture();
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->IsUploaded());
    EXPECT_EQ(TakeCalls("glTexImage2D"), std::vector<std::string>{}) << "no context there";
    EXPECT_EQ(renderer_->GetPendingUploadCount(), 1u);

    ASSERT_TRUE(renderer_->BeginFrame());
    ASSERT_TRUE(renderer_->EndFrame());
    EXPECT_EQ(TakeCalls("glTexImage2D").size(), 1u);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(renderer_->GetPendingUploadCount(), 0u);
}

TEST_F(TextureThreadTest, AnUploadAskedForOnTheLoaderThreadWaits) {
    Engine::GlImage& image = NewImage();
    const std::vector<uint32_t> pixels(2 * 2, 0xFF0000FFu);
    ASSERT_TRUE(image.SetPixels(2, 2, pixels.data()));
    TakeCalls();
    bool uploaded = true;
    OnLoaderThread([&] { uploaded = image.GetGlTexture()->Upload(); });
    EXPECT_FALSE(uploaded);
    EXPECT_EQ(TakeCalls("glGenTextures"), std::vector<std::string>{});
    EXPECT_TRUE(image.GetGlTexture()->Upload()) << "the main thread has the context";
}

}  // namespace
}  // namespace GlTest
