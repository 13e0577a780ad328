#include "escapes/Room.h"
#include "game/levels/Room1.h"
#include "runtime/App.h"
#include "runtime/Timers.h"
#include "runtime/Trace.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using velmora::Room1;

// A stored replay played into level 1 as a fresh room stands, built without its pictures. A room that
// no record changed (its replay still the bare header) is as fresh as a new one and serves the next
// input; building one is the dearest part of a run. Both rooms stay until the process ends, never
// destroyed: the runtime they would deregister from goes first at exit.
std::shared_ptr<Room1>& freshRoom = *new std::shared_ptr<Room1>;
// Holds the built-in pictures, which rooms share while one of them lives; never played into.
std::shared_ptr<Room1>& picturesHolder = *new std::shared_ptr<Room1>;

void buildRoom() {
    velmora::rt::App::instance().reset();
    velmora::rt::setNow(0);
    freshRoom = std::make_shared<Room1>(nullptr, 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The pictures' absence is traced for every object of every build.
    velmora::rt::Trace::setThreshold(velmora::rt::Trace::Level::Error);
    picturesHolder = std::make_shared<Room1>(nullptr, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!freshRoom) buildRoom();
    freshRoom->loadFromReplay(std::vector<std::uint8_t>(data, data + size));
    if (freshRoom->replay().size() > velmora::Room::MAX_REPLAY_BYTES) __builtin_trap();
    if (freshRoom->replay().size() > 2) {
        freshRoom->dispose();
        freshRoom.reset();
        velmora::rt::App::instance().reset();
    }
    return 0;
}
