// What a loaded system takes from its path and from the resource manager:
// its folder, its texture and its sound ids.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "resources/ParticleTestSupport.h"

namespace {

using Particles::ParticleSystem;
using Particles::TParticleSystemInfo;
using ParticleTest::FixedInfo;

class ParticleResourcesTest : public ::testing::Test, public ParticleTest::ParticleFixture {};

// The folder is the path up to its last slash or backslash, whichever comes later, with one
// backslash appended. Earlier separators stay as written, and a path with no separator gives a
// lone backslash.
TEST_F(ParticleResourcesTest, FolderIsThePathBeforeItsLastSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"dir/sub/fx.xml", "dir/sub\\"},
        {"dir\\fx.xml", "dir\\"},
        {"a\\b/fx.xml", "a\\b\\"},
        {"a/b\\fx.xml", "a/b\\"},
        {"fx.xml", "\\"},
    };
    for (const auto& [path, expected] : cases) {
        ParticleSystem system;
        system.Load(path);  // the folder is set whether or not the file exists
        EXPECT_EQ(system.GetFolder(), expected) << path;
    }
}

TEST_F(ParticleResourcesTest, TextureKeyOfADescriptionWithoutFolder) {
    // A unique name in the working folder, removed again.
    const std::string name = "particle-no-folder-" + folder.Path().filename().string() + ".xml";
    std::string bytes;
    ASSERT_TRUE(Particles::WriteParticleInfoXml(FixedInfo(), bytes));
    {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }
    ParticleSystem system;
    const bool loaded = system.Load(name);
    // The file is removed before the assertion, so a failed load still leaves no file behind.
    std::remove(name.c_str());
    ASSERT_TRUE(loaded);
    // The description's folder is a lone backslash, so the texture key is that backslash followed
    // by the texture name.
    EXPECT_EQ(system.GetTexturePath(), "\\spark.png");
}

// Right after Load, before any Fire or update, the last location is the description's location.
TEST_F(ParticleResourcesTest, LoadStartsTheEmitterAtItsLocation) {
    TParticleSystemInfo info = FixedInfo();
    info.vecLocation = {12.0f, -3.0f};
    auto system = Load(info);
    ASSERT_TRUE(system);
    EXPECT_EQ(system->GetLastLocation().x, 12.0f);
    EXPECT_EQ(system->GetLastLocation().y, -3.0f);
}

TEST_F(ParticleResourcesTest, TextureByKeyThenByRelativePath) {
    auto image = std::make_shared<Engine::Testing::TestImage>();
    const std::string fx = folder.File("fx");

    auto byKey = Load(FixedInfo());
    EXPECT_FALSE(byKey->IsTextured());  // Load binds no texture
    // The key is the description's folder, a backslash and the texture name.
    EXPECT_EQ(byKey->GetTexturePath(), fx + "\\spark.png");
    // The texture stays unresolved until an image is registered under that key.
    EXPECT_FALSE(byKey->ResolveTexture());
    resources->images[fx + "\\spark.png"] = image;
    EXPECT_TRUE(byKey->ResolveTexture());
    EXPECT_TRUE(byKey->IsTextured());

    // An absolute texture path is found relative to the description's folder.
    TParticleSystemInfo info = FixedInfo();
    info.mTextureName = folder.File("fx/img/spark.png");
    auto relative = Load(info);
    resources->asked.clear();
    resources->images[fx + "\\.\\img/spark.png"] = image;
    EXPECT_TRUE(relative->ResolveTexture());
    // The absolute name is tried first, joined to the folder as it stands. When that fails, the
    // path made relative to the folder, starting with .\, is asked for.
    EXPECT_EQ(resources->asked,
              (std::vector<std::string>{fx + "\\" + info.mTextureName, fx + "\\.\\img/spark.png"}));
    // The description keeps the relative name that was found.
    EXPECT_EQ(relative->GetInfo().mTextureName, ".\\img/spark.png");
    EXPECT_TRUE(relative->IsTextured());

    // Once the manager has released the image, the next copy looks again.
    image.reset();
    resources->images.clear();
    // The system keeps no hold on the image: once every owner lets it go, the system and any later
    // copy are untextured.
    EXPECT_FALSE(relative->IsTextured());
    ParticleSystem copy(*relative);
    EXPECT_FALSE(copy.IsTextured());
}

TEST_F(ParticleResourcesTest, SoundPaths) {
    // These are sound ids registered under already converted paths.
    resources->sounds = {{"sounds\\pop.ogg", 3}, {"sounds\\pop", 4}, {"b\\data\\Game\\c", 5}};
    const std::string longTail(1200, 'x');
    struct Case {
        std::string path;
        std::string converted;
        int id;
    };
    const Case cases[] = {
        {"C:\\work\\data\\Game\\sounds\\pop.ogg", "sounds\\pop.ogg", 3},
        {"sounds\\pop", "sounds\\pop", 4},
        {"C:\\work\\data\\game\\sounds\\pop", "C:\\work\\data\\game\\sounds\\pop", -1},
        {"a\\data\\Game\\b\\data\\Game\\c", "b\\data\\Game\\c", 5},
        {"\\data\\Game\\" + longTail, longTail.substr(0, 1000), -1},
        {"missing", "missing", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 40));
        TParticleSystemInfo info = FixedInfo();
        info.m_soundStartPath = c.path;
        info.m_soundEndPath = c.path;
        resources->asked.clear();
        auto system = Load(info);
        ASSERT_TRUE(system);
        EXPECT_EQ(system->GetInfo().m_soundStartPath, c.converted);
        EXPECT_EQ(system->GetInfo().m_soundEndPath, c.converted);
        EXPECT_EQ(system->GetStartSoundId(), c.id);
        EXPECT_EQ(system->GetEndSoundId(), c.id);
        // Each load asks once for the start path and once for the end path, both already
        // converted.
        EXPECT_EQ(resources->asked, (std::vector<std::string>{c.converted, c.converted}));
    }

    // No path, no look-up.
    resources->asked.clear();
    auto silent = Load(FixedInfo());
    EXPECT_EQ(silent->GetStartSoundId(), -1);
    EXPECT_EQ(silent->GetEndSoundId(), -1);
    EXPECT_TRUE(resources->asked.empty());
}

}  // namespace
