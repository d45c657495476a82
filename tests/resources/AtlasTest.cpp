// Atlas descriptions and atlas images: sizes, placements, shared textures,
// later descriptions winning, fallbacks and refused files.
#include <string>
#include <vector>

#include "RenderedFixture.h"

namespace ResourceTest {
namespace {

// Pixel values compared with what PixelOf returns; the texture file built in the hold-and-release
// test uses kRed on its left half and kBlue on its right half.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;

// Fixture where atlas descriptions are read from the fixture folder's atlases directory and atlas
// textures are looked up under its textures directory.
class AtlasTest : public RenderedFixture {
protected:
    void SetUp() override {
        RenderedFixture::SetUp();
        // Both prefixes are set before any LoadAtlases call, so a bare name such as Menu resolves
        // to atlases/Menu.xml and expected texture paths start with Path("textures").
        manager_->SetAtlasPathPrefix(Path("atlases"));
        manager_->SetImagePathPrefix(Path("textures"));
    }

    // Writes the description where LoadAtlases looks for it, so LoadAtlases("Menu") reads
    // atlases/Menu.xml.
    void Atlas(const std::string& name, const std::string& text) { Write("atlases/" + name, text); }

    // Returns a copy of the recorded texture loads taken while holding the manager's mutex, so the
    // test indexes a snapshot rather than the shared vector.
    std::vector<NotingManager::TextureLoad> TextureLoads() {
        std::lock_guard<std::mutex> lock(manager_->mutex);
        return manager_->textureLoads;
    }
    // Callers dereference the result at once, so each id passed must have been declared in a
    // manifest or placed by an atlas.
    Engine::ResourceManager::ImageRes* Record(const std::string& id) {
        return manager_->FindImageRes(id);
    }
};

// The manifest declares only gfx/p3 with format hq, so of the four textures only the one holding
// it is expected to load as hq, even though the atlas description never mentions a format.
TEST_F(AtlasTest, AtlasSidesAreRaisedToPowersOfTwoAndTexturesNamedAfterTheFile) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Image path=\"gfx/p3\" format=\"hq\"/>"))));
    // Sides are rounded up to a power of two: 1000 x 513 becomes 1024 x 1024, an atlas with no
    // sizes becomes 1 x 1, and the hex width 0x20 with height 17 becomes 32 x 32. Textures are
    // named after the file plus the atlas's position, Menu1 to Menu3.
    Atlas("Menu.xml",
          "<AtlasSet>"
          "<Atlas width=\"1000\" height=\"513\"><Image path=\"gfx/p1\" X=\"0\" Y=\"0\"/></Atlas>"
          "<Atlas><Image path=\"gfx/p2\" X=\"0\" Y=\"0\"/></Atlas>"
          "<Atlas width=\"0x20\" height=\"17\"><Image path=\"gfx/p3\" X=\"0\" Y=\"0\"/></Atlas>"
          "</AtlasSet>");
    // The first AtlasSet is empty and the second holds an empty atlas, then a 2 x 2 atlas. The 2 x
    // 2 atlas's texture is named Meta2_2, which is set 2, atlas 2 under that naming; the empty
    // atlas gets no load.
    Atlas("Meta.xml",
          "<MetaAtlas><AtlasSet/><AtlasSet><Atlas/><Atlas width=\"2\" height=\"2\">"
          "<Image path=\"gfx/m\" X=\"0\" Y=\"0\"/></Atlas></AtlasSet></MetaAtlas>");
    // The description name is accepted both without an extension and with .xml.
    ASSERT_TRUE(manager_->LoadAtlases("Menu"));
    ASSERT_TRUE(manager_->LoadAtlases("Meta.xml"));
    // Textures are read only when an image is requested. Each of the four images sits on its own
    // atlas, so four loads are recorded, in request order.
    for (const char* id : {"gfx/p1", "gfx/p2", "gfx/p3", "gfx/m"}) manager_->GetImage(id, 0);

    const std::vector<NotingManager::TextureLoad> loads = TextureLoads();
    ASSERT_EQ(loads.size(), 4u);
    struct Expected {
        std::string path;
        int width;
        int height;
        bool hq;
    };
    const Expected expected[] = {{Path("textures") + "/Menu1", 1024, 1024, false},
                                 {Path("textures") + "/Menu2", 1, 1, false},
                                 {Path("textures") + "/Menu3", 32, 32, true},
                                 {Path("textures") + "/Meta2_2", 2, 2, false}};
    for (size_t i = 0; i < loads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loads[i].path, expected[i].path);
        EXPECT_EQ(loads[i].width, expected[i].width);
        EXPECT_EQ(loads[i].height, expected[i].height);
        EXPECT_EQ(loads[i].hq, expected[i].hq);
    }
}

TEST_F(AtlasTest, IdsPlaceExactlyTheirRecordsOnOneSharedImage) {
    // Three records share the path gfx/btn under different ids. The atlas lists only one and three
    // as ID children, plus an unknown id and an ID with no attribute.
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Image path=\"gfx/btn\" id=\"one\"/>"
                                                     "<Image path=\"gfx/btn\" id=\"two\"/>"
                                                     "<Image path=\"gfx/btn\" id=\"three\"/>"
                                                     "<Image path=\"gfx/other\" id=\"solo\"/>"))));
    // GFX\other still matches the record with path gfx/other. Path matching here ignores case and
    // treats a backslash like a slash. The rot attribute sets mRotated.
    Atlas("Menu.xml",
          "<AtlasSet><Atlas width=\"16\" height=\"16\">"
          "<Image path=\"gfx/btn\" X=\"0\" Y=\"0\" W=\"8\" H=\"8\">"
          "<ID id=\"one\"/><ID id=\"three\"/><ID id=\"ghost\"/><ID/></Image>"
          "<Image path=\"GFX\\other\" X=\"8\" Y=\"0\" W=\"8\" H=\"8\" rot=\"true\"/>"
          "</Atlas></AtlasSet>");
    ASSERT_TRUE(manager_->LoadAtlases("Menu"));

    ASSERT_NE(Record("one")->mAtlas, nullptr);
    // The ids one and three get placements on the same image, while two, not listed as an ID
    // child, keeps no atlas placement.
    EXPECT_EQ(Record("one")->mImage, Record("three")->mImage);
    EXPECT_NE(Record("one")->mImage, nullptr);
    EXPECT_EQ(Record("two")->mAtlas, nullptr);
    // An id without a record of that path: a record named after the path.
    ASSERT_TRUE(manager_->HasImage("gfx/btn"));
    EXPECT_EQ(Record("gfx/btn")->mImage, Record("one")->mImage);
    ASSERT_NE(Record("solo")->mAtlas, nullptr);
    EXPECT_TRUE(Record("solo")->mAtlas->mRotated);
    EXPECT_EQ(Record("solo")->mAtlas->mX, 8);

    // Two elements placed records here: the texture's stamp is 2, not 5.
    manager_->GetImage("one", 0);
    ASSERT_EQ(TextureLoads().size(), 1u);
    EXPECT_EQ(TextureLoads()[0].sourceStamp, 2u);
    // Once the shared texture has been loaded, the record no longer carries its atlas placement.
    EXPECT_EQ(Record("one")->mAtlas, nullptr);
}

TEST_F(AtlasTest, TheDescriptionReadLastWinsAndTheEarlierAtlasLosesTheEntry) {
    // LoadAtlases("Menu") reads both Menu.xml and Menu_auto_png.xml. gfx/a is placed by both, and
    // the later read, Y = 4, is the one kept.
    Atlas("Menu.xml", "<AtlasSet><Atlas width=\"8\" height=\"8\">"
                      "<Image path=\"gfx/a\" X=\"0\" Y=\"0\"/><Image path=\"gfx/b\" X=\"4\" Y=\"0\"/>"
                      "</Atlas></AtlasSet>");
    Atlas("Menu_auto_png.xml", "<AtlasSet><Atlas width=\"8\" height=\"8\">"
                               "<Image path=\"gfx/a\" X=\"0\" Y=\"4\"/></Atlas></AtlasSet>");
    ASSERT_TRUE(manager_->LoadAtlases("Menu"));
    EXPECT_EQ(Record("gfx/a")->mAtlas->mY, 4);
    manager_->GetImage("gfx/a", 0);
    manager_->GetImage("gfx/b", 0);
    const std::vector<NotingManager::TextureLoad> loads = TextureLoads();
    // gfx/a loads from Menu_auto_png1 and gfx/b from Menu1. Each texture has stamp 1 because Menu1
    // lost its gfx/a entry and keeps only gfx/b.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].path, Path("textures") + "/Menu_auto_png1");
    EXPECT_EQ(loads[0].sourceStamp, 1u);
    EXPECT_EQ(loads[1].path, Path("textures") + "/Menu1");
    EXPECT_EQ(loads[1].sourceStamp, 1u);
}

TEST_F(AtlasTest, ATextureIsReadOnceWhileHeldAndAgainAfterItsRelease) {
    // kFromFile makes the manager read the real TGA written below, so pixel values can be checked.
    manager_->textures = NotingManager::Textures::kFromFile;
    std::vector<uint32_t> pixels(16 * 16);
    // Left half kRed, right half kBlue: gfx/a at X 0 reads red, while gfx/b and gfx/c, both at X
    // 8, read blue.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels[size_t(y * 16 + x)] = x < 8 ? kRed : kBlue;
    folder_.Touch("textures/Menu1.tga");
    WriteTga(Path("textures/Menu1.tga"), 16, 16, pixels);
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", "<Image path=\"gfx/a\"/>") +
                                        Section("B", "<Image path=\"gfx/b\"/>") +
                                        Section("C", "<Image path=\"gfx/c\"/>"))));
    Atlas("Menu.xml", "<AtlasSet><Atlas width=\"16\" height=\"16\">"
                      "<Image path=\"gfx/a\" X=\"0\" Y=\"0\" W=\"8\" H=\"16\"/>"
                      "<Image path=\"gfx/b\" X=\"8\" Y=\"0\" W=\"8\" H=\"16\"/>"
                      "<Image path=\"gfx/c\" X=\"8\" Y=\"0\" W=\"8\" H=\"16\"/>"
                      "</Atlas></AtlasSet>");
    ASSERT_TRUE(manager_->LoadAtlases("Menu"));

    ASSERT_TRUE(manager_->LoadGroup("A"));
    ASSERT_TRUE(manager_->LoadGroup("B"));
    // Groups A and B both hold images on Menu1, but the texture is read only once while it is
    // held.
    EXPECT_EQ(TextureLoads().size(), 1u);
    EXPECT_EQ(PixelOf(*Record("gfx/a")->mImage, 3, 3), kRed);
    EXPECT_EQ(PixelOf(*Record("gfx/b")->mImage, 3, 3), kBlue);

    manager_->DeleteGroup("A");
    manager_->DeleteGroup("B");
    ASSERT_TRUE(manager_->LoadGroup("C"));
    // After both groups are deleted nothing holds the texture, so loading group C reads it a
    // second time.
    EXPECT_EQ(TextureLoads().size(), 2u);
    EXPECT_EQ(PixelOf(*Record("gfx/c")->mImage, 3, 3), kBlue);
}

TEST_F(AtlasTest, AFailedTextureLeavesEachImageItsOwnFile) {
    // kFail makes the atlas texture load fail, so the placed image falls back to its own file.
    manager_->textures = NotingManager::Textures::kFail;
    folder_.Touch("gfx/own.tga");
    WriteTga(Path("gfx/own.tga"), 4, 4, Solid(4, 4, kGreen));
    const std::string own = Path("gfx/own");
    // The path is written in full, so that the fallback finds gfx/own.tga directly.
    Atlas("Menu.xml", "<AtlasSet><Atlas width=\"16\" height=\"16\">"
                      "<Image path=\"" + own + "\" X=\"4\" Y=\"4\" W=\"4\" H=\"4\"/>"
                      "</Atlas></AtlasSet>");
    ASSERT_TRUE(manager_->LoadAtlases("Menu"));
    const std::shared_ptr<Engine::Image> image = manager_->GetImage(own, 0);
    ASSERT_NE(image, nullptr);
    // One load is recorded, the failed atlas texture attempt, and the pixel then comes from the
    // image's own green file.
    EXPECT_EQ(TextureLoads().size(), 1u);
    EXPECT_EQ(PixelOf(*image, 1, 1), kGreen);
}

TEST_F(AtlasTest, BrokenDescriptionsEndTheirFileAndKeepEarlierPlacements) {
    struct Case {
        const char* name;
        const char* text;
        bool result;
    };
    // Each file is read in turn. A refused element ends only its own file, and placements made
    // before it in that file stay.
    const Case cases[] = {
        {"Big", "<AtlasSet><Atlas width=\"16385\" height=\"8\"><Image path=\"big\" X=\"0\" Y=\"0\"/>"
                "</Atlas></AtlasSet>", false},
        {"Huge", "<AtlasSet><Atlas width=\"2147483647\"><Image path=\"huge\" X=\"0\" Y=\"0\"/>"
                 "</Atlas></AtlasSet>", false},
        {"Edge", "<AtlasSet><Atlas width=\"16384\" height=\"99999999999\">"
                 "<Image path=\"edge\" X=\"0\" Y=\"0\"/></Atlas></AtlasSet>", true},
        {"Root", "<Atlas><Image path=\"root\" X=\"0\" Y=\"0\"/></Atlas>", false},
        {"NoY", "<AtlasSet><Atlas><Image path=\"noy\" X=\"0\"/></Atlas></AtlasSet>", false},
        {"NoPath", "<AtlasSet><Atlas><Image X=\"0\" Y=\"0\"/></Atlas></AtlasSet>", false},
        {"FloatX", "<AtlasSet><Atlas><Image path=\"keep\" X=\"0\" Y=\"0\"/>"
                   "<Image path=\"floatx\" X=\"1.5\" Y=\"0\"/></Atlas></AtlasSet>", false},
        {"WordW", "<AtlasSet><Atlas><Image path=\"wordw\" X=\"0\" Y=\"0\" W=\"4px\"/></Atlas>"
                  "</AtlasSet>", false},
        {"EmptyH", "<AtlasSet><Atlas><Image path=\"emptyh\" X=\"0\" Y=\"0\" H=\"\"/></Atlas>"
                   "</AtlasSet>", false},
        {"OpenId", "<AtlasSet><Atlas><Image path=\"openid\" X=\"0\" Y=\"0\"><ID id=\"a\"><x/></ID>"
                   "</Image></Atlas></AtlasSet>", false},
        {"Text", "<AtlasSet><Atlas>words<Image path=\"text\" X=\"0\" Y=\"0\"/></Atlas></AtlasSet>",
         false},
        {"Other", "<AtlasSet><Atlas><Note/><Image path=\"other\" X=\"0\" Y=\"0\"/></Atlas>"
                  "</AtlasSet>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Atlas(std::string(c.name) + ".xml", c.text);
        EXPECT_EQ(manager_->LoadAtlases(c.name), c.result);
    }
    // keep was placed before FloatX's refused element, so it survives that file's failure.
    for (const char* placed : {"edge", "keep", "other"}) EXPECT_TRUE(manager_->HasImage(placed)) << placed;
    for (const char* refused : {"big", "huge", "floatx", "wordw", "emptyh", "text"})
        EXPECT_FALSE(manager_->HasImage(refused)) << refused;
    EXPECT_FALSE(manager_->LoadAtlases("Absent"));
    // Neither failed descriptions nor a missing file set the manager's load-failed flag.
    EXPECT_FALSE(manager_->IsLoadFailed());
}

}  // namespace
}  // namespace ResourceTest
