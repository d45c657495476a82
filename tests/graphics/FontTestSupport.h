/*
 * Builds font descriptor text for SimpleFont tests and supplies the image lookup that loading goes
 * through. Descriptor turns a DescriptorLayout into parallel quoted lists of characters, advances,
 * rectangles and offsets, followed by fixed kerning lists and a layer section. FakeImageSource
 * answers every request with the same 128 x 64 GlyphImage and records each id and load flag.
 * FontServicesScope installs that source, together with a back-render-target answer, as the global
 * FontServices for its lifetime. Tests create a scope before loading or drawing, since both reach
 * the image and the back-target answer through these services.
 */
#pragma once
// Generated font descriptors and a stand-in for the resource manager's
// image lookup, for the bitmap-font tests.
#include <memory>
#include <string>
#include <vector>

#include "ImageTestFiles.h"
#include "SpyRenderers.h"
#include "foundation/Strings.h"
#include "graphics/FontServices.h"
#include "graphics/ImageSource.h"

namespace Engine::Testing {

// An advance, a source rectangle in image pixels, and a draw offset from the pen and baseline.
struct GlyphSpec {
    wchar_t c;
    int advance;
    int x, y, w, h;
    int offsetX, offsetY;
};

struct DescriptorLayout {
    std::vector<GlyphSpec> glyphs;
    std::string image = "Test.png";
    int ascent = 10;
    int padding = 1;
    int lineSpacing = 2;
    int pointSize = 12;
    std::string lineEnd = "\n";
};

// The glyph lists are parallel: entry i of each list belongs to glyph i. Characters are written as
// UTF-8, and the blank line after the character list is one that the bad-descriptor tests alter.
inline std::string Descriptor(const DescriptorLayout& spec) {
    const std::string& nl = spec.lineEnd;
    std::string chars, widths, rects, offsets;
    for (size_t i = 0; i < spec.glyphs.size(); ++i) {
        const GlyphSpec& g = spec.glyphs[i];
        const std::string sep = i ? ", " : "";
        chars += sep + "'" + WideToUtf8(std::wstring(1, g.c)) + "'";
        widths += sep + std::to_string(g.advance);
        rects += sep + "(" + std::to_string(g.x) + "," + std::to_string(g.y) + "," +
                 std::to_string(g.w) + "," + std::to_string(g.h) + ")";
        offsets += sep + "(" + std::to_string(g.offsetX) + ", " + std::to_string(g.offsetY) + ")";
    }
    return "Define CharList" + nl + "(" + chars + ");" + nl + nl +            //
           "Define WidthList" + nl + "(" + widths + ");" + nl +               //
           "Define RectList" + nl + "(" + rects + ");" + nl +                 //
           "Define OffsetList" + nl + "(" + offsets + ");" + nl +             //
           "Define KerningPairs" + nl + "(\"a;b\", \"c;d\");" + nl +          //
           "Define KerningValues" + nl + "(1, -1);" + nl +                    //
           "CreateLayer               Main;" + nl +                           //
           "LayerSetImage Main '" + spec.image + "';" + nl +                  //
           "LayerSetAscent Main " + std::to_string(spec.ascent) + ";" + nl +  //
           "LayerSetAscentPadding Main " + std::to_string(spec.padding) + ";" + nl +
           "LineSpacingOffset Main " + std::to_string(spec.lineSpacing) + ";" + nl +
           "LayerSetPointSize Main " + std::to_string(spec.pointSize) + ";" + nl +
           "LayerSetCharWidths Main ignored;" + nl;
}

// The font image: a size and a texture-current flag.
class GlyphImage : public TestImage {
public:
    // Setting this to false makes the returned image report that its texture is not current.
    bool current = true;
    bool IsTextureCurrent() const override { return current; }
};

// Hands out one image for every id and keeps the ids asked for.
class FakeImageSource : public ImageSource {
public:
    FakeImageSource() {
        image = std::make_shared<GlyphImage>();
        image->SetSize(128, 64);
    }
    std::shared_ptr<Image> GetImage(const std::string& id, int loadFlag) override {
        requests.push_back(id + " flag " + std::to_string(loadFlag));
        return image;
    }

    // GetImage returns this shared pointer as it stands, so setting it to null makes every lookup
    // come back empty.
    std::shared_ptr<GlyphImage> image;  // null: nothing is found
    std::vector<std::string> requests;
};

// Installs the image source and the back-render-target answer for a scope.
class FontServicesScope {
public:
    // The back-target answer is captured by value in a lambda, so it stays fixed for the whole
    // scope.
    explicit FontServicesScope(std::shared_ptr<ImageSource> images, bool usesBackTarget = true) {
        FontServices services;
        services.images = std::move(images);
        services.usesBackRenderTarget = [usesBackTarget] { return usesBackTarget; };
        FontServices::Install(std::move(services));
    }
    // The destructor installs empty services rather than the previous ones, so scopes do not nest
    // back to an earlier installation.
    ~FontServicesScope() { FontServices::Install(FontServices()); }
    // Copying is deleted so that a copy's destructor cannot clear the installed services early.
    FontServicesScope(const FontServicesScope&) = delete;
    FontServicesScope& operator=(const FontServicesScope&) = delete;
};

}  // namespace Engine::Testing
