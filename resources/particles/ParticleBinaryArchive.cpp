/*
 * Instantiates the library's binary archive templates for the two particle archives and implements
 * their fixed-layout primitives. The reader's constructor checks the whole header before any data:
 * signature, library version, the four size bytes and the endianness word. The writer's
 * constructor writes the same fields through the library's init and SaveBits. Multi-byte values go
 * only through LoadBits and SaveBits, which assemble and split little-endian bytes whatever the
 * host's byte order.
 */
#include "resources/particles/ParticleBinaryArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iarchive.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>
#include <boost/archive/impl/basic_binary_oarchive.ipp>
#include <boost/archive/impl/basic_binary_oprimitive.ipp>

namespace boost::archive {

// The .ipp template bodies are compiled here for these archive types; without these explicit
// instantiations the archives' base members would have no definitions to link against.
template class detail::archive_serializer_map<Particles::ParticleBinaryIArchive>;
template class basic_binary_iarchive<Particles::ParticleBinaryIArchive>;
template class basic_binary_iprimitive<Particles::ParticleBinaryIArchive, char,
                                       std::char_traits<char>>;
template class detail::archive_serializer_map<Particles::ParticleBinaryOArchive>;
template class basic_binary_oarchive<Particles::ParticleBinaryOArchive>;
template class basic_binary_oprimitive<Particles::ParticleBinaryOArchive, char,
                                       std::char_traits<char>>;

}  // namespace boost::archive

namespace Particles {

namespace {

// The header's size bytes of int, long, float and double, then the
// endianness word.
constexpr unsigned char kLayoutSizes[4] = {4, 4, 4, 8};
constexpr uint32_t kEndianWord = 1;

// Long texts are read in pieces, so a damaged length fails at the end of
// the data instead of allocating it first.
constexpr size_t kTextPiece = 4096;

// Being noreturn lets the header checks throw from a bare if, with no else path.
[[noreturn]] void ThrowDamaged(boost::archive::archive_exception::exception_code code) {
    throw boost::archive::archive_exception(code);
}

}  // namespace

// no_header stops the base from reading its own header; ReadHeader reads it in the fixed layout
// instead.
ParticleBinaryIArchive::ParticleBinaryIArchive(std::streambuf& buffer)
    : Base(buffer, boost::archive::no_header | boost::archive::no_codecvt) {
    ReadHeader();
}

void ParticleBinaryIArchive::ReadHeader() {
    std::string signature;
    // The signature goes through the length-prefixed string load below, so its length is read as 4
    // bytes.
    load(signature);
    if (signature != boost::archive::BOOST_ARCHIVE_SIGNATURE())
        ThrowDamaged(boost::archive::archive_exception::invalid_signature);
    // The library version as the library's own reader takes it from
    // little-endian files (its reader would assert on a file that ends here).
    const int version = this->m_sb.sbumpc();
    if (version == std::char_traits<char>::eof())
        ThrowDamaged(boost::archive::archive_exception::input_stream_error);
    // After the version byte, versions 6 and 8 or higher skip one more byte, and version 7 skips
    // the next byte only when it is zero.
    if (version == 6 || version >= 8) {
        this->m_sb.sbumpc();
    } else if (version == 7 && this->m_sb.sgetc() == 0) {
        this->m_sb.sbumpc();
    }
    // A file written by a newer library version than the one linked is rejected before any of its
    // data is read.
    if (boost::archive::BOOST_ARCHIVE_VERSION() <
        boost::serialization::library_version_type(static_cast<unsigned int>(version)))
        ThrowDamaged(boost::archive::archive_exception::unsupported_version);
    set_library_version(
        boost::serialization::library_version_type(static_cast<unsigned int>(version)));
    for (unsigned char expected : kLayoutSizes) {
        if (LoadBits(1) != expected)
            ThrowDamaged(boost::archive::archive_exception::incompatible_native_format);
    }
    if (LoadBits(4) != kEndianWord)
        ThrowDamaged(boost::archive::archive_exception::incompatible_native_format);
}

uint64_t ParticleBinaryIArchive::LoadBits(size_t size) {
    unsigned char bytes[8] = {};
    this->load_binary(bytes, size);
    uint64_t bits = 0;
    // Builds from the last byte down: bytes {0x34, 0x12} with size 2 give 0x1234.
    for (size_t i = size; i-- > 0;) bits = (bits << 8) | bytes[i];
    return bits;
}

bool ParticleBinaryIArchive::LoadBool() {
    const uint64_t bits = LoadBits(1);
    // A stored byte of 2 or more throws instead of being taken as true.
    if (bits > 1) ThrowDamaged(boost::archive::archive_exception::input_stream_error);
    return bits == 1;
}

void ParticleBinaryIArchive::load(std::string& text) {
    // Example: a length of 10000 reads pieces of 4096, 4096 and 1808 bytes. If the stream ends
    // early, load_binary throws after reading only what exists, before anything near the claimed
    // length is allocated.
    size_t left = static_cast<size_t>(LoadBits(4));
    std::string read;
    char piece[kTextPiece];
    while (left > 0) {
        const size_t size = left < kTextPiece ? left : kTextPiece;
        this->load_binary(piece, size);
        read.append(piece, size);
        left -= size;
    }
    // The target changes only after the whole text has been read, so a throw leaves it as it was.
    text.swap(read);
}

ParticleBinaryOArchive::ParticleBinaryOArchive(std::streambuf& buffer)
    : Base(buffer, boost::archive::no_header | boost::archive::no_codecvt) {
    // The base's init writes the signature and library version; the size bytes and endianness word
    // that follow are what ReadHeader expects.
    this->basic_binary_oarchive<ParticleBinaryOArchive>::init();
    for (unsigned char size : kLayoutSizes) SaveBits(size, 1);
    SaveBits(kEndianWord, 4);
}

void ParticleBinaryOArchive::SaveBits(uint64_t bits, size_t size) {
    unsigned char bytes[8];
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    this->save_binary(bytes, size);
}

void ParticleBinaryOArchive::save(const std::string& text) {
    // The length is written as the low 4 bytes of the size, matching the 4-byte length that load
    // reads.
    SaveBits(text.size(), 4);
    this->save_binary(text.data(), text.size());
}

}  // namespace Particles
