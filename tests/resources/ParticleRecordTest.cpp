// "Particle" records of a manifest: the description is read when the
// manifest is, and each id hands out copies of that prototype.
#include <string>

#include "ParticleTestSupport.h"
#include "ResourceTestSupport.h"
#include "resources/particles/ParticleInfoFile.h"
#include "resources/particles/ParticleSystem.h"

namespace ResourceTest {
namespace {

using ParticleRecordTest = ManagerFixture;

// Serialises the fixture description with the given sound paths to XML bytes. A failed write is
// recorded by EXPECT_TRUE, but the bytes are still returned.
std::string Description(const std::string& startSound, const std::string& endSound) {
    Particles::TParticleSystemInfo info = ParticleTest::FixedInfo();
    info.m_soundStartPath = startSound;
    info.m_soundEndPath = endSound;
    std::string bytes;
    EXPECT_TRUE(Particles::WriteParticleInfoXml(info, bytes));
    return bytes;
}

// The record's id gives a new system on each call, so two calls return two distinct objects. Both
// carry the prototype's start size of 2, and the same id also serves CreateTapParticles.
TEST_F(ParticleRecordTest, ARecordHandsOutIndependentCopiesOfItsDescription) {
    const std::string description = Write("fx/spark.xml", Description("", ""));
    ASSERT_TRUE(Parse("m.xml", "<ResourceManifest><Resources id=\"a\"><Particle path=\"" +
                                   description + "\" id=\"SPARK\"/></Resources></ResourceManifest>"));
    const auto first = manager_->CreateParticleSystem("SPARK");
    const auto second = manager_->CreateParticleSystem("SPARK");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetInfo().fSizeStart, 2.0f);
    EXPECT_NE(manager_->CreateTapParticles("SPARK"), nullptr);
}

// A start sound path that finds no sound leaves the start id at -1 without failing the manifest or
// setting an error. The end sound in the same description still gets a non-negative id.
TEST_F(ParticleRecordTest, ADescriptionsSoundThatCannotBeLoadedStaysUnsetAndFailsNothing) {
    const std::string description =
        Write("fx/smoke.xml", Description("sfx\\missing_start", "sfx\\pop"));
    ASSERT_TRUE(Parse("m.xml", "<ResourceManifest><Resources id=\"a\"><Particle path=\"" +
                                   description + "\" id=\"SMOKE\"/></Resources></ResourceManifest>"));
    EXPECT_FALSE(manager_->IsLoadFailed());
    EXPECT_EQ(manager_->GetLastError(), "");
    const auto system = manager_->CreateParticleSystem("SMOKE");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetStartSoundId(), -1);
    EXPECT_GE(system->GetEndSoundId(), 0);
}

}  // namespace
}  // namespace ResourceTest
