// Reading resource manifests: records, group order, defaults, animations and
// the error texts.
#include <string>
#include <vector>

#include "ResourceTestSupport.h"

namespace ResourceTest {
namespace {

using ManifestTest = ManagerFixture;

// Fonts load before all other records and in reverse declaration order, B then A. Images follow in
// the order declared.
TEST_F(ManifestTest, FontsLoadFirstInReverseOrderAndOtherRecordsInDeclarationOrder) {
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("Menu",
                                                "<Image path=\"a\"/>\n"
                                                "<Font path=\"A\"/>\n"
                                                "<Image path=\"b\"/>\n"
                                                "<Font path=\"B\"/>\n"
                                                "<Image path=\"c\"/>\n"))));
    EXPECT_TRUE(manager_->LoadGroup("Menu"));
    EXPECT_EQ(manager_->Loads(),
              (std::vector<std::string>{"font B", "font A", "image a", "image b", "image c"}));
}

TEST_F(ManifestTest, DefaultsHoldAcrossSectionsAndManifestsUntilTheNextOne) {
    // SetDefaults sets a path prefix and an id prefix. Both carry into later sections and into the
    // next manifest file until another SetDefaults replaces them.
    ASSERT_TRUE(Parse("first.xml",
                      Manifest(Section("One",
                                       "<SetDefaults path=\"images/menu/\" idprefix=\"IMAGE_\"/>"
                                       "<Image path=\"button\"/>") +
                               Section("Two", "<Image path=\"x\" id=\"y\"/>"))));
    ASSERT_TRUE(Parse("second.xml",
                      Manifest(Section("Three",
                                       "<Image path=\"z\"/>"
                                       "<SetDefaults path=\"\"/><Image path=\"w\"/>"
                                       "<SetDefaults path=\"snd\\\" idprefix=\"S_/\"/>"
                                       "<Music path=\"q\"/>"))));
    struct Case {
        const char* id;
        const char* path;
    };
    // An explicit id still receives the id prefix: id y with path x becomes IMAGE_y at
    // images/menu/x.
    for (const Case& c : {Case{"IMAGE_button", "images/menu/button"}, Case{"IMAGE_y", "images/menu/x"},
                          Case{"IMAGE_z", "images/menu/z"}, Case{"IMAGE_w", "w"}}) {
        SCOPED_TRACE(c.id);
        const Engine::ResourceManager::ImageRes* record = manager_->FindImageRes(c.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->mPath, c.path);
    }
    // mGroup holds the id of the section that declared the record.
    EXPECT_EQ(manager_->FindImageRes("IMAGE_button")->mGroup, "One");
    EXPECT_EQ(manager_->GetMusicOrThrow("S_q"), "snd/q");
}

TEST_F(ManifestTest, AnIdDeclaredAgainInALaterManifestFailsWithThatFilesLineAndName) {
    // With no id attribute, the id here is the last part of the path, so first/dup and second/dup
    // both give dup.
    ASSERT_TRUE(Parse("properties/ResourceManifest.xml",
                      Manifest(Section("A", "<Image path=\"first/dup\"/>\n"))));
    const std::string second = Write("properties/ResourceManifest_fonts.xml",
                                     Manifest(Section("B",
                                                      "<Image path=\"fine\"/>\n"
                                                      "<Image path=\"second/dup\"/>\n"
                                                      "<Image path=\"later\"/>\n")));
    EXPECT_FALSE(manager_->ParseManifest(second));
    // The error names the second file and the line of the repeated declaration. The record first
    // read keeps its path.
    EXPECT_EQ(manager_->GetLastError(),
              "ResourceManager::Resource already defined. on Line 5 in File '" + second + "'");
    EXPECT_EQ(manager_->FindImageRes("dup")->mPath, "first/dup");
    // Records before the failing one stay declared, and those after it are never read.
    EXPECT_TRUE(manager_->HasImage("fine"));
    EXPECT_FALSE(manager_->HasImage("later"));
}

// The format HQ matches regardless of case and sets mHq to 1. The animation type Loop fails
// because only the lowercase name is known.
TEST_F(ManifestTest, AnimationNamesAreCaseSensitiveAndFormatNamesAreNot) {
    const std::string path = Write("m.xml", Manifest(Section("A",
                                                             "<Image path=\"hq\" format=\"HQ\"/>\n"
                                                             "<Image path=\"loop\" anim=\"Loop\"/>\n")));
    EXPECT_FALSE(manager_->ParseManifest(path));
    EXPECT_EQ(manager_->GetLastError(),
              "ResourceManager::Invalid animation type. on Line 5 in File '" + path + "'");
    EXPECT_EQ(manager_->FindImageRes("hq")->mHq, 1);
    // The record stays declared.
    EXPECT_TRUE(manager_->HasImage("loop"));
}

TEST_F(ManifestTest, AnimationTablesAreSetUpFromTheAttributes) {
    struct Case {
        const char* attributes;
        int frameCount;
        std::vector<int32_t> frameMap;
        std::vector<int32_t> delays;
        int total;
    };
    // Pingpong over 2 x 3 = 6 frames runs 0 to 5 and back without repeating the ends, giving 10
    // frames. For once, the first delay is begindelay 500 and the rest are framedelay 100, for a
    // total of 800. An empty perframedelay leaves framedelay 20 on each of 3 frames, for 60.
    const Case cases[] = {
        {"rows=\"2\" cols=\"3\" anim=\"pingpong\"", 10, {0, 1, 2, 3, 4, 5, 4, 3, 2, 1}, {}, 10},
        {"cols=\"4\" anim=\"once\" framedelay=\"100\" begindelay=\"500\"", 4, {}, {500, 100, 100, 100}, 800},
        {"cols=\"3\" anim=\"loop\" framedelay=\"20\" perframedelay=\"\"", 3, {}, {20, 20, 20}, 60},
    };
    std::string body;
    // All cases go into one section, as images a0, a1 and a2, so each is found by its index.
    for (size_t i = 0; i < std::size(cases); ++i)
        body += "<Image path=\"a" + std::to_string(i) + "\" " + cases[i].attributes + "/>\n";
    ASSERT_TRUE(Parse("m.xml", Manifest(Section("A", body))));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].attributes);
        const Engine::ImageAnimInfo& anim = manager_->FindImageRes("a" + std::to_string(i))->mAnim;
        EXPECT_EQ(anim.mFrameCount, cases[i].frameCount);
        EXPECT_EQ(anim.mFrameMap, cases[i].frameMap);
        EXPECT_EQ(anim.mPerFrameDelays, cases[i].delays);
        EXPECT_EQ(anim.mTotal, cases[i].total);
    }
}

TEST_F(ManifestTest, AMissingManifestLeavesTheEmptyParserErrorAndTheFlagLasts) {
    // A missing file produces the error text with an empty cause and no file part, and sets the
    // load-failed flag.
    EXPECT_FALSE(manager_->ParseManifest(Path("none.xml")));
    EXPECT_EQ(manager_->GetLastError(), "ResourceManager:: on Line 1");
    EXPECT_TRUE(manager_->IsLoadFailed());
    // Until a group load starts, later manifests report the failure too.
    EXPECT_FALSE(Parse("good.xml", Manifest(Section("A", "<Image path=\"x\"/>"))));
    EXPECT_TRUE(manager_->HasImage("x"));
    // Starting a group load clears both the flag and the last error.
    manager_->StartLoadGroup("A");
    EXPECT_FALSE(manager_->IsLoadFailed());
    EXPECT_EQ(manager_->GetLastError(), "");
}

TEST_F(ManifestTest, StructuralErrorsNameTheirCauseWordForWord) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "Expecting ResourceManifest tag"},
        {"<Other/>", "Expecting ResourceManifest tag"},
        {"<ResourceManifest><Resources></Resources></ResourceManifest>",
         "No id specified in section Resources."},
        {"<ResourceManifest><Resources id=\"\"/></ResourceManifest>",
         "No id specified in section Resources."},
        {"<ResourceManifest><Group id=\"a\"/></ResourceManifest>", "Invalid Section 'Group'"},
        {"<ResourceManifest>text</ResourceManifest>", "Element Not Expected ''"},
        {"<ResourceManifest><Resources id=\"a\"><Image path=\"x\"><Sound path=\"y\"/></Image>"
         "</Resources></ResourceManifest>",
         "Unexpected element found."},
        {"<ResourceManifest><Resources id=\"a\"><Image id=\"x\"/></Resources></ResourceManifest>",
         "No path specified."},
        {"<ResourceManifest><Resources id=\"a\"><Bitmap path=\"x\"/></Resources></ResourceManifest>",
         "Invalid Section 'Bitmap'"},
        {"<ResourceManifest><Resources id=\"a\">text</Resources></ResourceManifest>",
         "Element Not Expected ''"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh manager for each case keeps an earlier failure's persisting flag and error out
        // of the next case.
        NotingManager manager;
        const std::string path = Write("bad" + std::to_string(n++) + ".xml", c.text);
        EXPECT_FALSE(manager.ParseManifest(path));
        EXPECT_EQ(manager.GetLastError(),
                  std::string("ResourceManager::") + c.message + " on Line 1 in File '" + path + "'");
    }
}

TEST_F(ManifestTest, ReadingStopsAtTheFirstFailingElement) {
    // The Image with no path stops the read, so the next Image and the whole later section are
    // never declared.
    EXPECT_FALSE(Parse("m.xml", "<ResourceManifest><Resources id=\"a\"><Image path=\"before\"/>"
                                "<Image id=\"x\"/><Image path=\"after\"/></Resources>"
                                "<Resources id=\"b\"><Image path=\"later\"/></Resources>"
                                "</ResourceManifest>"));
    EXPECT_TRUE(manager_->HasImage("before"));
    EXPECT_FALSE(manager_->HasImage("after"));
    EXPECT_FALSE(manager_->HasImage("later"));
}

TEST_F(ManifestTest, AnUnreadableParticleDescriptionFailsTheManifestButReadingGoesOn) {
    const std::string path = Write("m.xml", "<ResourceManifest><Resources id=\"a\">"
                                            "<Particle path=\"fx/missing\"/><Image path=\"after\"/>"
                                            "</Resources></ResourceManifest>");
    // A particle description that cannot be read fails the manifest, but unlike other errors,
    // reading continues to the next element.
    EXPECT_FALSE(manager_->ParseManifest(path));
    EXPECT_EQ(manager_->GetLastError(),
              "ResourceManager::Particle file not found on Line 1 in File '" + path + "'");
    EXPECT_TRUE(manager_->HasImage("after"));
    // No particle record named missing exists, so creation returns null and the throwing lookup
    // raises the not-found message.
    EXPECT_EQ(manager_->CreateParticleSystem("missing"), nullptr);
    try {
        manager_->GetParticleOrThrow("missing");
        ADD_FAILURE() << "no exception";
    } catch (const Engine::ResourceManagerException& error) {
        EXPECT_EQ(error.mMessage, "Particle resource not found: missing");
    }
}

}  // namespace
}  // namespace ResourceTest
