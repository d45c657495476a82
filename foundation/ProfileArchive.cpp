#include "foundation/ProfileArchive.h"

#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/PlayerProfile.h"
#include "foundation/ProfileTextCodec.h"

namespace Engine {

namespace {

// One stored value: "first" the key, "second" the value.
struct StoredValue {
    std::wstring mKey;
    std::wstring mValue;

    template <class Archive>
    void serialize(Archive& archive, unsigned int) {
        archive& boost::serialization::make_nvp("first", mKey);
        archive& boost::serialization::make_nvp("second", mValue);
    }
};

// The values, laid out as the library lays out a map of strings ("count",
// "item_version", then one "item" per entry in key order). The keys pass
// through the profile key conversion instead of the library's narrow-string
// conversion, which drops everything after a zero byte and throws on bytes
// that are not UTF-8.
class StoredValues {
public:
    explicit StoredValues(std::map<std::string, std::wstring>& values) : mValues(values) {}

    template <class Archive>
    void save(Archive& archive, unsigned int) const {
        const boost::serialization::collection_size_type count(mValues.size());
        const boost::serialization::item_version_type itemVersion(0);
        archive << boost::serialization::make_nvp("count", count);
        archive << boost::serialization::make_nvp("item_version", itemVersion);
        for (const auto& entry : mValues) {
            const StoredValue item{KeyToStoredText(entry.first), entry.second};
            archive << boost::serialization::make_nvp("item", item);
        }
    }

    template <class Archive>
    void load(Archive& archive, unsigned int) {
        mValues.clear();
        boost::serialization::collection_size_type count;
        boost::serialization::item_version_type itemVersion(0);
        archive >> boost::serialization::make_nvp("count", count);
        if (boost::serialization::library_version_type(3) < archive.get_library_version())
            archive >> boost::serialization::make_nvp("item_version", itemVersion);
        // Items are read one by one, so a huge count fails at the end of the text.
        for (size_t i = 0; i < count; ++i) {
            StoredValue item;
            archive >> boost::serialization::make_nvp("item", item);
            // As in a map, the first of two equal keys stays.
            mValues.emplace(StoredTextToKey(item.mKey), std::move(item.mValue));
        }
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    std::map<std::string, std::wstring>& mValues;
};

}  // namespace

template <class Archive>
void PlayerProfile::serialize(Archive& archive, unsigned int) {
    StoredValues values(mVariables);
    archive& boost::serialization::make_nvp("Name", mName);
    archive& boost::serialization::make_nvp("Vars", values);
}

namespace {

using InputArchive = boost::archive::xml_wiarchive;
using OutputArchive = boost::archive::xml_woarchive;

// A wide input archive over decoded text. The archive's destructor reads on to
// the closing tag and throws (ending the process) when the text stops first, as
// in a file cut short after its name; the stream is failed beforehand so that
// the destructor reads nothing.
class ArchiveReader {
public:
    explicit ArchiveReader(const std::string& bytes) : mStream(DecodeProfileText(bytes)) {
        try {
            mArchive = std::make_unique<InputArchive>(mStream, boost::archive::no_codecvt);
        } catch (const std::exception&) {
            mArchive.reset();
        }
    }
    ~ArchiveReader() {
        mStream.setstate(std::ios::failbit);
        mArchive.reset();
    }
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // Null when the header cannot be read.
    InputArchive* Archive() { return mArchive.get(); }

private:
    std::wistringstream mStream;
    std::unique_ptr<InputArchive> mArchive;
};

}  // namespace

ProfileArchive::NameResult ProfileArchive::ReadName(const std::string& bytes, std::wstring& name) {
    ArchiveReader reader(bytes);
    InputArchive* archive = reader.Archive();
    if (!archive) return NameResult::BadHeader;
    try {
        std::wstring read;
        *archive >> boost::serialization::make_nvp("name", read);
        name.swap(read);
        return NameResult::Read;
    } catch (const std::exception&) {
        return NameResult::BadName;
    }
}

bool ProfileArchive::ReadProfile(const std::string& bytes, PlayerProfile& profile) {
    ArchiveReader reader(bytes);
    InputArchive* archive = reader.Archive();
    if (!archive) return false;
    try {
        std::wstring name;
        *archive >> boost::serialization::make_nvp("name", name);
        *archive >> boost::serialization::make_nvp("profile", profile);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ProfileArchive::Write(const PlayerProfile& profile, std::string& bytes) {
    std::wostringstream stream;
    try {
        // The archive writes its closing tag when it is destroyed.
        OutputArchive archive(stream, boost::archive::no_codecvt);
        const std::wstring& name = profile.GetName();
        archive << boost::serialization::make_nvp("name", name);
        archive << boost::serialization::make_nvp("profile", profile);
    } catch (const std::exception&) {
        return false;
    }
    if (!stream) return false;
    bytes = EncodeProfileText(stream.str());
    return true;
}

}  // namespace Engine
