// Loading records by id: images and their run-time declarations, alpha
// files, sounds, fonts, the throwing getters and releasing groups.
#include <functional>
#include <string>
#include <vector>

#include "RenderedFixture.h"
#include "graphics/SimpleFont.h"

namespace ResourceTest {
namespace {

using Engine::ResourceManagerException;
using ResourceLoadingTest = RenderedFixture;

// GetImage with an undeclared path declares a run-time record keyed by the path without its
// extension, with an empty group, and loads it once.
TEST_F(ResourceLoadingTest, AnUndeclaredImageIsDeclaredOnceAndFoundByPathAfterwards) {
    const std::shared_ptr<Engine::Image> first = manager_->GetImage("images/ui/star.png", 0);
    ASSERT_NE(first, nullptr);
    const auto* record = manager_->FindImageRes("images/ui/star");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mPath, "images/ui/star");
    EXPECT_EQ(record->mGroup, "");
    // The second request gets the same shared image; Loads still has one entry, so LoadImage ran
    // only once.
    EXPECT_EQ(manager_->GetImage("images/ui/star.png", 0), first);
    EXPECT_EQ(manager_->Loads(), std::vector<std::string>{"image images/ui/star"});
    EXPECT_FALSE(manager_->IsLoadFailed());
    // A run-time record joins no group.
    EXPECT_EQ(manager_->CountGroupResources(""), 1);
    // The "images" folder in the path does not become a group.
    EXPECT_EQ(manager_->CountGroupResources("images"), 0);
}

// Two records share the path gfx/x. A path lookup picks the first declared, "a", until "b" holds
// an image; from then on it picks "b".
TEST_F(ResourceLoadingTest, APathMatchPrefersTheRecordThatHasAnImage) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Image path=\"gfx/x\" id=\"a\"/>"
                                                     "<Image path=\"gfx/x\" id=\"b\"/>"))));
    // "GFX\\x.png" finds "gfx/x": the lookup ignores case, treats a backslash as a slash and drops
    // the extension.
    EXPECT_EQ(manager_->FindImageRes("GFX\\x.png"), manager_->FindImageRes("a"));
    ASSERT_NE(manager_->GetImage("b", 0), nullptr);
    EXPECT_EQ(manager_->FindImageRes("gfx/x.png"), manager_->FindImageRes("b"));
    // An empty name matches no record, not even one with an empty path.
    EXPECT_EQ(manager_->FindImageRes(""), nullptr);
}

TEST_F(ResourceLoadingTest, TheAlphaFileIsNamedAfterTheColourFileOrIsItWithOptionBit0) {
    Picture("gfx/bg.tga", 4, 4, 0xFF303030u);
    Picture("gfx/bg_.tga", 4, 4, 0xFF808080u);
    // The dot in "gfx.old" must not be taken for the extension when the alpha name "bg_" is
    // formed; otherwise case "dotted" would find no alpha file and read 0xFF.
    Picture("gfx.old/bg.tga", 4, 4, 0xFF303030u);
    Picture("gfx.old/bg_.tga", 4, 4, 0xFF808080u);
    Picture("plain/bg.tga", 4, 4, 0xFF303030u);
    struct Case {
        const char* id;
        const char* path;
        int options;
        uint32_t alpha;
    };
    // Each expected alpha is the grey level of the file read for alpha, or 0xFF when there is
    // none; option bit 0 makes the colour file serve as its own alpha, giving 0x30.
    const Case cases[] = {
        {"ext", "gfx/bg.tga", 0, 0x80},       // gfx/bg_.tga
        {"ext1", "gfx/bg.tga", 1, 0x30},      // the colour file itself
        {"dotted", "gfx.old/bg", 0, 0x80},    // gfx.old/bg_
        {"none", "plain/bg", 0, 0xFF},        // no alpha file
    };
    std::string body;
    // Path gives each file's location inside the fixture's private folder, so the manifest points
    // at the pictures written above.
    for (const Case& c : cases)
        body += "<Image id=\"" + std::string(c.id) + "\" path=\"" + Path(c.path) + "\"/>";
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", body))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::shared_ptr<Engine::Image> image = manager_->GetImage(c.id, c.options);
        ASSERT_NE(image, nullptr);
        // The top byte of the ARGB pixel is the alpha, e.g. 0x80 for "ext", taken from
        // gfx/bg_.tga's 0xFF808080.
        EXPECT_EQ(PixelOf(*image, 1, 1) >> 24, c.alpha);
        // Each loaded image links back to the record it was loaded for.
        EXPECT_EQ(image->GetResourceRecord(), manager_->FindImageRes(c.id));
    }
}

// GetSoundId alone never loads a declared sound; only undeclared paths load on demand, into a free
// slot that is then reused.
TEST_F(ResourceLoadingTest, SoundsLoadIntoFreeSlotsAndReportOnlyFailedFiles) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Sound path=\"sfx/declared\"/>"))));
    // "declared" is known but its group is not loaded, so it has no slot and LoadSound is never
    // called.
    EXPECT_EQ(manager_->GetSoundId("declared"), -1);
    EXPECT_EQ(manager_->GetSoundId(""), -1);
    EXPECT_EQ(sounds_->loadCalls, 0);

    const int click = manager_->GetSoundId("sfx/click.ogg");
    EXPECT_GE(click, 0);
    EXPECT_LE(click, 255);
    // The fake stored the path under the slot it was given.
    EXPECT_EQ(sounds_->paths[uint32_t(click)], "sfx/click.ogg");
    EXPECT_EQ(manager_->GetSoundId("sfx/click.ogg"), click);
    EXPECT_EQ(sounds_->loadCalls, 1);

    // The fake refuses any path containing "missing", and the error text names that path.
    EXPECT_EQ(manager_->GetSoundId("sounds/missing"), -1);
    EXPECT_EQ(manager_->GetLastError(), "Failed to load sound: sounds/missing");

    // All 256 slots in use: nothing loads and nothing is reported.
    sounds_->used.set();
    // LoadGroup still succeeds when a sound gets no slot; that case counts as neither a failure
    // nor an error.
    EXPECT_TRUE(manager_->LoadGroup("A"));
    EXPECT_EQ(manager_->GetSoundId("declared"), -1);
    EXPECT_EQ(manager_->GetSoundId("sfx/other.ogg"), -1);
    EXPECT_FALSE(manager_->IsLoadFailed());
    EXPECT_EQ(manager_->GetLastError(), "");
}

}  // namespace
}  // namespace ResourceTest

namespace ResourceTest {
namespace {

using ResourceLoadingTest = RenderedFixture;

TEST_F(ResourceLoadingTest, TheDefaultFontIsFontDefaultElseTheFirstIdInByteOrder) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Font path=\"f/b\" id=\"FONT_b\"/>"
                                                     "<Font path=\"f/a\" id=\"FONT_a\"/>") +
                                        Section("B", "<Font path=\"f/d\" id=\"FONT_DEFAULT\"/>"))));
    // Nothing is loaded yet, so no font is the default.
    EXPECT_EQ(manager_->GetDefaultFont(), nullptr);
    ASSERT_TRUE(manager_->LoadGroup("A"));
    ASSERT_NE(manager_->GetFont("FONT_a"), nullptr);
    // "FONT_DEFAULT" is declared but not loaded: the first id, "FONT_DEFAULT"
    // itself in byte order, has no font either.
    EXPECT_EQ(manager_->GetDefaultFont(), nullptr);
    ASSERT_TRUE(manager_->LoadGroup("B"));
    // Once its group loads, FONT_DEFAULT becomes the default.
    EXPECT_EQ(manager_->GetDefaultFont(), manager_->GetFont("FONT_DEFAULT"));
}

// With no FONT_DEFAULT declared, "FONT_a" comes first in byte order and is chosen, although
// "FONT_b" was declared first.
TEST_F(ResourceLoadingTest, TheFirstFontInByteOrderStandsInForAMissingDefault) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Font path=\"f/b\" id=\"FONT_b\"/>"
                                                     "<Font path=\"f/a\" id=\"FONT_a\"/>"))));
    ASSERT_TRUE(manager_->LoadGroup("A"));
    EXPECT_EQ(manager_->GetDefaultFont(), manager_->GetFont("FONT_a"));
}

TEST_F(ResourceLoadingTest, ThrowingGettersThrowTheErrorTextForUndeclaredIds) {
    // Records without an id are found by the last part of their path, here "x".
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Sound path=\"s/x\"/><Music path=\"m/x\"/>"
                                                     "<Font path=\"f/x\"/>"))));
    // Declared but unloaded ids do not throw: the sound gives -1, the music its path, the font
    // null.
    EXPECT_EQ(manager_->GetSoundOrThrow("x"), -1);
    EXPECT_EQ(manager_->GetMusicOrThrow("x"), "m/x");
    EXPECT_EQ(manager_->GetFontOrThrow("x"), nullptr);
    EXPECT_FALSE(manager_->IsLoadFailed());

    struct Case {
        const char* message;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Sound resource not found: y", [&] { manager_->GetSoundOrThrow("y"); }},
        {"Music resource not found: y", [&] { manager_->GetMusicOrThrow("y"); }},
        {"Font resource not found: y", [&] { manager_->GetFontOrThrow("y"); }},
        {"Particle resource not found: y", [&] { manager_->GetParticleOrThrow("y"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.call();
            // Reached only when the call returned normally.
            ADD_FAILURE() << "no exception";
        } catch (const Engine::ResourceManagerException& error) {
            EXPECT_EQ(error.mMessage, c.message);
            EXPECT_STREQ(error.what(), c.message);
            // The thrown text is also kept as the manager's last error.
            EXPECT_EQ(manager_->GetLastError(), c.message);
        }
    }
}

// DeleteGroup("A") releases only A's image, sound and font; the empty name releases everything,
// run-time records included, while all records stay declared.
TEST_F(ResourceLoadingTest, DeleteGroupReleasesItsOwnPayloadsAndAnEmptyNameReleasesAll) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Image path=\"a\"/><Sound path=\"s\"/>"
                                                     "<Font path=\"f\"/>") +
                                        Section("B", "<Image path=\"b\"/>"))));
    ASSERT_TRUE(manager_->LoadGroup("A"));
    ASSERT_TRUE(manager_->LoadGroup("B"));
    ASSERT_NE(manager_->GetImage("runtime/c", 0), nullptr);
    // LoadGroup("A") already loaded the sound, so this only looks up its slot.
    const int sound = manager_->GetSoundId("s");
    ASSERT_GE(sound, 0);
    ASSERT_NE(manager_->GetFont("f"), nullptr);
    // A released record stays declared, so only its mImage shows whether a payload is still held.
    const auto loaded = [&](const char* id) { return manager_->FindImageRes(id)->mImage != nullptr; };

    manager_->DeleteGroup("A");
    EXPECT_FALSE(loaded("a"));
    EXPECT_EQ(manager_->GetSoundId("s"), -1);
    // The sound was released through the sound manager exactly once, by its slot.
    EXPECT_EQ(sounds_->released, std::vector<int32_t>{sound});
    EXPECT_EQ(manager_->GetFont("f"), nullptr);
    EXPECT_TRUE(loaded("b"));
    // The run-time record has an empty group, so deleting "A" leaves it loaded.
    EXPECT_TRUE(loaded("runtime/c"));

    manager_->DeleteGroup("");
    EXPECT_FALSE(loaded("b"));
    EXPECT_FALSE(loaded("runtime/c"));
    // Records stay declared and load again with their group.
    ASSERT_TRUE(manager_->LoadGroup("A"));
    EXPECT_TRUE(loaded("a"));
    EXPECT_GE(manager_->GetSoundId("s"), 0);
}

// GetImageDirect by id keeps the image in its record; found by path, it hands the image over and
// clears the record's mImage.
TEST_F(ResourceLoadingTest, GetImageDirectDetachesImagesFoundByPath) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Image path=\"gfx/held\" id=\"held\"/>"))));
    const std::shared_ptr<Engine::Image> held = manager_->GetImageDirect("held");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(manager_->GetImageDirect("held"), held);
    // Two calls by id, one load.
    EXPECT_EQ(manager_->Loads().size(), 1u);

    // Found by path: the caller alone keeps the image.
    const std::shared_ptr<Engine::Image> byPath = manager_->GetImageDirect("gfx/held.png");
    EXPECT_EQ(byPath, held);
    EXPECT_EQ(manager_->FindImageRes("held")->mImage, nullptr);
    // Declared on the spot, loaded, detached.
    const std::shared_ptr<Engine::Image> fresh = manager_->GetImageDirect("gfx/fresh.png");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(manager_->FindImageRes("gfx/fresh")->mImage, nullptr);
}

}  // namespace
}  // namespace ResourceTest
