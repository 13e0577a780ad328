#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class LoadSaveScreen;

// The continue-or-reset dialog for a level with a stored replay.
class LoadSave : public ViewManager {
public:
    LoadSave(Menu& menu, Action onLoad, Action onReset);
    const std::shared_ptr<LoadSaveScreen>& screen() const { return _screen; }

private:
    Action _onLoad;
    Action _onReset;
    std::shared_ptr<LoadSaveScreen> _screen;
};

} // namespace velmora
