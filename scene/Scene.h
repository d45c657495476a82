#pragma once
// One loaded scene file: the "_root" and "_library" clip trees, a variable
// table in which the first definition of a name wins, and the waypoint
// graphs. Used on the main thread only.
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Strings.h"
#include "scene/ClipAttributes.h"
#include "scene/ImageAttributes.h"
#include "scene/TGraph.h"

namespace Particles {
class ParticleManager;
}

namespace Engine {

class Clip;
class Graphics;
class XMLItem;
class XMLParser;
class sVar;
class TTimeAnimation;
struct TKeyframeAttributes;
struct TTimeline;

// Which section of a scene file the loader is in.
struct ESceneSection {
    enum TYPE : int32_t { Root = 0, Library = 1, Variables = 2, None = 3 };
};
using SceneSection = ESceneSection::TYPE;

class Scene {
public:
    // The loader's error; never leaves Load.
    class xSceneException : public std::exception {
    public:
        explicit xSceneException(const char* message) : mMessage(message) {}
        const char* what() const noexcept override { return mMessage.c_str(); }

    private:
        std::string mMessage;  // at most 255 characters
    };

    using VariableTable = std::map<std::string, std::shared_ptr<sVar>>;
    using GraphList = std::vector<TGraph>;

    // The only way to make a scene whose clips know their scene.
    static std::shared_ptr<Scene> Create();
    Scene();
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Reads a scene file; false on any error, leaving an empty root (the
    // library, variables and graphs read before the error stay).
    bool Load(const std::string& path);
    void Update(float dt);
    void Draw(Graphics& graphics);
    // Releases both trees and the variables; graphs stay.
    void Clear();

    // Dotted paths starting with "_root" or "_library".
    std::shared_ptr<Clip> FindClip(const std::string& path) const;
    // Resolves only the first (components - n) components.
    std::shared_ptr<Clip> FindClipPrefix(const std::string& path, int n) const;
    std::shared_ptr<Clip> FindClipByNames(const char* const* names, int count) const;

    std::shared_ptr<Clip> GetRootClip() const { return mRoot; }
    VariableTable& GetVariables() { return mVariables; }
    const VariableTable& GetVariables() const { return mVariables; }
    // Every load appends; game code uses the first graph.
    GraphList& GetGraphs() { return mGraphs; }
    const GraphList& GetGraphs() const { return mGraphs; }

    void SetParticleManager(const std::shared_ptr<Particles::ParticleManager>& manager) {
        mParticleManager = manager;
    }
    std::shared_ptr<Particles::ParticleManager> GetParticleManager() const {
        return mParticleManager;
    }
    // Clips whose group mask shares no bit with it are neither drawn nor
    // updated.
    uint32_t GetGroupMask() const { return mGroupMask; }
    // Set by the game before a level scene is loaded.
    void SetGroupMask(uint32_t mask) { mGroupMask = mask; }
    SceneSection GetSection() const { return mSection; }
    bool IsLoaded() const { return mLoaded; }
    // The message of the last error of the last load (an ended include
    // included); empty when there was none. Never shown or logged.
    const std::string& GetLastError() const { return mLastError; }

    // Attribute reading shared by every element. A present, non-empty
    // attribute is converted (the conversion's result is returned); else the
    // default is stored and the result is false.
    static bool ReadBoolAttribute(const XMLItem& item, const char* name, bool& out, bool def);
    static bool ReadIntAttribute(const XMLItem& item, const char* name, int& out, int def);
    static bool ReadFloatAttribute(const XMLItem& item, const char* name, float& out, float def);
    // True and the text only when present and not empty.
    static bool ReadStringAttribute(const XMLItem& item, const char* name, std::string& out);
    // "pc, !mac, ..." names; true when present and not empty.
    static bool ParsePlatformMask(const XMLItem& item, const char* name, uint32_t& out,
                                  uint32_t def);
    // Digits 0 and 1 read from the right; true when present and not empty.
    static bool ParseGroupMask(const XMLItem& item, const char* name, uint32_t& out,
                               uint32_t def);
    static uint32_t GetRunningPlatformMask();
    static void ParseCommonClipAttributes(const XMLItem& item, ClipAttributes& out);
    // The content elements' attributes (SceneContentElements.cpp).
    static void ParseImageAttributes(const XMLItem& item, ImageAttributes& out);
    static void ParseRectAttributes(const XMLItem& item, RectAttributes& out);
    static void ParseFrameAttributes(const XMLItem& item, FrameAttributes& out);
    static void ParseTextAttributes(const XMLItem& item, TextAttributes& out);
    static void ParseParticleAttributes(const XMLItem& item, ParticleAttributes& out);
    // Flips, scale, rotation, then position with the screen anchor, each
    // composed with what the clip's transform already holds.
    static void ApplyCommonClipAttributes(Clip& clip, const ClipAttributes& attributes);

    [[noreturn]] static void RaiseError(const char* format, ...) ENGINE_PRINTF_FORMAT(1, 2);

private:
    // One element name the builder loop knows, with its handler; `depth`
    // counts the clip elements around it.
    struct ElementHandler {
        const char* mName;
        void (Scene::*mBuild)(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    };
    static const ElementHandler kElementHandlers[];

    std::shared_ptr<Clip> NewClip(const std::string& name) const;
    // Raises when `count` more clips would take this load past its limit.
    void ChargeClips(size_t count);
    // A text item has no name: it is formatted as empty text.
    static const char* NameOf(const XMLItem& item);

    // Reading discipline. NextItem raises when the parser met a damaged tag.
    bool NextItem(XMLItem& item);
    void ExpectEndTag();
    void SkipElement();

    // Sections.
    void ParseSceneBody();
    void ParseVariables();
    void ParseVariable(const XMLItem& item);
    void ParseStruct(const XMLItem& item);
    void MergeVariables(const XMLItem& item);

    // Clip trees.
    void BuildElement(const std::shared_ptr<Clip>& parent, int depth);
    void BuildClip(const XMLItem& item, const std::shared_ptr<Clip>& parent, bool isRoot,
                   int depth);
    void HandleClip(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    void BuildModifierClip(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    void HandleInclude(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    void IncludeLibraryFile(const std::string& path, int depth);
    void ImportSymbol(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    void MergeClips(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    void HandleGraph(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    // Content elements (SceneContentElements.cpp).
    void BuildTextElement(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    void BuildImageElement(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    void BuildRectElement(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    void BuildValueElement(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    void BuildParticleElement(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    void BuildSoundElement(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    // Timeline animations: the "Animation" element and its "Timelines".
    void BuildAnimation(const XMLItem& item, const std::shared_ptr<Clip>& parent, int depth);
    void ParseTimelines(const XMLItem& item, const std::shared_ptr<Clip>& clip, int depth);
    void ParseTimeline(const XMLItem& item, TTimeline& timeline);
    void ParseKeyFrames(const XMLItem& item, TKeyframeAttributes& keyframe);
    void ParseNamedFrames(const XMLItem& item, const std::shared_ptr<TTimeAnimation>& animation);
    void ParseGraph(const XMLItem& item);
    void ParseGraphNode(const XMLItem& item, TGraphNode& node);

    // A scene loaded from the element's "scene" file for a "merge" at
    // element depth `depth`; empty when the file is missing, already being
    // read on this chain, or fails to load.
    std::shared_ptr<Scene> LoadMergedScene(const XMLItem& item, int depth);
    // The pak layer's lookup form of a normalised path.
    static std::string ReadChainKey(const std::string& path);
    // False for a file already on the chain and when the chain is too deep.
    bool MayRead(const std::string& path) const;

    GraphList mGraphs;
    std::shared_ptr<Clip> mRoot;
    std::shared_ptr<Clip> mLibrary;
    std::weak_ptr<Scene> mSelf;
    std::shared_ptr<Particles::ParticleManager> mParticleManager;
    VariableTable mVariables;
    std::shared_ptr<XMLParser> mParser;
    uint32_t mGroupMask = 0xFFFFFFFFu;
    SceneSection mSection = ESceneSection::None;
    bool mLoaded = false;

    std::string mLastError;
    // The files being read, outermost first, in the pak layer's lookup form:
    // this load's file, its includes, and the files of the loads that merge
    // it, so that a file including or merging itself is not read again.
    std::vector<std::string> mReadChain;
    // The element depth at which a merged file's trees start, so that the
    // nesting limit holds across merges.
    int mNestingBase = 0;
    // Clips made by this load, those of the loads merging it included, so
    // that imports of symbols importing each other cannot grow without end.
    mutable size_t mClipsCreated = 0;
    size_t mClipBase = 0;
};

}  // namespace Engine
