// Loading records by id: images (with run-time declarations of undeclared
// names), fonts, sounds, particle systems and the throwing getters.
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "app/SoundManager.h"
#include "foundation/NoCaseCompare.h"
#include "foundation/Paths.h"
#include "foundation/Strings.h"
#include "foundation/XMLItem.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/RendererLock.h"
#include "graphics/SimpleFont.h"
#include "resources/ParticleLink.h"
#include "resources/ResourceLoader.h"
#include "resources/ResourceLock.h"
#include "resources/ResourceManager.h"

namespace Engine {

namespace {

// GetDefaultFont looks up this id first. When it is not declared, the first font record in id
// order is used instead.
constexpr char kDefaultFontId[] = "FONT_DEFAULT";
// How long the loader leaves the device lock free after an image load.
constexpr std::chrono::microseconds kFrameTurn(200);
// Load option bit 0: the alpha file is the colour file itself.
constexpr int kAlphaFromColorFile = 1;

// "_" before the extension of the file name, or at the end without one.
std::string AlphaFileName(const std::string& path) {
    // Worked cases: "gfx/ship.png" gives "gfx/ship_.png". "gfx.v2/ship" has its only dot before
    // the last separator, so it counts as having no extension and gives "gfx.v2/ship_".
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return path + "_";
    return path.substr(0, dot) + "_" + path.substr(dot);
}

}  // namespace

// Only the lookup is under the record lock. The returned pointer is used after the lock is left
// and stays valid while the map keeps its unique_ptr; releasing a payload does not remove the
// record.
template <class Record>
Record* ResourceManager::Find(ResMap<Record>& map, const std::string& id) {
    std::lock_guard<std::mutex> lock(mRecordLock);
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second.get();
}

bool ResourceManager::HasImage(const std::string& id) {
    return Find(mImages, id) != nullptr;
}

// An exact id wins. Otherwise the id, with its extension removed, is compared against record
// paths, so "ship.png" finds a record whose path is "ship". The resource lock is taken before the
// record lock, following the header's lock order.
ResourceManager::ImageRes* ResourceManager::FindImageRes(const std::string& id) {
    if (id.empty()) return nullptr;
    if (ImageRes* exact = Find(mImages, id)) return exact;
    const std::string name = RemoveExtension(id);
    // Whether a record has an image is payload: read under the resource lock.
    ScopedLock payloads(ResourceLock());
    std::lock_guard<std::mutex> lock(mRecordLock);
    ImageRes* candidate = nullptr;
    // Among records with the same path, the first one that already has an image is returned.
    // Failing that, the first match in id order is returned.
    for (auto& entry : mImages) {
        ImageRes* record = entry.second.get();
        if (!PathsEqual(record->mPath, name)) continue;
        if (record->mImage) return record;
        if (candidate == nullptr) candidate = record;
    }
    return candidate;
}

std::shared_ptr<Image> ResourceManager::CopyImage(ImageRes& record) {
    ScopedLock payloads(ResourceLock());
    return record.mImage;
}

// An undeclared id is declared at run time and loaded. The result is a shared copy taken under the
// resource lock, so the caller shares ownership with the record.
std::shared_ptr<Image> ResourceManager::GetImage(const std::string& id, int loadOptions) {
    if (id.empty()) return nullptr;
    ImageRes* record = FindImageRes(id);
    if (record != nullptr) {
        bool current = false;
        {
            ScopedLock payloads(ResourceLock());
            // An image whose texture is not current is loaded again, the same as a record with no
            // image.
            current = record->mImage && record->mImage->IsTextureCurrent();
        }
        if (!current) EnsureImageLoaded(*record, loadOptions);
    } else {
        record = GetImageFallback(id, loadOptions);
    }
    return record != nullptr ? CopyImage(*record) : nullptr;
}

Image* ResourceManager::GetImagePtr(const std::string& id) {
    if (id.empty()) return nullptr;
    // The record keeps the image alive until its group is released.
    return GetImage(id, 0).get();
}

// A declared id keeps its record's image, and it is loaded only when the record has none. An id
// found by path, or one declared here, hands its image to the caller alone.
std::shared_ptr<Image> ResourceManager::GetImageDirect(const std::string& id) {
    if (ImageRes* declared = Find(mImages, id)) {
        if (std::shared_ptr<Image> image = CopyImage(*declared)) return image;
        EnsureImageLoaded(*declared, 0);
        return CopyImage(*declared);
    }
    ImageRes* record = FindImageRes(id);
    if (record == nullptr) record = GetImageFallback(id, 0);
    if (record == nullptr) return nullptr;
    // The caller alone keeps the image: the record lets go of it.
    PayloadBin bin;
    std::shared_ptr<Image> image;
    {
        ScopedLock payloads(ResourceLock());
        image = record->mImage;
        // The payload moves into the bin under the lock. It is let go only after the lock is left,
        // because releasing an image may take the device lock, and that lock must never be taken
        // under the resource lock.
        record->ReleasePayload(bin);
    }
    LetGo(bin);
    return image;
}

ResourceManager::ImageRes* ResourceManager::GetImageFallback(const std::string& name,
                                                             int loadOptions) {
    // A record that is declared here but fails to load is not taken out of the map.
    ImageRes* record = DeclareImage(name);
    if (record == nullptr || !EnsureImageLoaded(*record, loadOptions)) return nullptr;
    return record;
}

// For "ui/button.png", the element declares both id and path as "ui/button". The lookup by the
// bare id finds the record whether this call added it or it already existed under that id.
ResourceManager::ImageRes* ResourceManager::DeclareImage(const std::string& name) {
    const std::string bare = RemoveExtension(name);
    XMLItem element(false);
    element.mType = XMLItemType::Start;
    element.mName = "Image";
    element.SetAttribute("path", bare.c_str());
    element.SetAttribute("id", bare.c_str());
    DeclareRunTime(element, &ResourceManager::ParseImageResource);
    return Find(mImages, bare);
}

// The current-texture check and the atlas reset happen under the resource lock. The load itself
// runs after that lock is left, because LoadImage must take the device lock first.
std::shared_ptr<Image> ResourceManager::EnsureImageLoaded(ImageRes& record, int loadOptions) {
    {
        ScopedLock payloads(ResourceLock());
        if (record.mImage && record.mImage->IsTextureCurrent()) {
            record.mAtlas.reset();
            return record.mImage;
        }
    }
    if (!LoadImage(record, loadOptions)) return nullptr;
    return CopyImage(record);
}

bool ResourceManager::LoadImage(ImageRes& record, int loadOptions) {
    const bool loaded = LoadImageLocked(record, loadOptions);
    // The device lock is not fair: taken again at once, it would keep a
    // waiting frame out for many loads. The loader gives it a moment to
    // pass, so that a frame waits for one image load at most.
    if (ResourceLoader::IsLoaderThread()) std::this_thread::sleep_for(kFrameTurn);
    return loaded;
}

// The cases: with no image, the file is loaded. With a stale texture, the image is reloaded from
// its atlas placement if it has one, otherwise from the file. With a current texture, only the
// bookkeeping below runs.
bool ResourceManager::LoadImageLocked(ImageRes& record, int loadOptions) {
    // The device lock before the resource lock, on every thread: a frame
    // holds the device lock and may ask for images, so the other order
    // would deadlock with it.
    RendererLock device;
    ScopedLock payloads(ResourceLock());
    if (!record.mImage) {
        LoadImageFile(record.mImage, record.mPath, loadOptions);
    } else if (!record.mImage->IsTextureCurrent()) {
        if (record.mAtlas)
            LoadAtlasImage(record, loadOptions);
        else
            LoadImageFile(record.mImage, record.mPath, loadOptions);
    }
    // LoadImageFile may leave the slot empty when there is no renderer. The result here is judged
    // by the slot, not by that call's return value.
    if (!record.mImage) return false;
    record.mAtlas.reset();
    record.mImage->SetResourceRecord(&record);
    // A manifest may give 0 rows or cols: one cell then, not an infinite one.
    record.mCelWidth = record.mImage->GetScaledWidth() / static_cast<float>(std::max(record.mCols, 1));
    record.mCelHeight = record.mImage->GetScaledHeight() / static_cast<float>(std::max(record.mRows, 1));
    return true;
}

// An empty slot is filled through the current renderer. With no renderer, or no image created, the
// call returns true and the slot stays empty.
bool ResourceManager::LoadImageFile(std::shared_ptr<Image>& slot, const std::string& path,
                                    int loadOptions) {
    if (!slot) {
        if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer())
            slot = renderer->CreateImage();
        if (!slot) return true;
    }
    // With option bit 0 set, "ship.png" is its own alpha file. Without it, the alpha file is
    // "ship_.png".
    const std::string alpha = (loadOptions & kAlphaFromColorFile) ? path : AlphaFileName(path);
    return slot->LoadFromFile(path, alpha);
}

// Nothing is loaded here. An undeclared font, or a declared one that has not been loaded yet,
// gives null.
SimpleFont* ResourceManager::GetFont(const std::string& id) {
    FontRes* record = Find(mFonts, id);
    if (record == nullptr) return nullptr;
    ScopedLock payloads(ResourceLock());
    return record->mFont.get();
}

// The record lock is left before the resource lock is taken, because the resource lock must not be
// taken under the record lock.
Font* ResourceManager::GetDefaultFont() {
    if (SimpleFont* font = GetFont(kDefaultFontId)) return font;
    FontRes* first = nullptr;
    {
        std::lock_guard<std::mutex> lock(mRecordLock);
        if (mFonts.empty()) return nullptr;
        first = mFonts.begin()->second.get();
    }
    ScopedLock payloads(ResourceLock());
    return first->mFont.get();
}

// The new font is built in full before it replaces the old one. On failure, the record keeps its
// previous font and FormatError's false is returned.
bool ResourceManager::LoadFont(FontRes& record) {
    auto font = std::make_shared<SimpleFont>();
    font->SetScales(record.mCorScaleX, record.mCorScaleY);
    font->SetForceUppercase(record.mUpper);
    font->SetSmoothGlyphs(record.mFiltering);
    font->SetWidenAdvances(record.mCorrectCharWidths);
    font->SetResourceId(record.mId);
    // Not under the resource lock: the font loads its image, which takes the
    // device lock first.
    if (!font->Load(record.mId, record.mPath))
        return FormatError(FormatString("Failed to load font: %s", record.mPath.c_str()));
    font->SetFilePath(record.mPath);
    PayloadBin bin;
    {
        ScopedLock payloads(ResourceLock());
        record.ReleasePayload(bin);
        record.mFont = std::move(font);
    }
    LetGo(bin);
    return true;
}

// A declared id gives its slot, which may be -1 if its load failed. An empty id gives -1 without
// declaring anything. Any other id is declared with itself as the path.
int ResourceManager::GetSoundId(const std::string& id) {
    if (SoundRes* record = Find(mSounds, id)) return record->mSoundId;
    if (id.empty()) return -1;
    return DeclareSound(id);
}

int ResourceManager::GetSoundIdQuietly(const std::string& id) {
    ThreadState& state = State();
    const bool quiet = state.quiet;
    // The previous flag is restored rather than cleared, so a nested quiet call leaves the outer
    // one quiet.
    state.quiet = true;
    const int32_t soundId = GetSoundId(id);
    state.quiet = quiet;
    return soundId;
}

int32_t ResourceManager::DeclareSound(const std::string& id) {
    XMLItem element(false);
    element.mType = XMLItemType::Start;
    element.mName = "Sound";
    element.SetAttribute("path", id.c_str());
    element.SetAttribute("id", id.c_str());
    DeclareRunTime(element, &ResourceManager::ParseSoundResource);
    SoundRes* record = Find(mSounds, id);
    if (record == nullptr) return -1;
    // An id that was already declared with a slot returns that slot without loading again.
    if (record->mSoundId != -1) return record->mSoundId;
    LoadSound(*record);
    return record->mSoundId;
}

// Returns false only when there is no sound manager or no free slot. A file that fails to load
// still returns true, with the id left at -1 and an error raised.
bool ResourceManager::LoadSound(SoundRes& record) {
    const std::shared_ptr<SoundManager> sounds = Sounds();
    // One step: otherwise both threads could choose the same free slot.
    std::lock_guard<std::mutex> lock(mSoundLock);
    // This check is repeated under the lock because another thread may have loaded the record
    // since the caller last looked.
    if (record.mSoundId >= 0) return true;
    const int32_t slot = sounds ? sounds->GetFreeSoundId() : -1;
    if (slot < 0) return false;
    if (sounds->LoadSound(static_cast<uint32_t>(slot), record.mPath)) {
        record.mSoundId = slot;
    } else {
        record.mSoundId = -1;
        FormatError(FormatString("Failed to load sound: %s", record.mPath.c_str()));
    }
    return true;
}

// Only the prototype pointer is taken under the record lock; the shared pointer keeps the
// prototype alive afterwards. The copy is made after the lock is left, because it is given this
// manager, and any lookup made through it takes that non-recursive mutex again.
std::shared_ptr<Particles::ParticleSystem> ResourceManager::CreateParticleSystem(
    const std::string& id) {
    std::shared_ptr<Particles::ParticleSystem> prototype;
    {
        std::lock_guard<std::mutex> lock(mRecordLock);
        const auto found = mParticles.find(id);
        if (found != mParticles.end()) prototype = found->second->mPrototype;
    }
    if (!prototype) return nullptr;
    return CopyParticleSystem(*this, prototype);
}

std::shared_ptr<ITapParticles> ResourceManager::CreateTapParticles(const std::string& id) {
    return ToTapParticles(CreateParticleSystem(id));
}

// A declared sound whose load failed returns -1 instead of throwing. On a quiet thread,
// FormatError records nothing, so the exception carries whatever error text the thread held
// before.
int32_t ResourceManager::GetSoundOrThrow(const std::string& id) {
    if (SoundRes* record = Find(mSounds, id)) return record->mSoundId;
    FormatError(FormatString("Sound resource not found: %s", id.c_str()));
    throw ResourceManagerException(GetLastError());
}

// Only the path is returned; nothing is loaded.
std::string ResourceManager::GetMusicOrThrow(const std::string& id) {
    if (BaseRes* record = Find(mMusic, id)) return record->mPath;
    FormatError(FormatString("Music resource not found: %s", id.c_str()));
    throw ResourceManagerException(GetLastError());
}

// A font that is declared but not yet loaded gives null instead of throwing.
SimpleFont* ResourceManager::GetFontOrThrow(const std::string& id) {
    if (FontRes* record = Find(mFonts, id)) {
        ScopedLock payloads(ResourceLock());
        return record->mFont.get();
    }
    FormatError(FormatString("Font resource not found: %s", id.c_str()));
    throw ResourceManagerException(GetLastError());
}

// Both an unknown id and a record with no prototype end in the throw.
std::shared_ptr<Particles::ParticleSystem> ResourceManager::GetParticleOrThrow(
    const std::string& id) {
    if (std::shared_ptr<Particles::ParticleSystem> system = CreateParticleSystem(id))
        return system;
    FormatError(FormatString("Particle resource not found: %s", id.c_str()));
    throw ResourceManagerException(GetLastError());
}

}  // namespace Engine
