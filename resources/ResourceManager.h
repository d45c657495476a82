#pragma once
// The asset registry: reads the resource manifests into records by id and
// group, loads their payloads (images, sounds, fonts) by id or by group,
// places images in atlas textures, and keeps the run-time groups that screens
// hold. ResourceManager.cpp holds construction, the error routine and the
// per-thread state; ResourceManifest.cpp the manifest reader;
// ResourceLoading.cpp loading by id; ResourceAtlases.cpp the atlases;
// ResourceGroups.cpp the groups and the group loads.
//
// Threads. The main thread reads manifests, declares names and loads on
// demand; the loader thread loads groups, and fonts declare their glyph
// images there. Three locks, always taken in this order:
//   1. the renderer's device lock (RendererLock, re-entrant). A frame holds it
//      from start to end, so a frame may wait for one image load the loader
//      has begun, and the loader for the end of a frame.
//   2. the resource lock (process-wide, re-entrant): every image load and
//      every read or write of a record's image, atlas placement or font.
//      Nothing that may take the device lock runs under it alone: LoadImage
//      takes the device lock first, and released payloads are let go after
//      it is left.
//   3. the record lock (this manager's, short): the maps, the group lists,
//      the group registry and the instance cache. Nothing waits for another
//      lock while holding it.
// Sounds have a lock of their own, so that choosing a free slot and loading
// into it are one step. The parse state, the group being loaded, the failure
// flag and the error text belong to the thread that uses them: an error
// raised on the main thread during a loader run neither ends nor fails the
// loader's group.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/IResourceManager.h"
#include "app/ITapParticles.h"
#include "graphics/ImageSource.h"

namespace Particles {
class ParticleSystem;
}

namespace Engine {

class Font;
class Image;
class ImageTexture;
class SimpleFont;
class SoundManager;
class XMLItem;
class XMLParser;
class cResGroup;
class cResInstance;
struct ResourceManagerLink;

struct ResourceKind {
    enum TYPE { Image = 0, Sound = 1, Font = 2, Music = 3, Particle = 4 };
};

// What the throwing getters raise; mMessage is the error text.
class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(std::string message) : mMessage(std::move(message)) {}
    const char* what() const noexcept override { return mMessage.c_str(); }

    std::string mMessage;
};

class ResourceManager : public IResourceManager,
                        public ImageSource,
                        public ITapParticleSource {
public:
    struct BaseRes;
    struct ImageRes;
    struct SoundRes;
    struct FontRes;
    struct ParticleRes;
    struct AtlasDesc;
    struct AtlasInfo;
    // Payloads taken out of records under the resource lock, let go after it.
    struct PayloadBin;

    template <class Record>
    using ResMap = std::map<std::string, std::unique_ptr<Record>>;
    using GroupList = std::vector<BaseRes*>;
    // The sound manager of the moment; may give an empty pointer.
    using SoundManagerSource = std::function<std::shared_ptr<SoundManager>()>;

    ResourceManager();
    ~ResourceManager() override;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    void SetSoundManagerSource(SoundManagerSource source) { mSoundSource = std::move(source); }

    // Manifests and errors.
    bool ParseManifest(const std::string& path) override;
    // The calling thread's error text and failure flag.
    std::string GetLastError() override;
    bool IsLoadFailed() override;
    virtual bool ParseBaseResource(XMLItem& element, BaseRes* record);
    virtual bool ParseSoundResource(XMLItem& element);
    virtual bool ParseMusicResource(XMLItem& element);
    virtual bool ParseImageResource(XMLItem& element);
    virtual bool ParseFontResource(XMLItem& element);
    virtual bool ParseParticleResource(XMLItem& element);
    virtual bool ParseSetDefaults(XMLItem& element);
    virtual bool ParseGroup();
    // Sets the failure flag and the error text; always false.
    bool FormatError(const std::string& message);

    // Loading by id.
    std::shared_ptr<Image> GetImage(const std::string& id, int loadOptions) override;
    Image* GetImagePtr(const std::string& id) override;
    std::shared_ptr<Image> GetImageDirect(const std::string& id);
    bool HasImage(const std::string& id);
    ImageRes* FindImageRes(const std::string& id);
    ImageRes* GetImageFallback(const std::string& name, int loadOptions);
    ImageRes* DeclareImage(const std::string& name);
    std::shared_ptr<Image> EnsureImageLoaded(ImageRes& record, int loadOptions);
    virtual bool LoadImage(ImageRes& record, int loadOptions);
    bool LoadImageFile(std::shared_ptr<Image>& slot, const std::string& path, int loadOptions);
    SimpleFont* GetFont(const std::string& id);
    Font* GetDefaultFont() override;
    virtual bool LoadFont(FontRes& record);
    int GetSoundId(const std::string& id) override;
    int32_t DeclareSound(const std::string& id);
    virtual bool LoadSound(SoundRes& record);
    // For particle descriptions: as GetSoundId, but a sound that cannot be
    // loaded keeps -1 and reports nothing.
    int GetSoundIdQuietly(const std::string& id) override;
    std::shared_ptr<Particles::ParticleSystem> CreateParticleSystem(const std::string& id) override;
    std::shared_ptr<ITapParticles> CreateTapParticles(const std::string& id) override;
    virtual int32_t GetSoundOrThrow(const std::string& id);
    virtual std::string GetMusicOrThrow(const std::string& id);
    virtual SimpleFont* GetFontOrThrow(const std::string& id);
    virtual std::shared_ptr<Particles::ParticleSystem> GetParticleOrThrow(const std::string& id);
    virtual void DeleteGroup(const std::string& name);

    // Atlases.
    void SetImagePathPrefix(const std::string& folder) override;
    void SetAtlasPathPrefix(const std::string& folder) override;
    bool LoadAtlases(const std::string& name) override;
    virtual bool LoadAtlasTexture(ImageTexture& texture, const std::string& path, int width,
                                  int height, bool highQuality);
    // The first image record in id order whose path matches `path` and whose
    // id is `id` (any id when `id` is empty).
    ImageRes* FindImageByPathAndId(const std::string& path, const std::string& id);

    // Groups and group loads.
    void StartLoadGroup(const std::string& name) override;
    bool LoadNextResource() override;
    virtual bool LoadGroup(const std::string& name);
    int32_t CountGroupResources(const std::string& name);
    std::shared_ptr<cResGroup> FindGroup(const std::string& name);
    std::shared_ptr<cResGroup> CreateGroup(const std::string& name);
    // One more holder; give it back with cResGroup::ReleaseHolder.
    std::shared_ptr<cResGroup> GetGroup(const std::string& name);
    std::shared_ptr<cResInstance> CreateGroupInstance(const std::string& name);
    std::shared_ptr<cResInstance> GetGroupInstance(const std::string& name);
    std::shared_ptr<ResourceGroup> GetGroupByName(const std::string& name) override;
    void LoadGroupNow(const std::shared_ptr<ResourceGroup>& group) override;
    void StartResourceLoader() override;
    void WaitForResourceLoader() override;
    // The loader thread lets go of its state when its run ends.
    void ForgetThreadState();

private:
    // What belongs to one thread: the manifest being read with its defaults,
    // the group being loaded, and the errors raised on that thread.
    struct ThreadState {
        XMLParser* parser = nullptr;
        bool runTimeDeclaration = false;
        std::string sectionId;
        std::string defaultPath;
        std::string idPrefix;
        // The group list new declarations join and group loads walk.
        std::string groupName;
        bool hasGroup = false;
        size_t readPosition = 0;
        bool failed = false;
        std::string error;
        // Errors are dropped: particle sounds that cannot be loaded.
        bool quiet = false;
    };

    // The calling thread's state; only that thread touches it.
    ThreadState& State();
    // Declares a record with section, defaults and prefix emptied.
    bool DeclareRunTime(XMLItem& element, bool (ResourceManager::*parse)(XMLItem&));
    // Puts a prepared record in its map and, when a manifest declares it, in
    // the current group list; "Resource already defined." for a taken id.
    template <class Record>
    bool InsertRecord(std::unique_ptr<Record> record, ResMap<Record>& map, Record*& added);
    template <class Record>
    void ReleaseInMap(ResMap<Record>& map, const std::string& name, PayloadBin& bin);
    void LetGo(PayloadBin& bin);
    bool ReadSections(XMLParser& parser);
    bool LoadImageLocked(ImageRes& record, int loadOptions);
    bool LoadAtlasImage(ImageRes& record, int loadOptions);
    bool ParseAtlasRoot(XMLParser& parser, const std::string& file);
    bool ParseMetaAtlas(XMLParser& parser, const std::string& file);
    bool ParseAtlasSet(XMLParser& parser, const std::string& file, int set);
    bool ParseAtlas(XMLParser& parser, XMLItem& element, const std::string& file, int atlas,
                    int set);
    bool ParseAtlasImage(XMLParser& parser, XMLItem& element,
                         const std::shared_ptr<AtlasDesc>& atlas);
    std::shared_ptr<Image> CopyImage(ImageRes& record);
    template <class Record>
    Record* Find(ResMap<Record>& map, const std::string& id);
    std::shared_ptr<SoundManager> Sounds();

    // Record lock: the five maps, the group lists, the registry, the cache.
    std::mutex mRecordLock;
    ResMap<ImageRes> mImages;
    ResMap<SoundRes> mSounds;
    ResMap<FontRes> mFonts;
    ResMap<BaseRes> mMusic;
    ResMap<ParticleRes> mParticles;
    std::map<std::string, GroupList> mGroupLists;
    std::vector<std::shared_ptr<cResGroup>> mGroups;
    std::map<std::string, std::weak_ptr<cResInstance>> mInstances;

    // Per-thread state; the map itself under its own lock.
    std::mutex mStateLock;
    std::map<std::thread::id, ThreadState> mStates;

    // Chooses a free sound slot and loads into it as one step.
    std::mutex mSoundLock;
    SoundManagerSource mSoundSource;

    // Set on the main thread before any loading.
    std::string mImagePathPrefix;
    std::string mAtlasPathPrefix;

    // Groups reach the manager through it; cleared when the manager goes.
    std::shared_ptr<ResourceManagerLink> mLink;
};

}  // namespace Engine

#include "resources/ResourceRecords.h"
