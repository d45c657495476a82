#pragma once
// Binary archives of particle descriptions in the layout a 32-bit
// little-endian writer produces, on any host: lengths and counts are 32-bit,
// long is 32-bit, every value is little-endian, and the header's size bytes
// say int 4, long 4, float 4, double 8, followed by the endianness word 1.
// The library's own binary archive keeps the class framing, the class
// versions and the encodings of older library versions; only the primitives
// and the header check are ours.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <streambuf>
#include <string>
#include <type_traits>

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/binary_iarchive_impl.hpp>
#include <boost/archive/binary_oarchive_impl.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>

namespace Particles {

// The stored size of an arithmetic type in the fixed layout.
template <class T>
constexpr size_t StoredSize() {
    if constexpr (std::is_same_v<T, long> || std::is_same_v<T, unsigned long>)
        return 4;
    else
        return sizeof(T);
}

// The integer inside each of the library's strong integer types.
inline int_least16_t& StoredInteger(boost::archive::class_id_type& v) { return v; }
inline uint_least32_t& StoredInteger(boost::archive::object_id_type& v) { return v; }
inline uint_least32_t& StoredInteger(boost::archive::version_type& v) { return v; }
inline bool& StoredInteger(boost::archive::tracking_type& v) { return v; }
inline unsigned int& StoredInteger(boost::serialization::item_version_type& v) { return v; }
inline std::size_t& StoredInteger(boost::serialization::collection_size_type& v) { return v; }
inline uint_least16_t& StoredInteger(boost::serialization::library_version_type& v) { return v; }

template <class T>
auto StoredValue(const T& v) {
    return StoredInteger(const_cast<T&>(v));
}

class ParticleBinaryIArchive
    : public boost::archive::binary_iarchive_impl<ParticleBinaryIArchive, char,
                                                  std::char_traits<char>> {
public:
    // Reads and checks the header; throws boost::archive::archive_exception
    // when it is missing, damaged or of another layout.
    explicit ParticleBinaryIArchive(std::streambuf& buffer);

    template <class T>
    void load(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            value = LoadBool();
        } else if constexpr (std::is_floating_point_v<T>) {
            static_assert(sizeof(T) == 4 || sizeof(T) == 8, "4- or 8-byte floats only");
            if constexpr (sizeof(T) == 4) {
                const uint32_t bits = static_cast<uint32_t>(LoadBits(4));
                std::memcpy(&value, &bits, 4);
            } else {
                const uint64_t bits = LoadBits(8);
                std::memcpy(&value, &bits, 8);
            }
        } else if constexpr (std::is_arithmetic_v<T>) {
            constexpr size_t size = StoredSize<T>();
            uint64_t bits = LoadBits(size);
            // Sign-extend what a narrower stored type held.
            if (std::is_signed_v<T> && size < 8 && (bits >> (size * 8 - 1)) != 0)
                bits |= ~uint64_t(0) << (size * 8);
            value = static_cast<T>(bits);
        } else {
            load(StoredInteger(value));
        }
    }
    void load(std::string& text);

private:
    using Base =
        boost::archive::binary_iarchive_impl<ParticleBinaryIArchive, char, std::char_traits<char>>;
    friend class boost::archive::detail::interface_iarchive<ParticleBinaryIArchive>;
    friend class boost::archive::basic_binary_iarchive<ParticleBinaryIArchive>;
    friend class boost::archive::load_access;

    // Anything but 0 or 1 is a damaged archive.
    bool LoadBool();
    // `size` little-endian bytes; throws at the end of the data.
    uint64_t LoadBits(size_t size);
    void ReadHeader();
};

class ParticleBinaryOArchive
    : public boost::archive::binary_oarchive_impl<ParticleBinaryOArchive, char,
                                                  std::char_traits<char>> {
public:
    // Writes the header.
    explicit ParticleBinaryOArchive(std::streambuf& buffer);

    template <class T>
    void save(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            SaveBits(value ? 1 : 0, 1);
        } else if constexpr (std::is_floating_point_v<T>) {
            static_assert(sizeof(T) == 4 || sizeof(T) == 8, "4- or 8-byte floats only");
            if constexpr (sizeof(T) == 4) {
                uint32_t bits = 0;
                std::memcpy(&bits, &value, 4);
                SaveBits(bits, 4);
            } else {
                uint64_t bits = 0;
                std::memcpy(&bits, &value, 8);
                SaveBits(bits, 8);
            }
        } else if constexpr (std::is_arithmetic_v<T>) {
            SaveBits(static_cast<uint64_t>(value), StoredSize<T>());
        } else {
            save(StoredValue(value));
        }
    }
    void save(const std::string& text);

private:
    using Base =
        boost::archive::binary_oarchive_impl<ParticleBinaryOArchive, char, std::char_traits<char>>;
    friend class boost::archive::detail::interface_oarchive<ParticleBinaryOArchive>;
    friend class boost::archive::basic_binary_oarchive<ParticleBinaryOArchive>;
    friend class boost::archive::save_access;

    // The low `size` bytes of `bits`, little-endian.
    void SaveBits(uint64_t bits, size_t size);
};

}  // namespace Particles
