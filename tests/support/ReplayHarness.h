#pragma once
#include "escapes/Room.h"
#include "support/TestPlatform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora::test {

// Plays object-level taps into a room and compares a room with its replayed twin.
// A step is "Document.object" (a synthetic tap on that object, items included), "#back" (the back
// button) or "#actor" (a tap on the actor's dialog).
class ReplayHarness {
  public:
    explicit ReplayHarness(TestPlatform& platform, double settleMs = 6000)
        : _platform(platform), _settleMs(settleMs) {}

    // False (with a test failure) when a step names nothing in the room.
    bool play(Room& room, const std::vector<std::string>& steps);
    void tap(Room& room, const std::string& step);
    // As play, with each step given time for its fades, as a player would.
    bool playSettled(Room& room, const std::vector<std::string>& steps);
    // Lets every running animation end.
    void settle() { _platform.advance(_settleMs, 100); }

    // Shown states, alphas of shown objects, positions, rotations, inventory order and selection,
    // scene stack, back button and replay bytes, one fact per line.
    static std::string digest(const Room& room);
    // The digest's first part: every scene object's shown state, alpha, place and parent.
    static std::string sceneObjects(const Room& room);
    static InteractiveSpritePtr find(const Room& room, const std::string& documentDotObject);
    // The taps' "used" messages among gameplay messages, in order.
    static std::vector<std::string> usedMessages(const std::vector<std::string>& messages) {
        std::vector<std::string> out;
        for (const auto& m : messages)
            if (m.find(".used.") != std::string::npos) out.push_back(m);
        return out;
    }

    struct RoundTrip {
        RoomPtr live;
        RoomPtr replayed;
        std::string liveDigest;
        std::string replayedDigest;
    };
    // Plays the steps into one room on the stage, then its replay into a fresh one; beforeReplay runs
    // on the fresh room before the playback (the level flow marks found diamonds there).
    RoundTrip roundTrip(const std::function<RoomPtr()>& makeRoom, const std::vector<std::string>& steps,
                        const std::function<void(Room&)>& beforeReplay = {});
    // As a resumed game: takes the live room's digest and the room off the stage, then plays its replay
    // into a fresh room on the stage. Disposes neither.
    RoundTrip replayInto(const RoomPtr& live, const std::function<RoomPtr()>& makeRoom);

  private:
    TestPlatform& _platform;
    double _settleMs;
};

} // namespace velmora::test
