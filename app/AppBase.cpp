/*
 * Central application object that ties focus, audio, settings, loading and text lookup together.
 * It registers itself as the global instance and as the text table, and owns the widget manager,
 * the tap effect and the resource-manager handle. StartSession runs on the main thread: it reads
 * settings, seeds the random generator, sizes the widget view, applies the volumes and attaches
 * the input listeners. StopApplication sets mQuit, waits for the loader, then writes settings and
 * drops the managers. Muting works as a counter in which automatic (focus) mutes are also counted
 * separately. LoadGroupBlocking advances atomic counters that GetLoadingFraction reads, and text
 * entries have their variables expanded once, on first lookup.
 */
#include "app/AppBase.h"

#include <algorithm>
#include <cmath>

#include "app/AppInputListener.h"
#include "app/ICursorManager.h"
#include "app/IMusicInterface.h"
#include "app/IResourceManager.h"
#include "app/InputManager.h"
#include "app/OSFreeFunctions.h"
#include "app/OSServices.h"
#include "app/SoundInstance.h"
#include "app/SoundManager.h"
#include "app/System.h"
#include "app/TapEffect.h"
#include "app/WidgManInputListener.h"
#include "app/WidgetManager.h"
#include "app/win32/WinZoomManager.h"
#include "foundation/OSFunctions.h"
#include "foundation/ProfileManager.h"
#include "foundation/RandomGenerator.h"
#include "foundation/Strings.h"
#include "foundation/TextVariables.h"
#include "graphics/FontServices.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"

namespace Engine {

namespace {

// The font callback reads this pointer from the loader thread as well, hence the atomic.
std::atomic<AppBase*> gApplication{nullptr};

const char kMasterVolumeKey[] = "MasterVolume";
const char kMusicVolumeKey[] = "MusicVolume";
const char kSfxVolumeKey[] = "SfxVolume";
const char kMutedKey[] = "Muted";
const char kCustomCursorsKey[] = "CustomCursors";
// ReadSettings stores 1 under this key and WriteSettings stores 0, so a stored 1 marks a session
// that ended without writing its settings.
const char kInProgressKey[] = "InProgress";

// A stored volume in percent. The file may have been edited: values outside
// 0..100 are clamped, so no device is ever given a volume above full or below
// silence.
float ReadVolume(IConfiguration& settings, const char* key) {
    // Starts at 100, so a missing key yields full volume.
    int percent = 100;
    settings.GetInt(key, &percent, 100);
    return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
}

int VolumePercent(float volume) {
    // Rounds instead of truncating, so a percent p read back as p/100 is written again as p and
    // not p-1 when the product lands just under p.
    return static_cast<int>(std::lround(volume * 100.0f));
}

}  // namespace

AppBase::AppBase() {
    // Both registrations are undone by the destructor, and only while they still point at this
    // object.
    SetTextTable(this);
    gApplication.store(this);
    mExecutableFolder = GetExecutableFolder();
    SetGameSize(mGameWidth, mGameHeight);
    // Fonts ask for the flag on the loader thread too; it is settled in
    // StartApplication, before that thread exists.
    FontServices fonts = FontServices::Current();
    fonts.usesBackRenderTarget = [] {
        AppBase* application = GetInstance();
        // With no application, the callback answers true.
        return application == nullptr || application->UsesBackRenderTarget();
    };
    FontServices::Install(std::move(fonts));

    const std::shared_ptr<InputManager> input = System::GetInputManager();
    // A tap effect exists only on touch screens; StartSession adds it as an input listener.
    if (input && input->HasTouchScreen()) mTapEffect = std::make_shared<TapEffect>();
    mWidgetManager = std::make_shared<WidgetManager>(this);
    mResourceManager = System::GetResourceManager();
}

AppBase::~AppBase() {
    // The input manager may keep the listener after this object is gone, so the listener is told
    // to drop its pointer.
    if (mInputListener) mInputListener->ForgetApplication();
    AppBase* self = this;
    // The global is cleared only if it still holds this object, so a newer application's
    // registration and its font callback stay in place.
    if (gApplication.compare_exchange_strong(self, nullptr)) {
        FontServices fonts = FontServices::Current();
        fonts.usesBackRenderTarget = nullptr;
        FontServices::Install(std::move(fonts));
    }
    if (GetTextTable() == this) SetTextTable(nullptr);
}

AppBase* AppBase::GetInstance() {
    return gApplication.load();
}

std::shared_ptr<IZoomManager> AppBase::CreateZoomManager() {
    return std::make_shared<WinZoomManager>();
}

void AppBase::ReadSettings() {
    const std::shared_ptr<ProfileManager> settings = System::GetProfileManager();
    if (!settings) return;
    mMasterVolume = ReadVolume(*settings, kMasterVolumeKey);
    mMusicVolume = ReadVolume(*settings, kMusicVolumeKey);
    mSfxVolume = ReadVolume(*settings, kSfxVolumeKey);
    int muted = 0;
    settings->GetInt(kMutedKey, &muted, 0);
    // A negative count would make every later silence request inaudible.
    mMuteCount = std::max(muted, 0);
    int customCursors = 1;
    settings->GetInt(kCustomCursorsKey, &customCursors, 1);
    if (const std::shared_ptr<ICursorManager> cursor = System::GetCursorManager())
        cursor->SetUseCustomCursors(customCursors != 0);
    settings->SetInt(kInProgressKey, 1);
    settings->Save();
}

void AppBase::WriteSettings() {
    const std::shared_ptr<ProfileManager> settings = System::GetProfileManager();
    if (!settings) return;
    settings->SetInt(kMasterVolumeKey, VolumePercent(mMasterVolume));
    settings->SetInt(kMusicVolumeKey, VolumePercent(mMusicVolume));
    settings->SetInt(kSfxVolumeKey, VolumePercent(mSfxVolume));
    // Only the user's mutes are stored: one focus-loss mute (mute count 1, auto count 1) writes 0.
    settings->SetInt(kMutedKey, mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
    const std::shared_ptr<ICursorManager> cursor = System::GetCursorManager();
    settings->SetInt(kCustomCursorsKey, cursor && cursor->UsesCustomCursors() ? 1 : 0);
    settings->SetInt(kInProgressKey, 0);
    settings->Save();
}

void AppBase::PlaySoundNamedSimple(const std::string& soundResourceId) {
    // An unknown resource or a missing manager gives -1, and PlaySoundIdSimple then plays nothing.
    const int soundId = mResourceManager ? mResourceManager->GetSoundId(soundResourceId) : -1;
    PlaySoundIdSimple(soundId, false);
}

std::shared_ptr<SoundInstance> AppBase::PlaySoundIdSimple(int soundId, bool looping) {
    const std::shared_ptr<SoundManager> sound = System::GetSoundManager();
    // Returns null when there is no sound manager, the id is negative, or no instance comes back.
    if (!sound || soundId < 0) return nullptr;
    std::shared_ptr<SoundInstance> instance =
        sound->GetSoundInstance(static_cast<uint32_t>(soundId));
    if (instance) instance->Play(looping, true);
    return instance;
}

void AppBase::ApplyMasterVolume(float volume) {
    mMasterVolume = volume;
    // While any mute is held the devices get 0, but mMasterVolume keeps the chosen level so
    // unmuting restores it.
    const float heard = mMuteCount > 0 ? 0.0f : volume;
    if (const std::shared_ptr<SoundManager> sound = System::GetSoundManager())
        sound->SetMasterVolume(heard);
    if (const std::shared_ptr<IMusicInterface> music = System::GetMusicInterface())
        music->SetMasterVolume(heard);
}

void AppBase::ApplyMusicVolume(float volume) {
    mMusicVolume = volume;
    if (const std::shared_ptr<IMusicInterface> music = System::GetMusicInterface())
        music->SetVolume(volume);
}

void AppBase::ApplySfxVolume(float volume) {
    mSfxVolume = volume;
    if (const std::shared_ptr<SoundManager> sound = System::GetSoundManager())
        sound->SetVolume(volume);
}

// Every call must be paired with an UnsilenceAudio carrying the same flag: for example, a user
// mute (count 1) followed by a focus loss (count 2, auto 1) leaves the audio silent after focus
// returns (count 1).
void AppBase::SilenceAudio(bool automatic) {
    ++mMuteCount;
    if (automatic) ++mAutoMuteCount;
    ApplyMasterVolume(mMasterVolume);
    if (const std::shared_ptr<IMusicInterface> music = System::GetMusicInterface())
        music->PauseAllMusic();
}

void AppBase::UnsilenceAudio(bool automatic) {
    // At zero nothing is decremented, so extra calls cannot drive the counts negative; music is
    // still resumed.
    if (mMuteCount > 0) {
        --mMuteCount;
        if (automatic) --mAutoMuteCount;
    }
    ApplyMasterVolume(mMasterVolume);
    if (const std::shared_ptr<IMusicInterface> music = System::GetMusicInterface())
        music->ResumeAllMusic();
}

void AppBase::OnAppFocusLost() {
    if (const std::shared_ptr<InputManager> input = System::GetInputManager()) input->Reactivate();
}

void AppBase::RequestQuit() {
    const std::thread::id mainThread = mMainThreadId.load();
    // After StartSession, a request from any other thread only sets mOffThreadQuit; mQuit is set
    // directly on the main thread, or before the main thread is known.
    if (mainThread != std::thread::id() && mainThread != std::this_thread::get_id()) {
        mOffThreadQuit = true;
        return;
    }
    mQuit = true;
}

bool AppBase::WantsFullscreen() {
    // Fullscreen is forced when windowed mode is impossible; otherwise it needs both permission
    // and the player's choice.
    return !mWindowedPossible || (mFullscreenPermitted && mFullscreenChosen);
}

bool AppBase::ToggleFullscreenChoice() {
    mFullscreenChosen = !mFullscreenChosen;
    return mFullscreenChosen;
}

void AppBase::SetActive(bool active) {
    // A repeated value is ignored, so focus handling runs only on real changes.
    if (active == mActive) return;
    mActive = active;
    UpdateFocusState();
}

void AppBase::SetMinimized(bool minimized) {
    if (minimized == mMinimized) return;
    mMinimized = minimized;
    UpdateFocusState();
}

void AppBase::UpdateFocusState() {
    // Focus needs the window to be both active and not minimized.
    const bool focus = mActive && !mMinimized;
    if (focus == mFocus) return;
    mFocus = focus;
    // Focus changes arrive only as transitions, so each automatic silence is matched by exactly
    // one automatic unsilence.
    if (focus) {
        UnsilenceAudio(true);
        if (mWidgetManager) mWidgetManager->OnAppFocusGained();
        OnAppFocusGained();
    } else {
        SilenceAudio(true);
        if (mWidgetManager) mWidgetManager->OnAppFocusLost();
        OnAppFocusLost();
        // The pressed widget is released after the loss handlers have run.
        if (mWidgetManager) mWidgetManager->ReleasePressedWidget();
    }
}

bool AppBase::LoadGroupBlocking(const std::string& groupName) {
    // A failed earlier group, or a quit from off the main thread, stops every later group before
    // it starts.
    if (mOffThreadQuit) return false;
    // The handle is dropped only at shutdown, after the loader has stopped.
    const std::shared_ptr<IResourceManager> resources = mResourceManager;
    if (!resources) return false;
    mLoading = true;
    resources->StartLoadGroup(groupName);
    while (resources->LoadNextResource()) {
        // Left set: the program is ending and nothing waits for the group.
        if (mQuit) return false;
        // Counted per loaded resource; GetLoadingFraction measures this against the start of the
        // pass.
        ++mLoadedResourceCount;
        // Only an atomic request crosses to the main thread, which redraws
        // the loading screen in its next update.
        OnLoadingProgress();
    }
    mLoading = false;
    if (!resources->IsLoadFailed()) return true;
    // A failed load is reported as an off-thread quit.
    mOffThreadQuit = true;
    return false;
}

bool AppBase::BeginLoading(int workTotal) {
    // Set before the loader thread starts, so its first count is measured
    // against this pass.
    mLoadingStartCount = mLoadedResourceCount.load();
    mLoadingTotal = workTotal;
    return ScreenManager::BeginLoading(workTotal);
}

float AppBase::GetLoadingFraction() const {
    const int total = mLoadingTotal.load();
    // No work announced reads as 0.
    if (total <= 0) return 0.0f;
    // With a start count of 40, a current count of 55 and a total of 30, 15 of 30 are done, giving
    // 0.5.
    const int done = mLoadedResourceCount.load() - mLoadingStartCount.load();
    if (done <= 0) return 0.0f;
    return done >= total ? 1.0f : static_cast<float>(done) / static_cast<float>(total);
}

void AppBase::StartSession() {
    // Recorded before the quit check, so RequestQuit from other threads is routed correctly even
    // when the session stops here.
    mMainThreadId = std::this_thread::get_id();
    if (mQuit) return;
    ReadSettings();
    // The command line is read at most once.
    if (!mCommandLineRead) ReadCommandLine();
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    const uint32_t seed = os ? os->GetTickMs() : GetTickMs();
    mRandomSeed = static_cast<int>(seed);
    SeedRandom(seed);
    if (mWidgetManager) {
        const IntRect view(0, 0, mGameWidth, mGameHeight);
        mWidgetManager->SetViewSize(view, view);
    }
    // Master goes last, so the mute count is applied on top of both channel volumes.
    ApplySfxVolume(mSfxVolume);
    ApplyMusicVolume(mMusicVolume);
    ApplyMasterVolume(mMasterVolume);
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    if (!input) return;
    input->AddListener(std::make_shared<WidgManInputListener>(mWidgetManager));
    mInputListener = std::make_shared<AppInputListener>(this);
    input->AddListener(mInputListener);
    if (mTapEffect) input->AddListener(mTapEffect);
}

void AppBase::StopApplication() {
    // A loader run uses this application and the resource manager: it ends
    // after its current record, and both stay until it has.
    mQuit = true;
    // Called after mQuit is set, so the loader sees the request before this call waits for it to
    // end.
    if (mResourceManager) mResourceManager->WaitForResourceLoader();
    ScreenManager::StopApplication();
    if (mBackRenderTarget) mBackRenderTarget->Release();
    OnStopping();
    if (const std::shared_ptr<IMusicInterface> music = System::GetMusicInterface())
        music->StopAllMusic();
    // Settings are written while the cursor and audio state they read still exist.
    WriteSettings();
    mResourceManager.reset();
    mWidgetManager.reset();
}

bool AppBase::LookupText(const std::string& id, std::wstring& text) {
    // An empty id fails and leaves text untouched; an unknown id fails with the id itself as text.
    if (id.empty()) return false;
    const auto found = mTextTable.find(id);
    if (found == mTextTable.end()) {
        text = WidenString(id);
        return false;
    }
    TextEntry& entry = found->second;
    // Met again while its own variables are expanded: the reference stays as
    // written instead of expanding without end.
    if (entry.state == TextEntry::kExpanding) {
        text = WidenString(id);
        return false;
    }
    if (entry.state == TextEntry::kStored) {
        entry.state = TextEntry::kExpanding;
        // The table only grows meanwhile, so the entry stays where it is.
        std::wstring expanded = ExpandVariablesW(entry.text);
        entry.text = std::move(expanded);
        entry.state = TextEntry::kExpanded;
    }
    text = entry.text;
    return true;
}

bool AppBase::TryGetText(const std::string& id, std::wstring& text) {
    return LookupText(id, text);
}

std::wstring AppBase::GetText(const std::string& id) {
    std::wstring text;
    LookupText(id, text);
    return text;
}

std::wstring AppBase::GetTextOr(const std::string& id, const std::string& fallback) {
    // The fallback is used whenever the lookup fails, including for a self-referencing entry.
    std::wstring text;
    if (LookupText(id, text)) return text;
    return WidenString(fallback);
}

void AppBase::StoreText(const std::string& id, const std::wstring& text) {
    // Inserts the entry or overwrites it; setting kStored makes the next lookup expand the new
    // text.
    TextEntry& entry = mTextTable[id];
    entry.state = TextEntry::kStored;
    entry.text = text;
}

Renderer* AppBase::GetRendererRaw() const {
    // A pointer that does not own the renderer, valid only while System keeps its renderer.
    return System::GetRenderer().get();
}

}  // namespace Engine
