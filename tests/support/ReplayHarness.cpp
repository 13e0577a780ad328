/*
 * Drives a room by simulated taps on named objects and writes its state as text, so that two rooms
 * can be compared as strings. A round trip plays steps into a live room, takes its digest, then
 * loads its replay bytes into a second room and takes that digest too. Both rooms use the same
 * platform and stage, so the live one comes off before the other is made. Settling before each
 * digest keeps half-run animations out of the text.
 */
#include "support/ReplayHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace velmora::test {

namespace {
// Three decimals hide tiny rounding differences between rooms. Values under 0.0005 in size become
// plain zero first, since -0.0002 would otherwise print as "-0.000" and differ from "0.000".
std::string num(double v) {
    if (std::abs(v) < 5e-4) v = 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    return buffer;
}
} // namespace

InteractiveSpritePtr ReplayHarness::find(const Room& room, const std::string& documentDotObject) {
    // Only the first dot splits: "Hall.door.left" means object "door.left" in document "Hall".
    // Without a dot the answer is null.
    const auto dot = documentDotObject.find('.');
    if (dot == std::string::npos) return nullptr;
    const std::string document = documentDotObject.substr(0, dot);
    const std::string object = documentDotObject.substr(dot + 1);
    for (const auto& scene : room.scenes()) {
        if (scene->name() != document) continue;
        for (const auto& o : scene->allObjects())
            if (o && o->name() == object) return o;
    }
    return nullptr;
}

void ReplayHarness::tap(Room& room, const std::string& step) {
    if (step == "#back") {
        TestPlatform::tap(room.backButton());
    } else if (step == "#actor") {
        // A failed ASSERT_TRUE returns from this void function only, so callers have to ask
        // HasFatalFailure() whether the tap went through.
        ASSERT_TRUE(room.actor()) << "the room has no actor";
        room.actor()->simulateClick();
    } else {
        auto object = find(room, step);
        ASSERT_TRUE(object) << "no object " << step;
        TestPlatform::tap(*object);
    }
}

bool ReplayHarness::play(Room& room, const std::vector<std::string>& steps) {
    for (const auto& step : steps) {
        tap(room, step);
        // This asks about the whole test so far, so a fatal failure from before this call also
        // stops the play after its first step.
        if (::testing::Test::HasFatalFailure()) return false;
        // Just one frame passes between taps, so a step can land while the previous step's
        // animations still run; playSettled waits instead.
        _platform.frame();
    }
    settle();
    return true;
}

bool ReplayHarness::playSettled(Room& room, const std::vector<std::string>& steps) {
    for (const auto& step : steps) {
        tap(room, step);
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "at step " << step;
            return false;
        }
        settle();
    }
    return true;
}

std::string ReplayHarness::sceneObjects(const Room& room) {
    std::ostringstream out;
    for (const auto& scene : room.scenes()) {
        out << "document " << scene->name() << "\n";
        for (const auto& o : scene->allObjects()) {
            if (!o) continue;
            out << "  " << o->index() << " " << o->name() << (o->enabled() ? " shown" : " hidden")
                << (o->visible() ? " visible" : " invisible");
            // The alpha of an invisible object is left out, so a difference there does not make
            // two digests unequal.
            if (o->visible()) out << " alpha " << num(o->alpha());
            out << " at " << num(o->x()) << "," << num(o->y()) << " rot " << num(o->rotation()) << " in "
                << (o->parent() ? o->parent()->name() : std::string("-")) << "\n";
        }
    }
    return out.str();
}

std::string ReplayHarness::digest(const Room& room) {
    std::ostringstream out;
    out << sceneObjects(room);
    if (auto inventory = room.inventory()) {
        out << "inventory";
        for (const auto& item : inventory->items())
            out << " " << item->name();
        out << " selected " << (inventory->selectedItem() ? inventory->selectedItem()->name() : "-") << "\n";
    }
    if (auto stack = room.sceneStack()) {
        out << "scenes";
        for (const auto& name : stack->sceneNames())
            out << " " << name;
        out << "\n";
    }
    out << "back " << (room.backButton().visible() ? "shown" : "hidden") << "\n";
    out << "replay";
    // Without the cast a replay byte would be streamed as a character instead of a number.
    for (auto b : room.replay())
        out << " " << int(b);
    out << "\n";
    return out.str();
}

ReplayHarness::RoundTrip ReplayHarness::roundTrip(const std::function<RoomPtr()>& makeRoom,
                                                  const std::vector<std::string>& steps,
                                                  const std::function<void(Room&)>& beforeReplay) {
    RoomPtr live = makeRoom();
    _platform.stage().addChild(live);
    settle();
    play(*live, steps);
    return replayInto(live, [&] {
        RoomPtr fresh = makeRoom();
        if (beforeReplay) beforeReplay(*fresh);
        return fresh;
    });
}

ReplayHarness::RoundTrip ReplayHarness::replayInto(const RoomPtr& live,
                                                   const std::function<RoomPtr()>& makeRoom) {
    // The digest is taken while the live room is still where it was played, before removal can
    // change anything.
    RoundTrip result{live, nullptr, digest(*live), {}};
    if (live->parent()) live->parent()->removeChild(live.get());
    result.replayed = makeRoom();
    // With no second room the result still carries the live room and its digest; the replayed
    // digest stays empty.
    if (!result.replayed) {
        ADD_FAILURE() << "no fresh room to replay into";
        return result;
    }
    _platform.stage().addChild(result.replayed);
    // The new room finishes its own start before the replay is loaded, as the live room did before
    // its first tap in roundTrip.
    settle();
    result.replayed->loadFromReplay(live->replay());
    settle();
    result.replayedDigest = digest(*result.replayed);
    return result;
}

} // namespace velmora::test
