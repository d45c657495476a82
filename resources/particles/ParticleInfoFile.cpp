/*
 * Loads and saves particle system descriptions under the root name thePSinfo, either as XML or in
 * the fixed binary layout. Loading XML reads the whole file from the pak stream into memory,
 * renames old elements, checks the root and the tag balance, and only then parses from memory.
 * Loading binary streams the file straight into the binary archive. Exceptions from opening,
 * reading and the archives are caught and returned as false.
 */
#include "resources/particles/ParticleInfoFile.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include <istream>
#include <iterator>
#include <memory>
#include <sstream>

#include "foundation/Strings.h"
#include "foundation/ipakstream.h"
#include "resources/particles/ParticleBinaryArchive.h"
#include "resources/particles/ParticleXmlNames.h"
#include "resources/particles/TParticleSystemInfoSerialize.h"

namespace Particles {

namespace {

constexpr const char* kRootName = "thePSinfo";

// The pak stream opens by wide path, so the path is widened first.
bool OpenFile(const std::string& path, Engine::ipakstream& file) {
    return file.Open(Engine::WidenString(path));
}

// Only white space and the archive's closing tag may follow the description.
bool OnlyClosingTagLeft(std::istream& in) {
    // Example: "  </boost_serialization>\n" passes; any further element or text after the
    // description makes the load fail.
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string compact;
    for (char c : rest)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
    return compact == "</boost_serialization>";
}

// The XML archive reads its closing tags in its destructor and throws there
// (ending the process) when the text stops first; the stream is failed
// before the archive goes, so that its destructor reads nothing.
bool ReadXmlText(const std::string& text, TParticleSystemInfo& info) {
    std::istringstream stream(text);
    std::unique_ptr<boost::archive::xml_iarchive> archive;
    bool read = false;
    try {
        archive = std::make_unique<boost::archive::xml_iarchive>(
            stream, boost::archive::no_xml_tag_checking);
        *archive >> boost::serialization::make_nvp(kRootName, info);
        // A description followed by extra content counts as unreadable, even though the archive
        // itself read it.
        read = OnlyClosingTagLeft(stream);
    } catch (...) {
        read = false;
    }
    stream.setstate(std::ios::failbit);
    archive.reset();
    return read;
}

}  // namespace

bool LoadParticleInfoXml(TParticleSystemInfo& info, const std::string& path) {
    std::string text;
    try {
        Engine::ipakstream file;
        if (!OpenFile(path, file)) return false;
        std::istream in(&file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Old element names are renamed before the checks, so older files pass them.
        RenameOldElements(text);
    } catch (...) {
        return false;
    }
    // Rejects text with no description root or unbalanced tags before any archive is built.
    if (!HasDescriptionRoot(text) || !TagsBalanced(text)) return false;
    return ReadXmlText(text, info);
}

bool LoadParticleInfoBinary(TParticleSystemInfo& info, const std::string& path) {
    try {
        Engine::ipakstream file;
        if (!OpenFile(path, file)) return false;
        ParticleBinaryIArchive archive(file);
        // Success means the archive read the description without throwing; unlike the XML path,
        // bytes after the description are not checked.
        archive >> boost::serialization::make_nvp(kRootName, info);
        return true;
    } catch (...) {
        return false;
    }
}

bool WriteParticleInfoXml(const TParticleSystemInfo& info, std::string& bytes) {
    std::ostringstream stream;
    try {
        // The archive writes its closing tag when it is destroyed.
        boost::archive::xml_oarchive archive(stream);
        archive << boost::serialization::make_nvp(kRootName, info);
    } catch (...) {
        return false;
    }
    // Checked after the archive's scope ends, because the closing tag is written in its destructor
    // and a failed write shows only in the stream state.
    if (!stream) return false;
    bytes = stream.str();
    return true;
}

bool WriteParticleInfoBinary(const TParticleSystemInfo& info, std::string& bytes) {
    std::stringbuf buffer;
    try {
        ParticleBinaryOArchive archive(buffer);
        archive << boost::serialization::make_nvp(kRootName, info);
    } catch (...) {
        return false;
    }
    // Read after the archive is destroyed, so the buffer holds everything the archive wrote.
    bytes = buffer.str();
    return true;
}

}  // namespace Particles
