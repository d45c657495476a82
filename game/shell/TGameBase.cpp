/*
 * Implements the common game screen. Initialise creates a particle manager and gives it to the
 * scene, and TickTimed advances it and the elapsed time. Render queues an overlay pass in which
 * RenderOverlay draws the particles. Particles are either fired on scene clips or spawned into the
 * manager by name, from a copy of a clip's system or from a resource. Escape opens the in-game
 * dialog, and destruction saves the current profile.
 */
#include "game/shell/TGameBase.h"

#include "app/IResourceManager.h"
#include "app/System.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "resources/particles/ParticleManager.h"
#include "resources/particles/ParticleSystem.h"
#include "scene/Clip.h"
#include "scene/GetNamedClipContent.h"
#include "scene/Scene.h"
#include "scene/TParticleControler.h"

namespace {

// Compared with the key code OnKeyDown receives; 27 is the ASCII escape character.
const int kEscapeKey = 27;

// The system of the clip's particle controller; empty without one.
std::shared_ptr<Particles::ParticleSystem> ClipSystem(const std::shared_ptr<Engine::Clip>& clip) {
    if (!clip) return nullptr;
    const auto controller = Engine::GetClipContentAs<Engine::TParticleControler>(clip);
    return controller ? controller->GetParticleSystem() : nullptr;
}

}  // namespace

std::shared_ptr<TMenuBase> TGameBase::Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile) {
    // The screen is made shared first so that Init receives its own pointer. The recreate function
    // captures the file by value and calls Create again, giving a fresh screen for the same file.
    std::shared_ptr<TGameBase> screen = std::make_shared<TGameBase>();
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return Create(app, screenFile);
                 });
    return screen;
}

TGameBase::TGameBase() = default;

TGameBase::~TGameBase() {
    // The save happens only while the application and its profile manager still exist. The
    // particle manager is released after the save.
    if (const std::shared_ptr<IGameApplication> application = GetApplication()) {
        if (const std::shared_ptr<TProfileManager> profiles = application->GetProfileManager())
            profiles->SaveCurrentProfile();
    }
    mParticleManager.reset();
}

void TGameBase::Init(const std::weak_ptr<TMenuBase>& self,
                     const std::shared_ptr<IGameApplication>& application,
                     const std::string& /*sceneFile*/, RecreateFunction recreate) {
    // An empty file name is passed to TMenuGame::Init, whatever file was given.
    TMenuGame::Init(self, application, std::string(), std::move(recreate));
    mElapsedTime = 0.0f;
}

void TGameBase::Initialise() {
    TMenuGame::Initialise();
    // Created after the base Initialise. It is handed to the scene only when a scene exists, but
    // spawning still works through the manager either way.
    mParticleManager = std::make_shared<Particles::ParticleManager>();
    if (const std::shared_ptr<Engine::Scene> scene = GetScene())
        scene->SetParticleManager(mParticleManager);
}

void TGameBase::TickTimed(float seconds) {
    TMenuGame::TickTimed(seconds);
    if (mParticleManager) mParticleManager->Update(seconds);
    // A redraw is requested on every tick, whether or not any particle is alive.
    RequestRedraw();
    // Accumulates from the zero set in Init; 60 ticks of 1/60 s give about 1.0.
    mElapsedTime += seconds;
}

void TGameBase::Render(Engine::Graphics& g) {
    TMenuGame::Render(g);
    // Overlay 0 is queued after the base render, so the particles drawn in RenderOverlay land over
    // the screen.
    QueueOverlay(0);
}

void TGameBase::RenderOverlay(Engine::Graphics& g) {
    // Draws nothing before Initialise has created the manager.
    if (mParticleManager) mParticleManager->Render(g);
}

void TGameBase::OnKeyDown(int key) {
    // Other keys are ignored. A missing application or menu manager, or disabled Escape, also does
    // nothing.
    if (key != kEscapeKey) return;
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TMenuManager> menus = application ? application->GetMenuManager() : nullptr;
    if (menus && menus->IsEscapeEnabled()) menus->ShowDialog(EMenuId::ID_IN_GAME);
}

void TGameBase::PlaySound(const std::string& name) {
    if (const std::shared_ptr<IGameApplication> application = GetApplication())
        application->PlaySoundNamedSimple(name);
}

void TGameBase::FireClipParticles(const std::shared_ptr<Engine::Scene>& scene,
                                  const std::string& clipPath) {
    if (!scene) return;
    const auto controller = Engine::GetNamedClipContent<Engine::TParticleControler>(scene, clipPath);
    // Does nothing when the path has no particle controller or the controller has no system.
    if (controller && controller->GetParticleSystem()) controller->GetParticleSystem()->Fire();
}

void TGameBase::FireSceneParticles(const std::string& clipPath) {
    FireClipParticles(GetScene(), clipPath);
}

void TGameBase::SpawnParticles(const std::shared_ptr<Engine::Scene>& scene,
                               const std::string& name, float x, float y) {
    std::shared_ptr<Particles::ParticleSystem> found;
    // A child of the root clip is looked up first, then the scene's FindClip. A match from the
    // scene replaces the root-child match.
    if (scene) {
        if (const std::shared_ptr<Engine::Clip> root = scene->GetRootClip())
            found = ClipSystem(root->FindChild(name));
        if (auto inScene = ClipSystem(scene->FindClip(name))) found = inScene;
    }
    std::shared_ptr<Particles::ParticleSystem> system;
    // When no clip of that name holds a system, the name is used as a particle resource id
    // instead.
    if (found) {
        // The clip keeps running its own system; the manager runs a copy.
        system = std::make_shared<Particles::ParticleSystem>(*found);
    } else if (const auto resources = Engine::System::GetResourceManager()) {
        system = resources->CreateParticleSystem(name);
    }
    // Nothing spawns when neither lookup produced a system, or before Initialise.
    if (system && mParticleManager) mParticleManager->SpawnAt(system, x, y);
}

void TGameBase::SpawnParticlesAt(const std::shared_ptr<Engine::Scene>& scene,
                                 const std::string& name, const Engine::Vector2& point) {
    SpawnParticles(scene, name, point.x, point.y);
}

void TGameBase::SpawnSceneParticles(const std::string& name, float x, float y) {
    SpawnParticles(GetScene(), name, x, y);
}

// Goes through SpawnParticlesAt, which passes the point's x and y to SpawnParticles.
void TGameBase::SpawnSceneParticlesAt(const std::string& name, const Engine::Vector2& point) {
    SpawnParticlesAt(GetScene(), name, point);
}
