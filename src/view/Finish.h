#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class FinishScreen;

// The end-of-game screen after the last level or the secret room.
class Finish : public ViewManager {
public:
    explicit Finish(Menu& menu);
    const std::shared_ptr<FinishScreen>& screen() const { return _screen; }

private:
    std::shared_ptr<FinishScreen> _screen;
};

} // namespace velmora
