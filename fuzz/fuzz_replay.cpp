#include "escapes/Room.h"
#include "game/levels/Room1.h"
#include "runtime/App.h"
#include "runtime/Timers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A stored replay played into a fresh level 1, built without its pictures.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::rt::App::instance().reset();
    velmora::rt::setNow(0);
    {
        auto room = std::make_shared<velmora::Room1>(nullptr, 1);
        room->loadFromReplay(std::vector<std::uint8_t>(data, data + size));
        if (room->replay().size() > velmora::Room::MAX_REPLAY_BYTES) __builtin_trap();
        room->dispose();
    }
    velmora::rt::App::instance().reset();
    return 0;
}
