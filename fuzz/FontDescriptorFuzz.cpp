// Loads the input as a bitmap-font descriptor, then measures and draws text
// with whatever font came out.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzMemoryFile.h"
#include "graphics/FontServices.h"
#include "graphics/Graphics.h"
#include "graphics/NullImage.h"
#include "graphics/SimpleFont.h"

namespace {

// Any image name yields a null image, so a descriptor loads without image files.
class OneImage : public Engine::ImageSource {
public:
    std::shared_ptr<Engine::Image> GetImage(const std::string&, int) override {
        return std::make_shared<Engine::NullImage>();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initializer installs the font services once per process, not once per input.
    static const bool installed = [] {
        Engine::FontServices services;
        services.images = std::make_shared<OneImage>();
        Engine::FontServices::Install(services);
        return true;
    }();
    (void)installed;

    // The descriptor bytes go into the shared memory file. The font then loads it by path.
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    Engine::SimpleFont font;
    // Even-sized inputs load with widened advances and odd ones without, so the corpus covers
    // both.
    font.SetWidenAdvances(size % 2 == 0);
    font.Load("FONT_FUZZ", path);
    // The sample text holds letters, an accented character, an embedded null, quotes and brackets.
    std::wstring text = L"Az_~\u00E9";
    text.push_back(L'\0');
    text += L"'\")(";
    font.MeasureText(text);
    font.GetLineAdvance();
    Engine::Graphics g;
    font.RenderText(g, 1.5f, 2.5f, Engine::IdentityTransform, text, Engine::Color(255, 255, 255));
    // A second draw with smoothing on takes the other glyph path over the same font.
    font.SetSmoothGlyphs(true);
    font.RenderText(g, 1.5f, 2.5f, Engine::IdentityTransform, text, Engine::Color(255, 255, 255));
    return 0;
}
