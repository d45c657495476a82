// The particle system's description file, texture and sound lookups.
#include <memory>

#include "app/IResourceManager.h"
#include "app/System.h"
#include "foundation/Paths.h"
#include "foundation/Strings.h"
#include "graphics/Image.h"
#include "resources/particles/ParticleInfoFile.h"
#include "resources/particles/ParticleSystem.h"

namespace Particles {

namespace {

constexpr const char* kGameDataMark = "\\data\\Game\\";
constexpr size_t kMaxConvertedPath = 1000;

// A path holding "\data\Game\" (exact case) becomes what follows it, at
// most 1000 characters; any other path stays as it is.
void ConvertSoundPath(std::string& path) {
    const size_t mark = path.find(kGameDataMark);
    if (mark == std::string::npos) return;
    path = path.substr(mark + std::char_traits<char>::length(kGameDataMark), kMaxConvertedPath);
}

int LookUpSound(Engine::IResourceManager* resources, std::string& path) {
    if (path.empty()) return -1;
    ConvertSoundPath(path);
    // A description's sounds are optional: one that cannot be loaded stays
    // -1 and must not fail the manifest that declared the effect.
    return resources ? resources->GetSoundIdQuietly(path) : -1;
}

}  // namespace

bool ParticleSystem::Load(const std::string& path) {
    return Load(path, Engine::System::GetResourceManager().get());
}

bool ParticleSystem::Load(const std::string& path, Engine::IResourceManager* resources) {
    const size_t separator = path.find_last_of("/\\");
    mFolder = (separator == std::string::npos ? std::string() : path.substr(0, separator)) + "\\";
    if (!LoadParticleInfoXml(mInfo, path) && !LoadParticleInfoBinary(mInfo, path)) return false;
    mLastLocation = mInfo.vecLocation;
    ResolveSounds(resources);
    return true;
}

std::string ParticleSystem::GetTexturePath() const {
    std::string key = mFolder + mInfo.mTextureName;
    Engine::NormalizePath(key);
    return key;
}

bool ParticleSystem::ResolveTexture() {
    return ResolveTexture(Engine::System::GetResourceManager().get());
}

bool ParticleSystem::ResolveTexture(Engine::IResourceManager* resources) {
    if (!resources) return false;
    if (std::shared_ptr<Engine::Image> image = resources->GetImage(GetTexturePath(), 0)) {
        mTexture = image;
        return true;
    }
    // The texture name taken relative to the description's folder.
    const std::wstring folder = Engine::MakeAbsolutePath(Engine::WidenString(mFolder));
    const std::wstring texture =
        Engine::MakeAbsolutePath(Engine::WidenString(mInfo.mTextureName));
    const std::string relative = Engine::NarrowString(Engine::GetRelativePath(folder, texture));
    std::shared_ptr<Engine::Image> image =
        resources->GetImage(Engine::NarrowString(folder) + relative, 0);
    if (!image) return false;
    mTexture = image;
    mInfo.mTextureName = relative;
    return true;
}

void ParticleSystem::ResolveSounds() {
    ResolveSounds(Engine::System::GetResourceManager().get());
}

void ParticleSystem::ResolveSounds(Engine::IResourceManager* resources) {
    mStartSound.reset();
    mEndSound.reset();
    mStartSoundId = LookUpSound(resources, mInfo.m_soundStartPath);
    mEndSoundId = LookUpSound(resources, mInfo.m_soundEndPath);
}

}  // namespace Particles
