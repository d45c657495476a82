// Description files: every class version in the XML form, the fixed binary
// layout, refused files and damaged ones.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "resources/ParticleTestSupport.h"

namespace {

using Particles::LoadParticleInfoBinary;
using Particles::LoadParticleInfoXml;
using Particles::ParticleColor;
using Particles::ParticleSystem;
using Particles::TParticleSystemInfo;

// The values the text builder writes.
const ParticleColor kColors[4] = {
    {0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}, {0.9f, 1.0f, 0.0f, 1.0f},
    {1.0f, 1.0f, 1.0f, 0.5f}};

// Writes one colour element. Framed adds the class id, tracking level and version attributes the
// archive gives the first object of a class; later colours omit them.
std::string ColorText(const char* name, const ParticleColor& c, bool framed) {
    std::ostringstream out;
    out << "<" << name << (framed ? " class_id=\"1\" tracking_level=\"0\" version=\"0\"" : "")
        << "><r>" << c.r << "</r><g>" << c.g << "</g><b>" << c.b << "</b><a>" << c.a << "</a></"
        << name << ">\n";
    return out.str();
}

// Defaults produce a valid version 5 description; each refused-file case changes one field.
struct TextOptions {
    int version = 5;
    int libraryVersion = 18;
    const char* root = "thePSinfo";
    // Can exceed 4 so that a reader's limit on the array length can be tested.
    int colorCount = 4;  // stored count of the version-5 colour array
};

// A description as the library's XML archive lays it out for the version,
// with the element names each version used.
std::string DescriptionText(const TextOptions& o) {
    // Element names and sets change with the class version. Versions 0 to 2 store emission as the
    // integer 12, and 3 and up store nEmission as 12.5. Versions 0 and 1 store two colours.
    // Versions 2 to 4 store four colour elements all literally named m_colors[i]. Version 5 uses
    // counted arrays.
    const int v = o.version;
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
      << "<!DOCTYPE boost_serialization>\n"
      << "<boost_serialization signature=\"serialization::archive\" version=\""
      << o.libraryVersion << "\">\n"
      << "<" << o.root << " class_id=\"0\" tracking_level=\"0\" version=\"" << v << "\">\n"
      << "<mTextureName>spark.png</mTextureName>\n"
      << (v >= 3 ? "<nEmission>12.5</nEmission>\n" : "<emission>12</emission>\n")
      << "<fLifetime>2</fLifetime><fParticleLifeMin>0.5</fParticleLifeMin>"
      << "<fParticleLifeMax>1.5</fParticleLifeMax><fDirection>0.25</fDirection>"
      << "<fSpread>0.75</fSpread><bRelative>1</bRelative>\n"
      << "<fSpeedMin>1</fSpeedMin><fSpeedMax>2</fSpeedMax><fGravityMin>3</fGravityMin>"
      << "<fGravityMax>4</fGravityMax><fRadialAccelMin>5</fRadialAccelMin>"
      << "<fRadialAccelMax>6</fRadialAccelMax><fTangentialAccelMin>7</fTangentialAccelMin>"
      << "<fTangentialAccelMax>8</fTangentialAccelMax><fSizeStart>9</fSizeStart>"
      << "<fSizeEnd>10</fSizeEnd><fSizeVar>0.5</fSizeVar><fSpinStart>11</fSpinStart>"
      << "<fSpinEnd>12</fSpinEnd><fSpinVar>0.25</fSpinVar>\n";
    if (v <= 1) {
        x << ColorText("m_colors[0]", kColors[0], true) << ColorText("m_colors[1]", kColors[1], false);
    } else if (v <= 4) {
        for (int i = 0; i < 4; ++i) x << ColorText("m_colors[i]", kColors[i], i == 0);
        x << "<m_colTimePeriods[i]>0.25</m_colTimePeriods[i]>"
          << "<m_colTimePeriods[i]>0.75</m_colTimePeriods[i]>\n"
          << "<m_colorsActive>3</m_colorsActive>\n";
    } else {
        x << "<m_colors><count>" << o.colorCount << "</count>\n";
        // Colours past the fourth repeat kColors cyclically, and only the first item is framed.
        for (int i = 0; i < o.colorCount; ++i) x << ColorText("item", kColors[i % 4], i == 0);
        x << "</m_colors>\n<m_colTimePeriods><count>2</count><item>0.25</item>"
          << "<item>0.75</item></m_colTimePeriods>\n<m_colorsActive>3</m_colorsActive>\n";
    }
    x << "<fColorVar>0.125</fColorVar><fAlphaVar>0.0625</fAlphaVar>"
      << "<mbAdditiveBlend>1</mbAdditiveBlend>\n"
      << "<vecLocation class_id=\"2\" tracking_level=\"0\" version=\"0\"><x>1.5</x><y>-2.5</y>"
      << "</vecLocation>\n"
      << "<mPolygonClipPoints class_id=\"3\" tracking_level=\"0\" version=\"0\"><count>2</count>"
      << "<item_version>0</item_version>"
      << "<item class_id=\"4\" tracking_level=\"0\" version=\"0\"><mX>1</mX><mY>2</mY></item>"
      << "<item><mX>3</mX><mY>4</mY></item></mPolygonClipPoints>\n"
      << "<mWayPoints><count>1</count><item_version>0</item_version>"
      << "<item><mX>5</mX><mY>6</mY></item></mWayPoints>\n"
      << "<mPlayMode>2</mPlayMode><mPlayTime>3.5</mPlayTime>\n";
    // Emitter shape fields exist from version 1 and sound fields from version 4. Older files omit
    // them, and the readers leave zeros.
    if (v >= 1)
        x << "<m_emiterShape>1</m_emiterShape><m_shapeSizeA>4</m_shapeSizeA>"
          << "<m_shapeSizeB>5</m_shapeSizeB>\n";
    if (v >= 4)
        x << "<m_soundStartPath>s1</m_soundStartPath><m_soundEndPath>s2</m_soundEndPath>"
          << "<m_loopedSound>1</m_loopedSound><m_delaySoundStart>0.5</m_delaySoundStart>\n";
    x << "</" << o.root << ">\n</boost_serialization>\n";
    return x.str();
}

void ExpectColor(const ParticleColor& actual, const ParticleColor& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// Compares two descriptions by their XML text, so equality covers exactly what the writer records.
void ExpectSameInfo(const TParticleSystemInfo& a, const TParticleSystemInfo& b) {
    std::string left;
    std::string right;
    ASSERT_TRUE(Particles::WriteParticleInfoXml(a, left));
    ASSERT_TRUE(Particles::WriteParticleInfoXml(b, right));
    EXPECT_EQ(left, right);
}

// A description with every field set to a value of its own.
TParticleSystemInfo RichInfo() {
    TParticleSystemInfo info = ParticleTest::FixedInfo();
    // The texture name contains XML special characters, and the sound paths contain backslashes,
    // so both writers must escape and restore them.
    info.mTextureName = "fx/glow <&> \"one\".png";
    info.nEmission = 33.25f;
    info.fLifetime = 1.75f;
    info.fSpread = 0.1f;
    info.bRelative = true;
    info.fGravityMin = -3.0f;
    info.fSpinVar = 0.3f;
    for (int i = 0; i < 4; ++i) info.m_colors[i] = kColors[i];
    info.m_colTimePeriods[0] = 0.2f;
    info.m_colorsActive = 4;
    info.fColorVar = 1.0f / 3.0f;
    info.m_soundStartPath = "sounds\\start";
    info.m_soundEndPath = "sounds\\end";
    info.m_loopedSound = true;
    info.m_delaySoundStart = 0.25f;
    info.mbAdditiveBlend = true;
    info.vecLocation = {-7.5f, 8.25f};
    // The polygon holds the largest and smallest 32-bit ints, to check they survive both forms.
    info.mPolygonClipPoints = {{1, -2}, {2147483647, -2147483647 - 1}};
    info.mWayPoints = {{9, 10}, {11, 12}, {13, 14}};
    info.mPlayMode = -4;
    info.mPlayTime = 6.5f;
    info.m_emiterShape = 2;
    info.m_shapeSizeA = 12.0f;
    info.m_shapeSizeB = 0.5f;
    return info;
}

class ParticleFileTest : public ::testing::Test {
protected:
    // Returns the path of the file written into this test's own temporary folder.
    std::string Write(const std::string& bytes, const std::string& name = "effect.xml") {
        return folder.Write(name, bytes);
    }

    TestSupport::TempFolder folder;
};

TEST_F(ParticleFileTest, EveryClassVersionReadsFromXmlText) {
    for (int version = 0; version <= 5; ++version) {
        SCOPED_TRACE(version);
        TextOptions options;
        options.version = version;
        // Library version 18 goes only with class version 5. Older class versions are written
        // under library version 5.
        options.libraryVersion = version == 5 ? 18 : 5;
        TParticleSystemInfo info;
        ASSERT_TRUE(LoadParticleInfoXml(info, Write(DescriptionText(options))));

        EXPECT_EQ(info.mTextureName, "spark.png");
        EXPECT_FLOAT_EQ(info.nEmission, version >= 3 ? 12.5f : 12.0f);
        EXPECT_TRUE(info.bRelative);
        EXPECT_FLOAT_EQ(info.fSpinVar, 0.25f);
        ExpectColor(info.m_colors[0], kColors[0]);
        ExpectColor(info.m_colors[1], kColors[1]);
        // Files of version 0 and 1 carry two colours. The reader leaves the third colour zero,
        // sets the periods to 0.33333334 and 0.5, and marks 2 colours active.
        if (version <= 1) {
            ExpectColor(info.m_colors[2], ParticleColor{});
            EXPECT_EQ(info.m_colTimePeriods[0], 0.33333334f);
            EXPECT_EQ(info.m_colTimePeriods[1], 0.5f);
            EXPECT_EQ(info.m_colorsActive, 2);
        } else {
            ExpectColor(info.m_colors[3], kColors[3]);
            EXPECT_FLOAT_EQ(info.m_colTimePeriods[1], 0.75f);
            EXPECT_EQ(info.m_colorsActive, 3);
        }
        EXPECT_FLOAT_EQ(info.fAlphaVar, 0.0625f);
        EXPECT_TRUE(info.mbAdditiveBlend);
        EXPECT_FLOAT_EQ(info.vecLocation.y, -2.5f);
        EXPECT_EQ(info.mPolygonClipPoints,
                  (std::vector<Engine::TPoint<int>>{{1, 2}, {3, 4}}));
        EXPECT_EQ(info.mWayPoints, (std::vector<Engine::TPoint<int>>{{5, 6}}));
        EXPECT_FLOAT_EQ(info.mPlayTime, 3.5f);
        EXPECT_EQ(info.m_emiterShape, version >= 1 ? 1 : 0);
        EXPECT_FLOAT_EQ(info.m_shapeSizeB, version >= 1 ? 5.0f : 0.0f);
        EXPECT_EQ(info.m_soundEndPath, version >= 4 ? "s2" : "");
        EXPECT_EQ(info.m_loopedSound, version >= 4);
        EXPECT_FLOAT_EQ(info.m_delaySoundStart, version >= 4 ? 0.5f : 0.0f);
    }
}

// Each refusal must hold both for the XML reader alone and for ParticleSystem::Load, which also
// tries the binary form.
TEST_F(ParticleFileTest, RefusedFiles) {
    struct Case {
        const char* what;
        TextOptions options;
    };
    TextOptions fiveColors;
    fiveColors.colorCount = 5;
    TextOptions version6;
    version6.version = 6;
    TextOptions wrongRoot;
    wrongRoot.root = "theOtherInfo";
    const Case cases[] = {{"five colours", fiveColors},
                          {"class version 6", version6},
                          {"root not thePSinfo", wrongRoot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write(DescriptionText(c.options));
        TParticleSystemInfo info;
        EXPECT_FALSE(LoadParticleInfoXml(info, path));
        ParticleSystem system;
        EXPECT_FALSE(system.Load(path));
    }
}

TEST_F(ParticleFileTest, MismatchedEndTagsAreRefused) {
    // Covered here: an end tag longer than its start tag, a shorter one, a missing end tag, and an
    // extra end tag after the root.
    const std::pair<const char*, const char*> cases[] = {
        {"<fLifetime>2</fLifetime>", "<fLifetime>2</fLifetimeAndMore>"},
        {"<fLifetime>2</fLifetime>", "<fLifetime>2</fLife>"},
        {"<fLifetime>2</fLifetime>", "<fLifetime>2"},
        {"</thePSinfo>", "</thePSinfo></extra>"},
    };
    for (const auto& [from, to] : cases) {
        std::string text = DescriptionText(TextOptions());
        text.replace(text.find(from), std::strlen(from), to);
        TParticleSystemInfo info;
        EXPECT_FALSE(LoadParticleInfoXml(info, Write(text))) << to;
    }
}

// The version 2 names m_colors[i] and m_colTimePeriods[i] are rewritten only where they are tag
// names. The same words as element text must come through unchanged.
TEST_F(ParticleFileTest, OldNamesAreRenamedInsideTagsOnly) {
    TextOptions options;
    options.version = 2;
    std::string text = DescriptionText(options);
    const std::string texture = "<mTextureName>spark.png</mTextureName>";
    text.replace(text.find(texture), texture.size(),
                 "<mTextureName>m_colors[i] and m_colTimePeriods[i]</mTextureName>");
    TParticleSystemInfo info;
    ASSERT_TRUE(LoadParticleInfoXml(info, Write(text)));
    EXPECT_EQ(info.mTextureName, "m_colors[i] and m_colTimePeriods[i]");
}

TEST_F(ParticleFileTest, ColourKeysOutsideTwoToFourAreClamped) {
    // m_colorsActive is clamped to 2..4: 0 becomes 2, -5 becomes 2, 7 becomes 4, and 4 is kept.
    for (const auto& [stored, expected] : {std::pair{0, 2}, {7, 4}, {-5, 2}, {4, 4}}) {
        TextOptions options;
        std::string text = DescriptionText(options);
        const std::string active = "<m_colorsActive>3</m_colorsActive>";
        text.replace(text.find(active), active.size(),
                     "<m_colorsActive>" + std::to_string(stored) + "</m_colorsActive>");
        TParticleSystemInfo info;
        ASSERT_TRUE(LoadParticleInfoXml(info, Write(text)));
        EXPECT_EQ(info.m_colorsActive, expected) << stored;
    }
}

// Little-endian bytes, as a 32-bit writer stores them.
class Bytes {
public:
    // Each write appends bytes and returns the builder, so a layout is written as one chain.
    Bytes& U8(unsigned v) {
        mBytes.push_back(static_cast<char>(v));
        return *this;
    }
    // Low byte first: U32(0x01020304) appends 04 03 02 01.
    Bytes& U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8); }
    Bytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    // Stores the float's bit pattern unchanged, through memcpy.
    Bytes& F32(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    // A 32-bit length followed by the raw characters, with no terminator, so "spark.png" takes 4 +
    // 9 = 13 bytes.
    Bytes& Text(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        mBytes += s;
        return *this;
    }
    // The tracking level and class version of the first object of a class.
    Bytes& Framing(uint32_t version) { return U8(0).U32(version); }
    const std::string& Get() const { return mBytes; }

private:
    std::string mBytes;
};

// 26 bytes of signature text, 2 bytes of library version, four size bytes and a 32-bit 1, for 36
// bytes in all. Byte 28 is the first size byte, and bytes 32..35 hold the 1.
Bytes BinaryHeader() {
    Bytes b;
    b.Text("serialization::archive").U16(18);
    b.U8(4).U8(4).U8(4).U8(8).U32(1);
    return b;
}

// FixedInfo with one polygon point, byte by byte.
std::string FixedInfoBytes(uint32_t version = 5, uint32_t colorCount = 4) {
    const TParticleSystemInfo info = ParticleTest::FixedInfo();
    Bytes b = BinaryHeader();
    b.Framing(version).Text("spark.png");
    // Emission through spread, then the bRelative byte, in the same order as the XML elements.
    b.F32(0.0f).F32(-1.0f).F32(10.0f).F32(10.0f).F32(1.5707964f).F32(0.0f).U8(0);
    for (int i = 0; i < 8; ++i) b.F32(0.0f);          // speed .. tangential
    b.F32(2.0f).F32(2.0f).F32(0.0f);                  // size
    b.F32(0.0f).F32(0.0f).F32(0.0f);                  // spin
    // Colour count, then the framing of the colour class before its first item.
    b.U32(colorCount).Framing(0);
    for (uint32_t i = 0; i < colorCount; ++i) {
        const ParticleColor& c = info.m_colors[i % 4];
        b.F32(c.r).F32(c.g).F32(c.b).F32(c.a);
    }
    b.U32(2).F32(0.5f).F32(0.5f).U32(2);               // periods, colours in use
    b.F32(0.0f).F32(0.0f).U8(0);                       // variations, blending
    b.Framing(0).F32(0.0f).F32(0.0f);                  // location
    // The vector's framing, count 1, item version 0, the point class framing, then 7 and -8; as a
    // 32-bit two's complement value, -8 is 0xFFFFFFF8.
    b.Framing(0).U32(1).U32(0).Framing(0).U32(7).U32(0xFFFFFFF8u);  // polygon
    // The way points reuse the already framed vector and point classes, so only count 0 and item
    // version 0 are written.
    b.U32(0).U32(0);                                   // way points
    b.U32(0).F32(0.0f);                                // play mode and time
    b.U32(3).F32(0.0f).F32(0.0f);                      // shape
    b.Text("").Text("").U8(0).F32(0.0f);               // sounds
    return b.Get();
}

TEST_F(ParticleFileTest, BinaryLayoutMatchesGoldenBytes) {
    TParticleSystemInfo info = ParticleTest::FixedInfo();
    info.mPolygonClipPoints = {{7, -8}};
    std::string written;
    ASSERT_TRUE(Particles::WriteParticleInfoBinary(info, written));
    // The writer must match the golden bytes exactly, and reading them back must give the same
    // description.
    EXPECT_EQ(written, FixedInfoBytes());

    TParticleSystemInfo read;
    ASSERT_TRUE(LoadParticleInfoBinary(read, Write(FixedInfoBytes(), "golden.bin")));
    ExpectSameInfo(read, info);
}

TEST_F(ParticleFileTest, BinaryRefusesDamagedHeadersAndCounts) {
    std::string hostLong = FixedInfoBytes();
    hostLong[27 + 1] = 8;  // size of long as a 64-bit writer has it
    std::string bigEndian = FixedInfoBytes();
    // Bytes 32..35 hold the 32-bit 1 as 01 00 00 00. Rewriting them as 00 00 00 01 gives the same
    // word in big-endian order.
    bigEndian[32] = 0;
    bigEndian[35] = 1;
    const std::pair<const char*, std::string> cases[] = {
        {"five colours", FixedInfoBytes(5, 5)},
        {"class version 6", FixedInfoBytes(6)},
        {"64-bit long", hostLong},
        {"big-endian word", bigEndian},
        {"bad signature", "x" + FixedInfoBytes().substr(1)},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        TParticleSystemInfo info;
        EXPECT_FALSE(LoadParticleInfoBinary(info, Write(bytes, "damaged.bin")));
    }
}

TEST_F(ParticleFileTest, BinaryRefusesBooleansOtherThanZeroOrOne) {
    std::string bytes = FixedInfoBytes();
    // bRelative follows the header, the framing, the texture name and six floats.
    const size_t relative = 36 + 5 + 4 + 9 + 6 * 4;
    ASSERT_EQ(bytes[relative], 0);
    bytes[relative] = 2;
    TParticleSystemInfo info;
    EXPECT_FALSE(LoadParticleInfoBinary(info, Write(bytes, "bool.bin")));
    bytes[relative] = 1;
    ASSERT_TRUE(LoadParticleInfoBinary(info, Write(bytes, "bool.bin")));
    EXPECT_TRUE(info.bRelative);
}

TEST_F(ParticleFileTest, BothFormsRoundTripEveryField) {
    const TParticleSystemInfo info = RichInfo();
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "xml");
        std::string bytes;
        ASSERT_TRUE(binary ? Particles::WriteParticleInfoBinary(info, bytes)
                           : Particles::WriteParticleInfoXml(info, bytes));
        const std::string path = Write(bytes, "round.trip");
        TParticleSystemInfo read;
        // Each reader accepts only its own form and refuses the other's file.
        EXPECT_EQ(LoadParticleInfoXml(read, path), !binary);
        TParticleSystemInfo viaBinary;
        EXPECT_EQ(LoadParticleInfoBinary(viaBinary, path), binary);
        ExpectSameInfo(binary ? viaBinary : read, info);

        // Load tries the XML form first and the binary form after it.
        ParticleSystem system;
        ASSERT_TRUE(system.Load(path));
        EXPECT_EQ(system.GetInfo().mWayPoints, info.mWayPoints);
    }
}

TEST_F(ParticleFileTest, EveryPrefixFailsCleanly) {
    std::string binary;
    ASSERT_TRUE(Particles::WriteParticleInfoBinary(RichInfo(), binary));
    const std::string xml = DescriptionText(TextOptions());
    for (const std::string* bytes : {&xml, static_cast<const std::string*>(&binary)}) {
        SCOPED_TRACE(bytes == &xml ? "xml" : "binary");
        // Only white space may be missing from a file that still loads.
        const size_t complete =
            bytes == &xml ? xml.find("</boost_serialization>") + 22 : binary.size();
        // Every length shorter than the whole file is tried. For binary, none of them may load.
        for (size_t size = 0; size < bytes->size(); ++size) {
            ParticleSystem system;
            EXPECT_EQ(system.Load(Write(bytes->substr(0, size), "prefix")), size >= complete)
                << size;
        }
    }
}

TEST_F(ParticleFileTest, MissingFileFailsBothReaders) {
    TParticleSystemInfo info;
    // The file is never written, so both readers and Load must fail on the missing path.
    EXPECT_FALSE(LoadParticleInfoXml(info, folder.File("none.xml")));
    EXPECT_FALSE(LoadParticleInfoBinary(info, folder.File("none.xml")));
    ParticleSystem system;
    EXPECT_FALSE(system.Load(folder.File("none.xml")));
}

}  // namespace
