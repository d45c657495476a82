#pragma once
// The clips one upgrade level shows: dotted paths below the scene's root.
#include <memory>
#include <string>
#include <vector>

#include "game/config/TSet.h"

namespace Engine {
class Clip;
}

class TClipSet : public TSet {
public:
    static std::shared_ptr<TClipSet> Create(const std::vector<std::string>& names = {});
    virtual void Assign(const std::weak_ptr<TSet>& self, const std::vector<std::string>& names);

    // Show, or hide, every named clip the scene has; missing ones are skipped.
    void Apply(const std::shared_ptr<IGame>& game) override;
    void Revert(const std::shared_ptr<IGame>& game) override;

    // The clip at `path` below the root clip of the game screen's scene;
    // empty when missing.
    static std::shared_ptr<Engine::Clip> FindClip(const std::shared_ptr<IGame>& game,
                                                  const std::string& path);

    std::vector<std::string> mNames;

private:
    void ShowAll(const std::shared_ptr<IGame>& game, bool visible) const;
};
