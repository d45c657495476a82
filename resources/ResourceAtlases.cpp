// Atlas descriptions ("AtlasSet" or "MetaAtlas" of "Atlas" elements listing
// the "Image" rectangles packed into each atlas texture) and the atlas branch
// of image loading.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "foundation/Conversions.h"
#include "foundation/NoCaseCompare.h"
#include "foundation/Paths.h"
#include "foundation/XMLParser.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Image.h"
#include "graphics/ImageTexture.h"
#include "graphics/Renderer.h"
#include "graphics/RendererLock.h"
#include "resources/ResourceLock.h"
#include "resources/ResourceManager.h"

namespace Engine {

namespace {

// The largest image side the image code accepts; a larger atlas is an error
// of its description rather than a texture gigabytes large.
constexpr int64_t kMaxAtlasSide = 16384;

// The smallest power of two not below `value` (1 for 0, 1 or less).
int64_t PowerOfTwoAtLeast(int64_t value) {
    // Doubles from 1 until the value is reached: 600 gives 1024, 1024 stays 1024, and any value of
    // 1 or less gives 1.
    int64_t side = 1;
    while (side < value) side <<= 1;
    return side;
}

// A decimal integer and nothing else (an optional sign, then digits).
bool ReadDecimal(const std::string& text, int32_t& value) {
    // Empty text, a lone sign and any non-digit are rejected here, so strtoll never skips spaces
    // or stops early.
    size_t start = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (start >= text.size()) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // strtoll sets errno only on overflow; 3000000000 fits in long long and is caught by the int32
    // bounds instead.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool ReadDecimalAttribute(const XMLItem& element, const char* name, int32_t& value) {
    std::string text;
    return element.GetAttributeString(name, text) && ReadDecimal(text, value);
}

}  // namespace

void ResourceManager::SetImagePathPrefix(const std::string& folder) {
    // An empty folder keeps the prefix empty rather than making paths start with a slash; "img"
    // becomes "img/".
    mImagePathPrefix = folder.empty() ? folder : folder + "/";
}

void ResourceManager::SetAtlasPathPrefix(const std::string& folder) {
    mAtlasPathPrefix = folder.empty() ? folder : folder + "/";
}

bool ResourceManager::LoadAtlases(const std::string& name) {
    const std::string file = mAtlasPathPrefix + name;
    // A "." in a folder name is no extension.
    const size_t dot = file.rfind('.');
    // Both slash kinds are separators: in "a.b\atlas" the last dot comes before the last
    // separator, so the file gets ".xml".
    const size_t separator = file.find_last_of("/\\");
    const bool hasExtension =
        dot != std::string::npos && (separator == std::string::npos || dot > separator);
    const std::string base = hasExtension ? file.substr(0, dot) : file;
    const std::string extension = hasExtension ? file.substr(dot) : ".xml";

    // Records get their images and placements here: the device lock first,
    // as for every image load.
    RendererLock device;
    // Both locks stay held across all three variant files until the function returns.
    ScopedLock payloads(ResourceLock());
    XMLParser parser;
    bool anyRead = false;
    // Missing variants are skipped and any full parse makes the result true: "ui" reads ui.xml,
    // ui_auto_png.xml and ui_auto_pnghq.xml.
    for (const char* variant : {"", "_auto_png", "_auto_pnghq"}) {
        const std::string path = base + variant + extension;
        if (!parser.OpenFile(path, 0, false)) continue;
        if (ParseAtlasRoot(parser, path)) anyRead = true;
    }
    return anyRead;
}

bool ResourceManager::LoadAtlasTexture(ImageTexture& texture, const std::string& path, int width,
                                       int height, bool highQuality) {
    return texture.LoadFile(path, width, height, highQuality ? 1 : 0);
}

bool ResourceManager::ParseAtlasRoot(XMLParser& parser, const std::string& file) {
    XMLItem item(false);
    // The first item must be the root's start tag; an empty file or any other root fails it.
    if (!parser.NextItem(item) || item.mType != XMLItemType::Start) return false;
    if (item.NameIs("AtlasSet")) return ParseAtlasSet(parser, file, 0);
    if (item.NameIs("MetaAtlas")) return ParseMetaAtlas(parser, file);
    return false;
}

bool ResourceManager::ParseMetaAtlas(XMLParser& parser, const std::string& file) {
    XMLItem item(false);
    int set = 0;
    while (parser.NextItem(item)) {
        // An End here closes the MetaAtlas, as each nested set reads its own end tag; running out
        // of items first fails the file.
        if (item.mType == XMLItemType::End) return true;
        if (item.mType != XMLItemType::Start) continue;
        // Sets are numbered from 1 in order and their number goes into each of their atlas paths;
        // any other child element fails the file.
        if (!item.NameIs("AtlasSet") || !ParseAtlasSet(parser, file, ++set)) return false;
    }
    return false;
}

bool ResourceManager::ParseAtlasSet(XMLParser& parser, const std::string& file, int set) {
    XMLItem item(false);
    int atlas = 0;
    while (parser.NextItem(item)) {
        if (item.mType == XMLItemType::End) return true;
        if (item.mType != XMLItemType::Start) continue;
        if (!item.NameIs("Atlas") || !ParseAtlas(parser, item, file, ++atlas, set)) return false;
    }
    return false;
}

bool ResourceManager::ParseAtlas(XMLParser& parser, XMLItem& element, const std::string& file,
                                 int atlas, int set) {
    int width = 0;
    int height = 0;
    std::string text;
    // A missing width or height stays 0, which rounds to a side of 1.
    if (element.GetAttributeString("width", text)) StringToInt(text, width, 1024);
    if (element.GetAttributeString("height", text)) StringToInt(text, height, 1024);
    // In 64 bits: a side near the int range would overflow while rounding.
    const int64_t side[2] = {PowerOfTwoAtLeast(width), PowerOfTwoAtLeast(height)};
    // Sides are rounded up before the check, so a width of 10000 becomes 16384 and passes, while
    // 16385 becomes 32768 and fails.
    if (side[0] > kMaxAtlasSide || side[1] > kMaxAtlasSide) return false;

    auto description = std::make_shared<AtlasDesc>();
    description->mWidth = static_cast<int32_t>(side[0]);
    description->mHeight = static_cast<int32_t>(side[1]);
    // Set 3, atlas 2 appends "3_2" after the prefix and file name; a plain AtlasSet, set 0,
    // appends just "2".
    description->mPath = mImagePathPrefix + GetFileName(file, true) +
                         (set > 0 ? std::to_string(set) + "_" : std::string()) +
                         std::to_string(atlas);

    XMLItem item(false);
    while (parser.NextItem(item)) {
        if (item.mType == XMLItemType::End) return true;
        if (item.mType == XMLItemType::Text) return false;
        if (item.NameIs("Image")) {
            if (!ParseAtlasImage(parser, item, description)) return false;
        } else if (!parser.SkipToEndTag(item)) {
            return false;
        }
    }
    return false;
}

bool ResourceManager::ParseAtlasImage(XMLParser& parser, XMLItem& element,
                                      const std::shared_ptr<AtlasDesc>& atlas) {
    std::string path;
    AtlasInfo placement;
    // path, X and Y are required; W and H must be plain decimals when present.
    if (!element.GetAttributeString("path", path)) return false;
    if (!ReadDecimalAttribute(element, "X", placement.mX) ||
        !ReadDecimalAttribute(element, "Y", placement.mY))
        return false;
    std::string text;
    if (element.GetAttributeString("W", text) && !ReadDecimal(text, placement.mW)) return false;
    if (element.GetAttributeString("H", text) && !ReadDecimal(text, placement.mH)) return false;
    if (element.GetAttributeString("rot", text)) StringToBool(text, placement.mRotated, false);
    placement.mAtlas = atlas;

    std::vector<std::string> ids;
    XMLItem item(false);
    for (;;) {
        if (!parser.NextItem(item) || item.mType == XMLItemType::Text) return false;
        if (item.mType == XMLItemType::End) break;
        if (!item.NameIs("ID")) {
            if (!parser.SkipToEndTag(item)) return false;
            continue;
        }
        std::string id;
        const bool hasId = item.GetAttributeString("id", id);
        // An ID must close right after it opens; one without an id attribute is consumed but names
        // no record.
        if (!parser.NextItem(item) || item.mType != XMLItemType::End) return false;
        if (hasId) ids.push_back(id);
    }
    // No ID adds one empty id, which matches the first record with this path whatever its id.
    if (ids.empty()) ids.emplace_back();

    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    // Every record this element places shares one image object, which is null with no current
    // renderer.
    const std::shared_ptr<Image> image = renderer ? renderer->CreateImage() : nullptr;
    for (size_t i = 0; i < ids.size(); ++i) {
        ImageRes* record = FindImageByPathAndId(path, ids[i]);
        if (record == nullptr) record = DeclareImage(path);
        if (record == nullptr) continue;
        // A record already placed on a described atlas is taken off that atlas's count first; this
        // atlas counts each Image element once, whatever its number of ids.
        if (record->mAtlas && record->mAtlas->mAtlas) --record->mAtlas->mAtlas->mEntries;
        if (i == 0) ++atlas->mEntries;
        // Each record gets its own copy of the placement, so clearing one record's atlas link on
        // load leaves the others' intact.
        record->mAtlas = std::make_shared<AtlasInfo>(placement);
        record->mImage = image;
    }
    return true;
}

ResourceManager::ImageRes* ResourceManager::FindImageByPathAndId(const std::string& path,
                                                                 const std::string& id) {
    std::lock_guard<std::mutex> lock(mRecordLock);
    for (auto& entry : mImages) {
        ImageRes* record = entry.second.get();
        if ((id.empty() || record->mId == id) && PathsEqual(record->mPath, path)) return record;
    }
    return nullptr;
}

bool ResourceManager::LoadAtlasImage(ImageRes& record, int loadOptions) {
    // Precondition: the record has a placement, which is dereferenced directly.
    const std::shared_ptr<AtlasInfo> placement = record.mAtlas;
    bool loaded = false;
    // A cleared description means an earlier load of this record already handled its atlas, so
    // only the placement is applied and the image loads from its own file.
    if (const std::shared_ptr<AtlasDesc> atlas = placement->mAtlas) {
        // A texture still alive from another record of this atlas is shared along with its load
        // result, so the atlas file is read once while the texture lives.
        if (const std::shared_ptr<ImageTexture> shared = atlas->mTexture.lock()) {
            record.mImage->SetTexture(shared);
            loaded = atlas->mLoaded;
        } else {
            const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
            const std::shared_ptr<ImageTexture> texture =
                renderer ? renderer->CreateTexture() : nullptr;
            if (texture) {
                // The entry count is the texture's source stamp, and becomes its stamp after a
                // good load; a failed load leaves an empty atlas-size texture, so records sharing
                // it load their own files.
                texture->SetSourceStamp(static_cast<uint32_t>(atlas->mEntries));
                loaded = LoadAtlasTexture(*texture, atlas->mPath, atlas->mWidth, atlas->mHeight,
                                          record.mHq != 0);
                if (loaded)
                    texture->SetStamp(static_cast<uint32_t>(atlas->mEntries));
                else
                    texture->Create(atlas->mWidth, atlas->mHeight);
                record.mImage->SetTexture(texture);
                atlas->mTexture = texture;
                atlas->mLoaded = loaded;
            }
        }
        // The description lives only while unloaded images point to it.
        placement->mAtlas.reset();
    }
    record.mImage->SetAtlasPlacement(placement->mX, placement->mY, placement->mRotated,
                                     placement->mW, placement->mH);
    if (loaded) {
        record.mImage->SetSourceFiles(record.mPath, std::string());
        return true;
    }
    // Otherwise the image's own file is loaded with the caller's options.
    return LoadImageFile(record.mImage, record.mPath, loadOptions);
}

}  // namespace Engine
