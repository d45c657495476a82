// The HUD's case: a text written every frame into a text clip with nine
// shadow siblings, then the frame's layout of the ten texts. SetTextClip of
// an unchanged text against writing the text into the ten contents
// unconditionally. Goal: the unchanged write costs under 5 % of the forced.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatioReporter.h"
#include "game/shell/TextClips.h"
#include "graphics/Font.h"
#include "scene/Clip.h"
#include "scene/TRenderableString.h"

namespace {

// Measures as the bitmap font does: a glyph looked up per character.
class GlyphFont : public Engine::Font {
public:
    GlyphFont() {
        for (wchar_t c = 32; c < 127; ++c) mAdvances[c] = 5.0f + static_cast<float>(c % 7);
    }
    float GetLineHeight() const override { return 18.0f; }
    float MeasureChar(wchar_t c) override {
        const auto found = mAdvances.find(c);
        return found != mAdvances.end() ? found->second : 0.0f;
    }
    float MeasureText(const std::wstring& text) override {
        float width = 0.0f;
        for (wchar_t c : text) width += MeasureChar(c);
        return width;
    }

private:
    std::map<wchar_t, float> mAdvances;
};

// A typical HUD text: no escapes, no double blanks.
const wchar_t* const kScore = L"Score: 1234567 / Goal: 2500000";

struct HudText {
    GlyphFont font;
    std::shared_ptr<Engine::Clip> parent = Engine::Clip::CreateNamed("Hud");
    std::shared_ptr<Engine::Clip> text;
    std::vector<std::shared_ptr<Engine::TRenderableString>> contents;

    HudText() {
        for (const char* suffix : kShadowSuffixes) Add(std::string("Score") + suffix);
        text = Add("Score");
        SetTextClip(text, kScore);
        Layout();
    }
    std::shared_ptr<Engine::Clip> Add(const std::string& name) {
        auto content = std::make_shared<Engine::TRenderableString>("", &font);
        contents.push_back(content);
        return parent->AddChildNamed(content, name);
    }
    // What the frame's draw does to each text.
    void Layout() {
        for (const auto& content : contents) content->Relayout();
    }
};

void BM_SetTextClipUnchanged(benchmark::State& state) {
    HudText hud;
    const std::wstring score = kScore;
    for (auto _ : state) {
        SetTextClip(hud.text, score);
        hud.Layout();
        benchmark::ClobberMemory();
    }
}

void BM_ForcedWriteOfTenTexts(benchmark::State& state) {
    HudText hud;
    const std::wstring score = kScore;
    for (auto _ : state) {
        for (const auto& content : hud.contents) content->SetRawText(score);
        hud.Layout();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_SetTextClipUnchanged);
BENCHMARK(BM_ForcedWriteOfTenTexts);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_SetTextClipUnchanged", "BM_ForcedWriteOfTenTexts",
                        "goal: below 0.05");
    benchmark::Shutdown();
    return 0;
}
