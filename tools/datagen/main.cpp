// datagen <folder>
// Draws the sample data's generated files into <folder>: placeholder
// backgrounds, buttons and cursors (PNG), the bitmap fonts, default and
// small (descriptor and sheet), the level art and the music (Ogg Vorbis).
// The paths are the ones the hand-written manifests in data/ name.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/datagen/BitmapFont.h"
#include "tools/datagen/FileBytes.h"
#include "tools/datagen/LevelArt.h"
#include "tools/datagen/MenuArt.h"
#include "tools/datagen/Palette.h"
#include "tools/datagen/PlaceholderArt.h"
#include "tools/datagen/SampleMusic.h"

namespace fs = std::filesystem;

// Exits with 2 for wrong arguments, 1 for any folder or file that fails, and 0 when everything is
// written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen <folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code error;
    // Only the folders for the files written in this function are made here; WriteMenuArt and
    // WriteSampleMusic make the folders they need themselves.
    for (const char* folder : {"images/menu", "images/cursor", "fonts"}) {
        fs::create_directories(root / folder, error);
        if (error) {
            std::fprintf(stderr, "datagen: cannot make %s: %s\n", (root / folder).c_str(),
                         error.message().c_str());
            return 1;
        }
    }

    using namespace DataGen;
    // Both fonts are built before any file is written; each one's sheet goes through the picture
    // table and its descriptor through WriteBytes.
    const BitmapFont font = MakeBitmapFont("Default.png", 3);
    const BitmapFont small = MakeBitmapFont("Small.png", 2);
    const struct {
        const char* path;
        Canvas picture;
    } pictures[] = {
        {"images/menu/IntroBackground.png", Background(kIntroColour)},
        {"images/menu/LoadingBackground.png", Background(kLoadingColour)},
        {"images/menu/MainBackground.png", Background(kMainColour)},
        {"images/menu/Button.png", ButtonFace(kButtonNormal)},
        {"images/menu/ButtonOver.png", ButtonFace(kButtonOver)},
        {"images/menu/ButtonPress.png", ButtonFace(kButtonPress)},
        {"images/cursor/GameCursor.png", ArrowCursor()},
        {"images/cursor/HandCursor.png", HandCursor()},
        {"fonts/_Default.png", font.sheet},
        {"fonts/_Small.png", small.sheet},
    };
    for (const auto& picture : pictures) {
        if (!WritePng((root / picture.path).string(), picture.picture)) {
            std::fprintf(stderr, "datagen: cannot write %s\n", picture.path);
            return 1;
        }
    }
    // The test short-circuits, so when Default.txt fails Small.txt is not tried, and one message
    // covers both.
    if (!DataGen::WriteBytes(root / "fonts/Default.txt", font.descriptor) ||
        !DataGen::WriteBytes(root / "fonts/Small.txt", small.descriptor)) {
        std::fprintf(stderr, "datagen: cannot write the fonts\n");
        return 1;
    }
    // The steps run in this order and the first failure ends the run, so later steps write nothing
    // while earlier files stay.
    if (!WriteLevelArt(root)) return 1;
    // WriteMenuArt takes the root as a string, so it is converted here.
    if (!WriteMenuArt(root.string())) return 1;
    if (!WriteSampleMusic(root)) return 1;
    return 0;
}
