// The manifest reader: "ResourceManifest" with "Resources" sections of
// "Image", "Sound", "Font", "Music", "Particle" and "SetDefaults" elements.
#include <memory>

#include "foundation/Conversions.h"
#include "foundation/Paths.h"
#include "foundation/XMLParser.h"
#include "resources/ParticleLink.h"
#include "resources/ResourceManager.h"

namespace Engine {

namespace {

// Copies every attribute into the image record's attribute map, turning a null value into the
// empty string so the record never holds a null text.
ImageRes::Attributes AttributesOf(const XMLItem& element) {
    ImageRes::Attributes attributes;
    for (const auto& attribute : element.mAttributes)
        attributes[attribute.first] = attribute.second != nullptr ? attribute.second : "";
    return attributes;
}

// An absent attribute leaves the field at its default; the field's current value is also the
// fallback handed to StringToFloat.
void ReadFloat(const XMLItem& element, const char* name, float& field) {
    std::string value;
    if (element.GetAttributeString(name, value)) StringToFloat(value, field, field);
}

// Unlike ReadFloat, this passes false rather than the field as the third argument to StringToBool.
void ReadBool(const XMLItem& element, const char* name, bool& field) {
    std::string value;
    if (element.GetAttributeString(name, value)) StringToBool(value, field, false);
}

}  // namespace

// Publishes the parser in the thread state so that ParseGroup and InsertRecord can reach it, then
// skips items up to the first start tag, which must be ResourceManifest. The result is the thread
// state's failure flag, so an error reported by FormatError anywhere during the read makes it
// false, even when parsing carries on.
bool ResourceManager::ParseManifest(const std::string& path) {
    ThreadState& state = State();
    std::unique_ptr<XMLParser> parser = std::make_unique<XMLParser>();
    state.parser = parser.get();
    if (!parser->OpenFile(path, 0, false)) FormatError("Resource file not found: " + path);

    XMLItem item(false);
    bool found = false;
    // Items before the first start tag, such as the declaration or text, are passed over.
    while (!parser->HasFailed()) {
        if (!parser->NextItem(item)) {
            if (parser->HasFailed()) FormatError(std::string());
            break;
        }
        if (item.mType == XMLItemType::Start) {
            found = item.NameIs("ResourceManifest");
            break;
        }
    }
    if (!found) FormatError("Expecting ResourceManifest tag");
    ReadSections(*parser);
    if (parser->HasFailed()) FormatError(std::string());

    // Cleared while the parser still exists, so later declarations on this thread see no parser
    // and InsertRecord treats them as run-time declarations.
    state.parser = nullptr;
    return !state.failed;
}

// Each Resources element sets its id as both section and group and resets the read position, then
// ParseGroup consumes it through its end tag. The default path and id prefix are not reset here,
// so a SetDefaults in one section still applies to the sections after it.
bool ResourceManager::ReadSections(XMLParser& parser) {
    ThreadState& state = State();
    XMLItem item(false);
    while (parser.NextItem(item)) {
        if (item.mType == XMLItemType::Start) {
            if (!item.NameIs("Resources")) return FormatError("Invalid Section '" +
                                                              std::string(item.mName) + "'");
            std::string id;
            if (!item.GetAttributeString("id", id) || id.empty())
                return FormatError("No id specified in section Resources.");
            state.sectionId = id;
            state.groupName = id;
            state.hasGroup = true;
            state.readPosition = 0;
            {
                std::lock_guard<std::mutex> lock(mRecordLock);
                // Creates the group's list even for a section that declares nothing; a repeated
                // section id reuses the same list, so its records are appended.
                mGroupLists[id];
            }
            if (!ParseGroup()) return false;
        } else if (item.mType == XMLItemType::Text) {
            // Text between sections is rejected; only start and end items are passed over.
            return FormatError("Element Not Expected ''");
        }
    }
    return true;
}

// Reads a section's children up to the section's end tag. The item right after each resource
// element must be that element's end tag, so a resource element with content is an error. Running
// out of input returns false without a message of its own.
bool ResourceManager::ParseGroup() {
    XMLParser* parser = State().parser;
    if (parser == nullptr) return false;
    XMLItem item(false);
    if (!parser->NextItem(item)) return false;
    for (;;) {
        if (item.mType == XMLItemType::Start) {
            bool handled = true;
            if (item.NameIs("Image"))
                handled = ParseImageResource(item);
            else if (item.NameIs("Sound"))
                handled = ParseSoundResource(item);
            else if (item.NameIs("Font"))
                handled = ParseFontResource(item);
            else if (item.NameIs("SetDefaults"))
                handled = ParseSetDefaults(item);
            else if (item.NameIs("Music"))
                handled = ParseMusicResource(item);
            else if (item.NameIs("Particle"))
                handled = ParseParticleResource(item);
            else
                return FormatError("Invalid Section '" + std::string(item.mName) + "'");
            if (!handled) return false;
            if (!parser->NextItem(item)) return false;
            if (item.mType != XMLItemType::End) return FormatError("Unexpected element found.");
        } else if (item.mType == XMLItemType::End) {
            return true;
        } else if (item.mType == XMLItemType::Text) {
            return FormatError("Element Not Expected ''");
        }
        if (!parser->NextItem(item)) return false;
    }
}

// Worked example: after SetDefaults path "images" idprefix "IMG_", an Image with path "ship.png"
// and id "SHIP" gets mPath "images/ship.png", mId "IMG_SHIP" and the current section as its group.
// Without an id attribute, the id comes from GetFileName applied to the combined path.
bool ResourceManager::ParseBaseResource(XMLItem& element, BaseRes* record) {
    const ThreadState& state = State();
    std::string path;
    if (!element.GetAttributeString("path", path)) return FormatError("No path specified.");
    record->mPath = state.defaultPath + path;
    std::string id;
    if (!element.GetAttributeString("id", id)) id = GetFileName(record->mPath, true);
    record->mId = state.idPrefix + id;
    record->mGroup = state.sectionId;
    return true;
}

// Ids are unique only within one kind's map, so a sound and an image may share an id. Only records
// that come from a manifest with a current group join a group list; run-time declarations stay out
// of every list.
template <class Record>
bool ResourceManager::InsertRecord(std::unique_ptr<Record> record, ResMap<Record>& map,
                                   Record*& added) {
    ThreadState& state = State();
    const bool fromManifest = state.parser != nullptr && !state.runTimeDeclaration;
    {
        std::lock_guard<std::mutex> lock(mRecordLock);
        added = record.get();
        if (!map.emplace(record->mId, std::move(record)).second) {
            added = nullptr;
        } else if (fromManifest && state.hasGroup) {
            // Fonts go first, so a group loads them before its images; in
            // the reverse of their declaration order.
            GroupList& list = mGroupLists[state.groupName];
            // Example: the declarations F1, I1, F2, I2 give the list F2, F1, I1, I2.
            if (added->mKind == ResourceKind::Font)
                list.insert(list.begin(), added);
            else
                list.push_back(added);
        }
    }
    // FormatError is reached only when the id was already taken in this map.
    return added != nullptr || FormatError("Resource already defined.");
}

bool ResourceManager::ParseImageResource(XMLItem& element) {
    auto record = std::make_unique<ImageRes>();
    if (!ParseBaseResource(element, record.get())) return false;
    std::string animationError;
    // The attributes are parsed before insertion, but their error is reported after it, so an
    // image whose animation attributes fail stays declared.
    const bool attributesRead = record->ParseAttributes(AttributesOf(element), animationError);
    ImageRes* added = nullptr;
    if (!InsertRecord(std::move(record), mImages, added)) return false;
    return attributesRead || FormatError(animationError);
}

bool ResourceManager::ParseSoundResource(XMLItem& element) {
    auto record = std::make_unique<SoundRes>();
    if (!ParseBaseResource(element, record.get())) return false;
    SoundRes* added = nullptr;
    return InsertRecord(std::move(record), mSounds, added);
}

bool ResourceManager::ParseMusicResource(XMLItem& element) {
    auto record = std::make_unique<BaseRes>(ResourceKind::Music);
    if (!ParseBaseResource(element, record.get())) return false;
    BaseRes* added = nullptr;
    return InsertRecord(std::move(record), mMusic, added);
}

bool ResourceManager::ParseFontResource(XMLItem& element) {
    auto record = std::make_unique<FontRes>();
    if (!ParseBaseResource(element, record.get())) return false;
    ReadFloat(element, "corScaleX", record->mCorScaleX);
    ReadFloat(element, "corScaleY", record->mCorScaleY);
    ReadBool(element, "upper", record->mUpper);
    ReadBool(element, "filtering", record->mFiltering);
    ReadBool(element, "correctCharWidths", record->mCorrectCharWidths);
    FontRes* added = nullptr;
    return InsertRecord(std::move(record), mFonts, added);
}

bool ResourceManager::ParseParticleResource(XMLItem& element) {
    auto record = std::make_unique<ParticleRes>();
    if (!ParseBaseResource(element, record.get())) return false;
    ParticleRes* added = nullptr;
    if (!InsertRecord(std::move(record), mParticles, added)) return false;
    // The description is loaded only after the record is inserted, so a duplicate id never
    // triggers a load.
    std::shared_ptr<Particles::ParticleSystem> prototype =
        LoadParticleDescription(*this, added->mId, added->mPath);
    // The section goes on after a description that cannot be read.
    if (!prototype) {
        FormatError("Particle file not found");
        return true;
    }
    // The prototype is stored under the record lock because the record is already visible in the
    // map to other threads.
    std::lock_guard<std::mutex> lock(mRecordLock);
    added->mPrototype = std::move(prototype);
    return true;
}

// Example: a path of "gfx/" or "gfx" both become "gfx/", while an empty path stays empty so that
// paths are used as written. For idprefix only the trailing slash is removed; no separator is
// added.
bool ResourceManager::ParseSetDefaults(XMLItem& element) {
    ThreadState& state = State();
    std::string value;
    if (element.GetAttributeString("path", value)) {
        state.defaultPath = RemoveTrailingSlash(value);
        if (!state.defaultPath.empty()) state.defaultPath += "/";
    }
    if (element.GetAttributeString("idprefix", value)) state.idPrefix = RemoveTrailingSlash(value);
    return true;
}

// Runs one resource parser outside any section: the section, default path and prefix are emptied,
// so the record gets an empty group and its path and id as written. The runTimeDeclaration flag
// keeps it out of group lists even while a manifest is being read on this thread. The saved values
// are put back afterwards.
bool ResourceManager::DeclareRunTime(XMLItem& element, bool (ResourceManager::*parse)(XMLItem&)) {
    ThreadState& state = State();
    const std::string sectionId = state.sectionId;
    const std::string defaultPath = state.defaultPath;
    const std::string idPrefix = state.idPrefix;
    state.sectionId.clear();
    state.defaultPath.clear();
    state.idPrefix.clear();
    state.runTimeDeclaration = true;
    const bool declared = (this->*parse)(element);
    state.runTimeDeclaration = false;
    state.sectionId = sectionId;
    state.defaultPath = defaultPath;
    state.idPrefix = idPrefix;
    return declared;
}

}  // namespace Engine
