/*
 * Extends the Direct3D 9 renderer fixture so that each test has a renderer, a NotingManager that
 * makes real images, and a FakeSoundManager the manager reaches through a weak source. SetUp
 * builds the renderer before the manager, and TearDown drops the manager before the base releases
 * the device. The helpers put files in a private temporary folder: Picture writes a solid TGA and
 * returns its path, Parse writes manifest text and hands its path to ParseManifest, and PixelOf
 * reads back one pixel.
 */
#pragma once
// The manager's fixture with a current Direct3D 9 renderer on the software
// device, drawing into memory, so that images hold real pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ResourceTestSupport.h"
#include "graphics/Image.h"
#include "renderer_dx9/RendererFixture.h"

namespace ResourceTest {

class RenderedFixture : public D3D9RendererTest::RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        MakeRenderer();
        manager_ = std::make_shared<NotingManager>();
        manager_->realImages = true;
        sounds_ = std::make_shared<FakeSoundManager>();
        std::weak_ptr<FakeSoundManager> sounds = sounds_;
        // The source holds only a weak_ptr, so the manager never keeps the sound manager alive;
        // once sounds_ is gone, the lambda yields null.
        manager_->SetSoundManagerSource([sounds] { return sounds.lock(); });
    }

    void TearDown() override {
        // Images go before the device.
        manager_.reset();
        RendererFixture::TearDown();
    }

    std::string Write(const std::string& name, const std::string& text) {
        return folder_.Write(name, text);
    }
    std::string Path(const std::string& name) const { return folder_.File(name); }
    // A solid picture file; returns its path.
    std::string Picture(const std::string& name, int width, int height, uint32_t color) {
        const std::string path = Path(name);
        folder_.Touch(name);
        WriteTga(path, width, height, Solid(width, height, color));
        return path;
    }
    bool Parse(const std::string& name, const std::string& text) {
        return manager_->ParseManifest(Write(name, text));
    }

    static uint32_t PixelOf(Engine::Image& image, int x, int y) {
        // Reads the whole image into a buffer of width times height 32-bit values, which is
        // size()*4 bytes, and indexes it row by row: in a 32-wide image, (5,5) is element 5*32+5 =
        // 165. Returns 0 when GetPixels fails.
        std::vector<uint32_t> pixels(static_cast<size_t>(image.GetPixelWidth()) *
                                     static_cast<size_t>(image.GetPixelHeight()));
        if (!image.GetPixels(pixels.data(), pixels.size() * 4)) return 0;
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(image.GetPixelWidth()) +
                      static_cast<size_t>(x)];
    }

    TestSupport::TempFolder folder_;
    std::shared_ptr<NotingManager> manager_;
    std::shared_ptr<FakeSoundManager> sounds_;
};

}  // namespace ResourceTest
