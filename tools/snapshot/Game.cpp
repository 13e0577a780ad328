// The whole game from its start-up, so any screen or room can be reached by taps and waits.
#include "Main.h"
#include "SnapshotScenes.h"
#include "game/GameMain.h"
#include "runtime/SoundLibrary.h"

using namespace velmora;

namespace {

snapshot::SnapshotRegistrar game(
    "game",
    [](double, double) -> rt::DisplayObjectPtr {
        rt::SoundLibrary::init();
        GameMain::registerLevelScripts();
        return std::make_shared<Main>();
    },
    {}, 100);

} // namespace
