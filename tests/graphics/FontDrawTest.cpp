// Measuring and drawing bitmap-font text against a spy renderer.
#include <gtest/gtest.h>

#include "FontTestSupport.h"
#include "TestSupport.h"
#include "graphics/Graphics.h"
#include "graphics/SimpleFont.h"

namespace Engine {
namespace {

using Testing::Arg;
using Testing::Call;
using Testing::CurrentRendererScope;
using Testing::DescriptorLayout;
using Testing::FakeImageSource;
using Testing::FontServicesScope;

// A spy whose draw scale, clip and full-screen answer tests can set, and
// whose quad draws record every field.
class TextSpy : public Testing::SpyRenderer {
public:
    // The overrides below read these fields, so a test can set them to steer which drawing path
    // the font takes.
    Vector2 drawScale{1.0f, 1.0f};
    FloatRect clip{0.0f, 0.0f, 1024.0f, 768.0f};
    bool fullscreen = false;

    Vector2 GetDrawScale() const override { return drawScale; }
    FloatRect GetClipRect() const override { return clip; }
    bool IsFullscreen() const override { return fullscreen; }
    // Both setters log the call and then store the value, so a save-and-restore by the font shows
    // up as a pair of logged calls.
    void SetDrawScale(float x, float y) override {
        Log(Call("SetDrawScale", x, y));
        drawScale = Vector2(x, y);
    }
    void SetClipRect(FloatRect r) override {
        Log(Call("SetClipRect", r));
        clip = r;
    }
    // Each quad is logged as x:y:widthxheight:source:color, so a single string comparison checks
    // placement, texture coordinates and the packed colour of every glyph.
    void DrawImageQuads(Image* image, const ImageQuad* quads, int count) override {
        std::string text =
            "DrawImageQuads(" + Arg(static_cast<const void*>(image)) + "," + Arg(count);
        for (int i = 0; i < count; ++i)
            text += "," + Arg(quads[i].x) + ":" + Arg(quads[i].y) + ":" + Arg(quads[i].width) +
                    "x" + Arg(quads[i].height) + ":" + Arg(quads[i].source) + ":" +
                    Arg(quads[i].color);
        Log(text + ")");
    }

    // The calls whose text starts with `name`.
    std::vector<std::string> Named(const std::string& name) const {
        // Matching is by prefix, so a name selects every logged call of that method whatever its
        // arguments.
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.compare(0, name.size(), name) == 0) found.push_back(call);
        return found;
    }
};

// Glyphs: 'A' and 'B' 8 x 10 at (0,0) and (8,0); '_' 4 x 2 at (16, 8).
DescriptorLayout Spec(bool withUnderscore) {
    DescriptorLayout spec;
    spec.ascent = 8;
    // The fields are character, advance, source x, y, w, h, offset x and offset y. The fake image
    // is 128 x 64, so A's source rectangle is (0, 0, 8/128 = 0.0625, 10/64 = 0.15625).
    spec.glyphs = {{L'A', 5, 0, 0, 8, 10, 1, 0}, {L'B', 7, 8, 0, 8, 10, -1, 2}};
    if (withUnderscore) spec.glyphs.push_back({L'_', 3, 16, 8, 4, 2, 0, 9});
    return spec;
}

class FontDrawTest : public ::testing::Test {
protected:
    // Clearing the spy after loading keeps load-time calls out of every expectation.
    void LoadFont(bool withUnderscore = true) {
        const std::string path = folder.Write("f.txt", Testing::Descriptor(Spec(withUnderscore)));
        ASSERT_TRUE(font.Load("", path));
        spy->Clear();
    }
    // The text is taken by non-const reference because rendering may rewrite it, turning a missing
    // character into underscores.
    void Draw(std::wstring& text, float x, float y, const Transform2D& transform,
              Color color = Color(10, 20, 30, 255)) {
        font.RenderText(g, x, y, transform, text, color);
    }

    // Members are built in declaration order, so the spy exists before CurrentRendererScope
    // installs it, and the image source exists before FontServicesScope installs it.
    std::shared_ptr<TextSpy> spy = std::make_shared<TextSpy>();
    CurrentRendererScope rendererScope{spy};
    std::shared_ptr<FakeImageSource> images = std::make_shared<FakeImageSource>();
    // It is held by pointer so PathChoice can swap in a scope with a different back-target answer.
    std::unique_ptr<FontServicesScope> services = std::make_unique<FontServicesScope>(images);
    Testing::TempFolder folder;
    SimpleFont font;
    Graphics g;
};

TEST_F(FontDrawTest, MeasuringScalesAdvancesAndLeavesTheMapAlone) {
    LoadFont();
    font.SetScales(2.0f, 3.0f);
    // MeasureCharAfter(B, A) gives 7 x 2 = 14, so this pair has no kerning.
    EXPECT_FLOAT_EQ(font.MeasureText(L"AB"), 24.0f);  // (5 + 7) x 2
    EXPECT_FLOAT_EQ(font.MeasureCharAfter(L'B', L'A'), 14.0f);
    EXPECT_FLOAT_EQ(font.GetAscentValue(), 24.0f);
    // The ascent is 8 x 3 = 24. The line height comes from the lowest glyph bottom, B's 2 + 10 =
    // 12 (the underscore reaches 9 + 2 = 11), times 3.
    EXPECT_FLOAT_EQ(font.GetLineHeight(), 36.0f);  // B: 2 + 10, x 3
    EXPECT_FLOAT_EQ(font.GetGlyphOffsetY(L'B'), 6.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphOffsetX(L'~'), 0.0f);

    // A character without a glyph measures 0 and is still without one.
    EXPECT_FLOAT_EQ(font.MeasureText(L"A~"), 10.0f);
    EXPECT_FALSE(font.HasGlyph(L'~'));

    // Lowercase letters have no glyphs and measure 0. Forcing uppercase measures them as A and B,
    // but HasGlyph('a') stays false, so the mapping happens while measuring and adds nothing to
    // the map.
    EXPECT_FLOAT_EQ(font.MeasureText(L"ab"), 0.0f);
    font.SetForceUppercase(true);
    EXPECT_FLOAT_EQ(font.MeasureText(L"ab"), 24.0f);
    EXPECT_FALSE(font.HasGlyph(L'a'));
}

TEST_F(FontDrawTest, FastPathDrawsWholeDevicePixels) {
    LoadFont();
    font.SetScales(2.0f, 2.0f);  // not applied on this path
    // The fast path scales positions by the renderer's draw scale, rounds them with + 0.5, and
    // draws at scale 1.
    spy->drawScale = Vector2(2.0f, 2.0f);
    g.SetOrigin(10.25f, 20.0f);
    Transform2D shift;
    shift.MakeTranslation(1.0f, 2.0f);
    // The explicit length keeps the embedded zero character, so the string is three characters
    // long.
    std::wstring text(L"A\0B", 3);
    Draw(text, 3.0f, 4.0f, shift);

    // Pen (10.25 + 3 + 1) x 2 + 0.5 -> 29, baseline (20 + 4 + 2) x 2 + 0.5 -> 52.
    // A: x 29 + 1, y 0 - 8 + 52; the 0 character is skipped without moving
    // the pen; B at pen 29 + 5 with its own offsets.
    EXPECT_EQ(spy->Named("DrawImageQuads"),
              std::vector<std::string>{"DrawImageQuads(ptr,2,"
                                       "30:44:8x10:(0,0,0.0625,0.15625):0xFF0A141E,"
                                       "33:46:8x10:(0.0625,0,0.0625,0.15625):0xFF0A141E)"});
    // The draw scale drops to 1 and the clip is scaled up to device pixels (1024 x 768 becomes
    // 2048 x 1536) for the draw, then both are restored. B lands at 29 + 5 - 1 = 33, 52 - 8 + 2 =
    // 46. The colour packs Color(10, 20, 30, 255) as 0xFF0A141E.
    EXPECT_EQ(spy->Named("SetDrawScale"),
              (std::vector<std::string>{"SetDrawScale(1,1)", "SetDrawScale(2,2)"}));
    EXPECT_EQ(spy->Named("SetClipRect"), (std::vector<std::string>{"SetClipRect((0,0,2048,1536))",
                                                                   "SetClipRect((0,0,1024,768))"}));
    EXPECT_FLOAT_EQ(g.GetOriginX(), 10.25f);
    EXPECT_FLOAT_EQ(g.GetOriginY(), 20.0f);
    // These render-state values are the ones the fast path sets; the smooth-glyph test expects a
    // different minification filter.
    EXPECT_EQ(spy->Named("SetBlendFactors"), std::vector<std::string>{"SetBlendFactors(4,5)"});
    EXPECT_EQ(spy->Named("SetWrapU"), std::vector<std::string>{"SetWrapU(1)"});
    EXPECT_EQ(spy->Named("SetMinFilter"), std::vector<std::string>{"SetMinFilter(0)"});
    EXPECT_EQ(spy->Named("DrawImageInstances"), std::vector<std::string>{});
}

TEST_F(FontDrawTest, TransformedPathPlacesScaledGlyphQuads) {
    LoadFont();
    font.SetScales(2.0f, 0.5f);
    font.SetSmoothGlyphs(true);
    g.SetOrigin(100.0f, 50.0f);
    std::wstring text = L"AB";
    Draw(text, 3.0f, 4.0f, IdentityTransform);

    // A: w 16, h 5; centre x 1 x 2 + 3 + 8 = 13, centre y 0 + (4 - 4) + 2.5.
    // B: pen 3 + 5 x 2 = 13; centre x -2 + 13 + 8 = 19, y 1 + 0 + 2.5. The
    // context adds its origin.
    EXPECT_EQ(
        spy->Named("DrawImageInstances"),
        std::vector<std::string>{"DrawImageInstances(ptr,2,"
                                 "[1,0,0,1,113,52.5]:16x5:(0,0,0.0625,0.15625):0xFF0A141E,"
                                 "[1,0,0,1,119,53.5]:16x5:(0.0625,0,0.0625,0.15625):0xFF0A141E)"});
    // With smooth glyphs the transformed path sets min filter 2 and never touches the draw scale,
    // drawing one instance per glyph with the glyph's centre as its translation.
    EXPECT_EQ(spy->Named("SetMinFilter"), std::vector<std::string>{"SetMinFilter(2)"});
    EXPECT_EQ(spy->Named("DrawImageQuads"), std::vector<std::string>{});
    EXPECT_EQ(spy->Named("SetDrawScale"), std::vector<std::string>{});
}

// Across these cases the fast quad path is taken only with no smooth glyphs, the identity
// transform, and either a back render target or a windowed renderer.
TEST_F(FontDrawTest, PathChoice) {
    LoadFont();
    Transform2D scaled;
    scaled.MakeScale(2.0f, 2.0f);
    Transform2D turned;
    turned.MakeRotation(0.5f);
    const struct {
        const char* what;
        bool smooth;
        const Transform2D& transform;
        bool usesBackTarget;
        bool fullscreen;
        bool fast;
    } cases[] = {
        {"plain", false, IdentityTransform, true, false, true},
        {"smooth glyphs", true, IdentityTransform, true, false, false},
        {"scaled", false, scaled, true, false, false},
        {"rotated", false, turned, true, false, false},
        {"full screen through a back target", false, IdentityTransform, true, true, true},
        {"windowed without a back target", false, IdentityTransform, false, false, true},
        {"full screen without a back target", false, IdentityTransform, false, true, false},
    };
    for (const auto& c : cases) {
        // The old scope must be destroyed first: its destructor installs empty services, so
        // assigning straight over it would wipe out the new scope's installation.
        services.reset();
        services = std::make_unique<FontServicesScope>(images, c.usesBackTarget);
        font.SetSmoothGlyphs(c.smooth);
        spy->fullscreen = c.fullscreen;
        spy->Clear();
        std::wstring text = L"AB";
        Draw(text, 0.0f, 0.0f, c.transform);
        EXPECT_EQ(spy->Named("DrawImageQuads").size(), c.fast ? 1u : 0u) << c.what;
        EXPECT_EQ(spy->Named("DrawImageInstances").size(), c.fast ? 0u : 1u) << c.what;
    }
}

// Alpha 3 still draws but 2 does not. Empty text and an unloaded font produce no renderer calls at
// all, not even state changes.
TEST_F(FontDrawTest, NothingDrawnBelowAlphaThree) {
    LoadFont();
    for (int alpha : {0, 2, 3, 255}) {
        spy->Clear();
        std::wstring text = L"A";
        Draw(text, 0.0f, 0.0f, IdentityTransform, Color(255, 255, 255, alpha));
        EXPECT_EQ(spy->Named("DrawImageQuads").size(), alpha >= 3 ? 1u : 0u) << alpha;
    }
    spy->Clear();
    std::wstring empty;
    Draw(empty, 0.0f, 0.0f, IdentityTransform);
    SimpleFont unloaded;
    std::wstring text = L"A";
    unloaded.RenderText(g, 0.0f, 0.0f, IdentityTransform, text, Color(255, 255, 255));
    EXPECT_TRUE(spy->calls.empty());
}

TEST_F(FontDrawTest, MissingCharacterBecomesUnderscores) {
    LoadFont(true);
    std::wstring text = L"A~B";
    Draw(text, 0.0f, 0.0f, IdentityTransform);
    // The missing character is rewritten in the caller's text as 18 underscores, so 1 + 18 + 1 =
    // 20 quads are drawn.
    EXPECT_EQ(text, L"A" + std::wstring(18, L'_') + L"B");
    const std::vector<std::string> draws = spy->Named("DrawImageQuads");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].substr(0, 21), "DrawImageQuads(ptr,20");
    // After that first miss, '~' maps to the underscore glyph, with its advance of 3.
    EXPECT_TRUE(font.HasGlyph(L'~'));
    EXPECT_FLOAT_EQ(font.MeasureChar(L'~'), 3.0f);

    // From now on the character is one underscore.
    spy->Clear();
    std::wstring again = L"~";
    Draw(again, 0.0f, 0.0f, IdentityTransform);
    EXPECT_EQ(again, L"~");
    // The mapped character is drawn as one underscore quad without changing the text. It sits at y
    // 0 - 8 + 9 = 1, with source (16/128, 8/64, 4/128, 2/64).
    EXPECT_EQ(spy->Named("DrawImageQuads"),
              std::vector<std::string>{"DrawImageQuads(ptr,1,0:1:4x2:(0.125,0.125,0.03125,0.03125):"
                                       "0xFF0A141E)"});
}

TEST_F(FontDrawTest, WithoutUnderscoreTheFirstGlyphStandsInLater) {
    LoadFont(false);
    std::wstring text = L"~B";
    Draw(text, 0.0f, 0.0f, IdentityTransform);
    // With no underscore glyph the text is left alone and '~' is skipped without moving the pen. B
    // lands at x 0 - 1 = -1, y 0 - 8 + 2 = -6.
    EXPECT_EQ(text, L"~B");
    // Not drawn this time: only B, at the start of the line.
    EXPECT_EQ(spy->Named("DrawImageQuads"),
              std::vector<std::string>{"DrawImageQuads(ptr,1,-1:-6:8x10:(0.0625,0,0.0625,0.15625):"
                                       "0xFF0A141E)"});
    EXPECT_FLOAT_EQ(font.MeasureChar(L'~'), 5.0f);  // now 'A', the first glyph
    spy->Clear();
    Draw(text, 0.0f, 0.0f, IdentityTransform);
    // On the second draw '~' already maps to A, so both characters produce quads.
    EXPECT_EQ(spy->Named("DrawImageQuads")[0].substr(0, 21), "DrawImageQuads(ptr,2,");
}

TEST_F(FontDrawTest, DrawTextOfTheContextReachesTheFont) {
    LoadFont();
    g.SetCurrentFont(&font);
    g.SetDrawColor(Color(1, 2, 3, 255));
    g.DrawText(L"AB", 100.0f, 100.0f, 2);
    // A context with a current font and draw colour draws its text through the font's quad path.
    EXPECT_EQ(spy->Named("DrawImageQuads").size(), 1u);
}

}  // namespace
}  // namespace Engine
