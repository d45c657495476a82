#pragma once
// A screen that loads no screen file: a game screen builds its scene itself.
#include <memory>
#include <string>

#include "game/shell/TMenuBase.h"

class TMenuGame : public TMenuBase {
public:
    // The factory of a bare game screen; the file is ignored.
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile);

    // The base's Init with an empty scene file, whatever file is given.
    void Init(const std::weak_ptr<TMenuBase>& self,
              const std::shared_ptr<IGameApplication>& application, const std::string& sceneFile,
              RecreateFunction recreate) override;
};
