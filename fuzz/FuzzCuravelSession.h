/*
 * CuravelSession answers the level calls from its public fields and does nothing for the rest.
 * CreateSession must come first: it sets the screen's scene and only then builds the store from
 * the session. BuildRooms needs that store and fills `rooms`, which FindRoom then serves.
 * `surgeryRoom` and `doctor` stay null unless a caller sets them. Graph-node lookups read the
 * scene directly, so the scene must be set before they are used.
 */
#pragma once
// A level session reduced to what the medical centre's rooms and wandering
// characters call of it over a fuzzed level scene: the scene's screen, the
// store, the command manager, the rooms by number, the surgery room and one
// doctor; the rest does nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/characters/TCuravelDoctor.h"
#include "game/config/TConfig.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TCuravelRoomConfig.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TCuravelSurgeryRoom.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"
#include "scene/TGraph.h"
#include "tests/game/world/LevelGame.h"

namespace FuzzSupport {

class CuravelSession : public TCuravel {
public:
    std::shared_ptr<TMenuBase> GetScreen() override { return screen; }
    std::shared_ptr<TConfig> GetConfig() override { return config; }
    std::shared_ptr<TPlayerCharacter> GetNurse() override { return nullptr; }
    std::shared_ptr<TTutorial> GetTutorial() override { return nullptr; }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() override { return commands; }
    std::shared_ptr<TElevator> GetObjectAt(int) override { return nullptr; }
    void StoreObject(const std::string&, const std::shared_ptr<TRequest>&) override {}
    void DiscardObject(const std::shared_ptr<void>&) override {}
    void ShowInGameMenu() override {}
    void Restart() override {}
    void AddPoints(int32_t) override {}
    void AddHearts(int32_t) override {}
    void OpenShop() override {}
    void FinishStage() override {}

    std::shared_ptr<TCuravelSurgeryRoom> GetSurgeryRoom() override { return surgeryRoom; }
    // Only index 0 yields the doctor. Every other index, including negative ones, gets null.
    std::shared_ptr<TCuravelDoctor> GetDoctor(int index) override {
        return index == 0 ? doctor : nullptr;
    }
    // A linear search over every node of every graph in the screen's scene. It returns the first
    // node with a matching id, or null.
    std::shared_ptr<Engine::TGraphNode> FindGraphNode(const std::string& id) override {
        for (const Engine::TGraph& graph : screen->scene->GetGraphs())
            for (const auto& node : graph.GetAllNodes())
                if (node->mId == id) return node;
        return nullptr;
    }
    void LaunchMovableEffect(float, const std::shared_ptr<TCharacter>&, const Engine::Vector2&,
                             const std::string&) override {}
    void LaunchMovableEffectOnClip(float, const std::shared_ptr<TCharacter>&,
                                   const std::shared_ptr<TCharacter>&,
                                   const std::string&) override {}
    // An unknown room number yields null rather than inserting an empty entry into the map.
    std::shared_ptr<TCuravelRoom> FindRoom(int number) override {
        const auto found = rooms.find(number);
        return found == rooms.end() ? nullptr : found->second;
    }
    std::vector<std::shared_ptr<TCuravelRoom>> GetRoomsWithIndex(int) override { return {}; }
    bool GetNurseStopFlag() override { return false; }
    void ClearNurseStopFlag() override {}
    void QueueParamedicTask(ParamedicTask) override {}
    void QueueDoctorTask(DoctorTask) override {}
    bool OfferVisitorTask(VisitorTask) override { return false; }
    void AwardFlowersPoints(int, float, float) override {}
    void OnPatientHealed(const std::shared_ptr<TCuravelPatient>&) override {}
    void OnPatientMoved(const std::shared_ptr<TCuravelPatient>&) override {}
    void NotifyAirConditioner(bool) override {}

    // The screen exists as soon as the session does, so CreateSession can set its scene at once.
    std::shared_ptr<WorldTest::SceneScreen> screen = std::make_shared<WorldTest::SceneScreen>();
    std::shared_ptr<TConfig> config;
    std::shared_ptr<Engine::TCommandManager> commands = std::make_shared<Engine::TCommandManager>();
    std::shared_ptr<TCuravelSurgeryRoom> surgeryRoom;
    std::shared_ptr<TCuravelDoctor> doctor;
    std::map<int, std::shared_ptr<TCuravelRoom>> rooms;
};

// A session over the scene with the game's store built from it.
inline std::shared_ptr<CuravelSession> CreateSession(const std::shared_ptr<Engine::Scene>& scene) {
    auto game = std::make_shared<CuravelSession>();
    // The scene is in place before TCuravelConfig::Create runs, since the store is built from the
    // session passed to it.
    game->screen->scene = scene;
    game->config = TCuravelConfig::Create(game);
    return game;
}

// A treatment room for every room record of the session's store, under its
// room index.
inline void BuildRooms(const std::shared_ptr<CuravelSession>& game) {
    // Records that are not TCuravelRoomConfig are skipped. When two records share a room index,
    // the one visited later replaces the earlier room.
    for (const auto& entry : game->config->GetRoomConfigs()) {
        const auto record = std::dynamic_pointer_cast<TCuravelRoomConfig>(entry.second);
        if (record) game->rooms[record->mRoomIndex] = TCuravelRoom::Create(game, record);
    }
}

}  // namespace FuzzSupport
