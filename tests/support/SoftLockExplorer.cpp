/*
 * Searches breadth first through the states a room can reach by taps and fails when some state can
 * no longer reach the exit. A state is what stateKey() packs. The open scenes, the selected item
 * and the back button are only a view of it, told apart by positionKey(). run() builds the room
 * and numbers the first state, explore() tries the taps of one state in each of its views,
 * directly or in forked workers, and run() then searches backwards from the exits. explore(),
 * moveTo() and undo() share the live room and _at, the full key of where it stands, and moveTo()
 * compares _at before trusting the room's position.
 */
#include "support/SoftLockExplorer.h"

#include "core/Configuration.h"
#include "escapes/HintMarker.h"
#include "runtime/App.h"
#include "runtime/SoundLibrary.h"
#include "support/ReplayHarness.h"
#include "support/ScreenTaps.h"
#include "util/Transition.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <set>
#include <sstream>
#include <unordered_set>

#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

namespace {

// Read from the steady clock, so a change of the system's time of day neither uses up nor extends
// the time limit.
double clockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// An object counts as within itself, and a null object, as when a hit test finds nothing, is
// within nothing.
bool within(const rt::DisplayObject* object, const rt::DisplayObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// Shown, and reachable by the hit test below the view: nothing on the way hides it or takes no taps.
bool tappable(const InteractiveSprite& object, const rt::DisplayObject& view) {
    if (!object.enabled() || !object.visible() || !object.mouseEnabled()) return false;
    // The walk ends below the view, so the view's own flags are not looked at. An object that is
    // not under the view is checked up to the root.
    for (const rt::Sprite* up = object.parent(); up && up != &view; up = up->parent())
        if (!up->visible() || !up->mouseChildren()) return false;
    return true;
}

// This "document.name" form is what ReplayHarness::find() is given to find the object again in a
// later build, so steps outlive the room they were taken from.
std::string stepOf(const InteractiveSprite& object) {
    return object.documentName() + "." + object.name();
}

// Names come parent first and may repeat; run() drops the repeats when it numbers them.
void collectContainers(const rt::DisplayObject& object, std::vector<std::string>& names) {
    if (!object.isContainer()) return;
    names.push_back(object.name());
    for (const auto& child : static_cast<const rt::Sprite&>(object).children())
        collectContainers(*child, names);
}

// A marker is looked into as well when it is a container, so nested markers are found too.
void collectMarkers(const rt::DisplayObject& object, std::vector<const HintMarker*>& out) {
    if (auto* marker = dynamic_cast<const HintMarker*>(&object)) out.push_back(marker);
    if (!object.isContainer()) return;
    for (const auto& child : static_cast<const rt::Sprite&>(object).children())
        collectMarkers(*child, out);
}

// Positions are rounded to whole units, so a marker moving from 12.1 to 12.4 does not make a new
// state. undeclaredChange() finds these lines by their first word, "marker".
std::string describeMarker(const HintMarker& marker) {
    char at[64];
    std::snprintf(at, sizeof at, " at %ld,%ld%s", std::lround(marker.x()), std::lround(marker.y()),
                  marker.enabled() ? " shown" : " hidden");
    return "marker in " + (marker.parent() ? marker.parent()->name() : std::string("-")) + at;
}

// Lines are compared by position and the shorter text is padded: "a", "b" against "a" alone
// reports that "b" became "(nothing)". One inserted line therefore shows up as a change of the
// line it pushed down.
std::string firstDifference(const std::string& a, const std::string& b) {
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    };
    const auto x = lines(a), y = lines(b);
    for (std::size_t k = 0; k < std::max(x.size(), y.size()); ++k) {
        const std::string la = k < x.size() ? x[k] : "(nothing)", lb = k < y.size() ? y[k] : "(nothing)";
        if (la != lb) return "\"" + la + "\" became \"" + lb + "\"";
    }
    return "no line differs";
}

} // namespace

namespace {

constexpr std::uint16_t HELD = 0xFFFF;  // in the item column, or shown in its zoom
constexpr std::uint16_t NAMED = 0xFFFE; // a parent met after the first build: its name follows
constexpr char TAIL = '\x01';           // the readable rest of a key follows

// Written in the machine's own byte order. That is enough because keys are compared only within
// one run, and forked workers share the layout.
void put(std::string& out, std::int32_t v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void put16(std::string& out, std::uint16_t v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
// Thousandths as whole numbers, so tiny floating point differences between a played and a replayed
// room do not split a state: 12.3456 and 12.3459 both become 12346.
std::int32_t milli(double v) {
    return std::abs(v) < 5e-4 ? 0 : std::int32_t(std::lround(v * 1000));
}

// Copies byte by byte because fields in a key are not aligned. When too few bytes are left, both
// the position and the value stay as they were.
template <class T> bool take(const std::string& in, std::size_t& at, T& v) {
    if (at + sizeof v > in.size()) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

// The inverse of milli() for reading: 12346 gives "12.346".
std::string fixed3(std::int32_t m) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", m / 1000.0);
    return buffer;
}

// The packed record of each object, in key order, and the readable rest.
bool splitKey(const std::string& key, std::size_t objects, std::vector<std::string_view>& out,
              std::string_view& tail) {
    // Follows the layout stateKey() writes, so a field added there has to be skipped here and read
    // in describe() as well.
    std::size_t at = 0;
    for (std::size_t k = 0; k < objects; ++k) {
        const std::size_t begin = at;
        std::uint16_t parent = 0;
        if (!take(key, at, parent)) return false;
        // A held object's record is its two-byte mark and nothing else.
        if (parent != HELD) {
            if (parent == NAMED) {
                const auto end = key.find('\0', at);
                if (end == std::string::npos) return false;
                at = end + 1;
            }
            char bits = 0;
            if (!take(key, at, bits)) return false;
            // Alpha takes four bytes and is there only for visible objects; x, y and rotation take
            // twelve. With a numbered parent a record is 2 + 1 + 4 + 12 = 19 bytes when visible
            // and 15 when not. The position may now lie past the end, hence the check that
            // follows.
            at += ((bits & 2) ? 4 : 0) + 12;
            if (at > key.size()) return false;
        }
        // The records are views into the key, so the key must outlive them.
        out.emplace_back(key.data() + begin, at - begin);
    }
    tail = std::string_view(key).substr(at);
    return true;
}

// A final newline adds no empty line, while an empty line in the middle is kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = std::min(text.find('\n', at), text.size());
        out.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// Walks the smaller set and looks up in the larger, which matters because independentMove() calls
// this for many pairs of bindings.
bool meets(const std::unordered_set<const void*>& a, const std::unordered_set<const void*>& b) {
    for (const void* o : a.size() < b.size() ? a : b)
        if ((a.size() < b.size() ? b : a).count(o)) return true;
    return false;
}

} // namespace

// What the footprints of one room build name: followers (one object shown in several views) share one
// identity, the first in key order.
struct SoftLockExplorer::RoomFacts {
    // Null entries are left out just as stateKey() leaves them out, so the k-th record of a split
    // key belongs to objects[k].
    std::vector<const InteractiveSprite*> objects; // in key order
    // From each object to the identity its group of followers shares; an object without followers
    // maps to itself.
    std::unordered_map<const void*, const void*> canon;
    std::unordered_set<const void*> items;
    // The number of bindings these facts were built from, by which facts() notices that more were
    // made.
    std::size_t bindings = 0;

    explicit RoomFacts(const Room& room) : bindings(room.bindingFootprints().size()) {
        for (const auto& scene : room.scenes())
            for (const auto& o : scene->allObjects())
                if (o) objects.push_back(o.get());
        for (const auto* o : objects) {
            // Already taken in as a follower of an earlier object, so it keeps that object's
            // identity.
            if (canon.count(Footprint::of(o))) continue;
            std::vector<const InteractiveSprite*> group{o};
            canon.emplace(Footprint::of(o), Footprint::of(o));
            // The group grows while it is walked, which brings in followers of followers. Only
            // objects that had no identity yet are added, so followers that point at each other do
            // not loop forever.
            for (std::size_t k = 0; k < group.size(); ++k)
                for (const auto& f : const_cast<InteractiveSprite*>(group[k])->followersInternal())
                    if (f && canon.emplace(Footprint::of(f), Footprint::of(o)).second)
                        group.push_back(f.get());
        }
        for (const auto& binding : room.bindingFootprints())
            for (const void* item : binding.footprint.items)
                items.insert(id(item));
    }
    // Things that are not scene objects, such as flags, the back button or null, are not in the
    // map and stand for themselves.
    const void* id(const void* object) const {
        const auto found = canon.find(object);
        return found == canon.end() ? object : found->second;
    }
    std::unordered_set<const void*> ids(const std::vector<const void*>& list) const {
        std::unordered_set<const void*> out;
        for (const void* o : list)
            out.insert(id(o));
        return out;
    }
};

// Decides which moves may be explored without the others of their state. Solver runs and the
// "#back" and "#actor" steps are left out, and the tapped object must be gone afterwards, so the
// same tap can't be made again at once.
bool SoftLockExplorer::mayGoAlone(const Found& move) {
    return !move.candidate.solve && !move.candidate.step.empty() && move.candidate.step[0] != '#' &&
           move.hidesItself;
}

// The facts hold raw pointers into the live room, so they are good for one build only and
// rebuild() drops them.
const SoftLockExplorer::RoomFacts& SoftLockExplorer::facts() {
    // Bindings made after the build would change them.
    if (!_facts || _facts->bindings != _room->bindingFootprints().size())
        _facts = std::make_shared<const RoomFacts>(*_room);
    return *_facts;
}

// An item opened in its zoom has left the column but still belongs to the player. Such items are
// recognised by the open scenes, using the names noteZoom() remembered, and an item already listed
// is not added twice.
std::vector<const InteractiveSprite*> SoftLockExplorer::heldItems(const Room& room) const {
    std::vector<const InteractiveSprite*> out;
    if (const auto& inventory = room.inventory())
        for (const auto& item : inventory->items())
            out.push_back(item.get());
    if (const auto& stack = room.sceneStack())
        for (const auto& name : stack->sceneNames())
            if (auto zoom = _zoomItems.find(name); zoom != _zoomItems.end())
                if (auto item = ReplayHarness::find(room, zoom->second);
                    item && std::find(out.begin(), out.end(), item.get()) == out.end())
                    out.push_back(item.get());
    return out;
}

// Packs one binary record for each scene object, then TAIL and readable lines for the rest. Which
// scenes are open and what is selected are left to positionKey(), so walking around stays within
// one state. The key may hold zero bytes, and splitKey() and describe() depend on the exact order
// of fields.
std::string SoftLockExplorer::stateKey(Room& room) {
    const std::vector<const InteractiveSprite*> heldObjects = heldItems(room);
    std::set<std::string> held;
    for (const auto* item : heldObjects)
        held.insert(item->name());

    std::string out;
    for (const auto& scene : room.scenes()) {
        for (const auto& o : scene->allObjects()) {
            if (!o) continue;
            // Where a held item is drawn depends on its cell or its zoom, so only the fact that it
            // is held goes into the key. Otherwise opening a zoom would count as a new state.
            if (std::find(heldObjects.begin(), heldObjects.end(), o.get()) != heldObjects.end()) {
                put16(out, HELD);
                continue;
            }
            const rt::DisplayObject* parent = o->parent();
            // Looked up by pointer first; the slower lookup by name happens once for each parent
            // and build.
            auto id = _parentIds.find(parent);
            if (id == _parentIds.end()) {
                auto known = _parentByName.find(parent ? parent->name() : std::string("-"));
                id = _parentIds.emplace(parent, known == _parentByName.end() ? NAMED : known->second).first;
            }
            put16(out, id->second);
            // run() gives "-" a number before the first key is packed, so a missing parent has one
            // and does not get here as a null pointer.
            if (id->second == NAMED) out.append(parent->name()).push_back('\0');
            // Bit 1 means enabled and bit 2 visible; splitKey() and describe() need bit 2 to know
            // whether alpha follows.
            out += char((o->enabled() ? 1 : 0) | (o->visible() ? 2 : 0));
            // Left out for an invisible object, whose alpha makes no difference to the player.
            if (o->visible()) put(out, milli(o->alpha()));
            put(out, milli(o->x()));
            put(out, milli(o->y()));
            put(out, milli(o->rotation()));
        }
    }
    out += TAIL;
    out += "inventory";
    // The names come from a sorted set, so picking up the same items in another order gives the
    // same key.
    for (const auto& name : held)
        out.append(" ").append(name);
    // Each flag adds exactly two characters after "flags"; undeclaredChange() computes a flag's
    // place from that.
    out += "\nflags";
    for (const auto& flag : room.stateBooleans())
        out += flag->enabled() ? " 1" : " 0";
    out += room.backButtonEnabled() ? "\nback enabled\n" : "\nback disabled\n";
    // Puzzles make their markers when they are bound, so one search per build finds them all.
    if (!_markersFound) {
        _markers.clear();
        for (const auto& scene : room.scenes())
            collectMarkers(scene->view(), _markers);
        _markersFound = true;
    }
    std::vector<std::string> markers;
    markers.reserve(_markers.size());
    for (const auto* marker : _markers)
        markers.push_back(describeMarker(*marker));
    // Sorted so that the order in which the markers were found has no part in the key.
    std::sort(markers.begin(), markers.end());
    for (const auto& m : markers)
        out.append(m).push_back('\n');
    // The line being spoken and the number still waiting are part of the state, so tapping the
    // actor on to the next line is a move and not a walk.
    if (const auto& actor = room.actor())
        out.append("actor ")
            .append(actor->visible() ? "shown" : "hidden")
            .append(" waiting ")
            .append(std::to_string(actor->waitingLines()))
            .append(" ")
            .append(actor->line())
            .push_back('\n');
    return out;
}

// Reads back what stateKey() packed, taking the object names from the given room. That works for a
// key from another build as long as both builds list their objects in the same order.
std::string SoftLockExplorer::describe(const std::string& key, Room& room) const {
    std::string out;
    std::size_t at = 0;
    for (const auto& scene : room.scenes()) {
        out += "document " + scene->name() + "\n";
        for (const auto& o : scene->allObjects()) {
            if (!o) continue;
            std::uint16_t parent = 0;
            if (!take(key, at, parent)) return out + "(the key ends early)\n";
            // HELD and NAMED lie beyond the table, so they give "?" here; a NAMED parent is then
            // replaced by the name stored in the key.
            std::string parentName = parent < _parentNames.size() ? _parentNames[parent] : std::string("?");
            if (parent == NAMED) {
                const auto end = key.find('\0', at);
                if (end == std::string::npos) return out + "(the key ends early)\n";
                parentName = key.substr(at, end - at);
                at = end + 1;
            }
            out += "  " + std::to_string(o->index()) + " " + o->name();
            if (parent == HELD) {
                out += " held\n";
                continue;
            }
            char bits = 0;
            std::int32_t alpha = 0, x = 0, y = 0, rotation = 0;
            if (!take(key, at, bits)) return out + "(the key ends early)\n";
            if ((bits & 2) && !take(key, at, alpha)) return out + "(the key ends early)\n";
            if (!take(key, at, x) || !take(key, at, y) || !take(key, at, rotation))
                return out + "(the key ends early)\n";
            out += (bits & 1) ? " shown" : " hidden";
            out += (bits & 2) ? " visible alpha " + fixed3(alpha) : " invisible";
            out += " at " + fixed3(x) + "," + fixed3(y) + " rot " + fixed3(rotation) + " in " + parentName +
                   "\n";
        }
    }
    // What follows the mark is plain text already and needs no decoding.
    if (at < key.size() && key[at] == TAIL) out += key.substr(at + 1);
    return out;
}

// Both keys are decoded against the live room, so one must exist when this is called.
std::string SoftLockExplorer::difference(const std::string& expected, const std::string& found) {
    return firstDifference(describe(expected, *_room), describe(found, *_room));
}

// Notes which item a zoom scene belongs to. The signs are that the item was in the column before
// the tap, that the tap opened exactly one scene, and that the item is no longer in the column.
void SoftLockExplorer::noteZoom(const Candidate& candidate, int stackBefore, bool wasInColumn) {
    const auto& inventory = _room->inventory();
    const auto& stack = _room->sceneStack();
    if (!wasInColumn || !inventory || !stack || stack->sceneRecordCount() != stackBefore + 1) return;
    auto item = ReplayHarness::find(*_room, candidate.step);
    const auto& items = inventory->items();
    // An item that stayed in the column is found there by heldItems() and needs no note.
    if (!item || std::find(items.begin(), items.end(), item) != items.end()) return;
    // The first note for a scene name stays, since emplace does not overwrite.
    if (auto top = stack->topScene()) _zoomItems.emplace(top->name(), candidate.step);
}

// Checks a played move against the footprints of the tapped object's bindings and names the first
// thing changed without being declared. An empty answer means either that all compared changes
// were declared or that there was nothing to compare with. independentMove() reasons from these
// footprints alone, so this check is what ties them to real behaviour.
std::string SoftLockExplorer::undeclaredChange(const std::string& before, const std::string& after,
                                               const std::string& step) {
    // Without a matching object there are no bindings to hold the change against.
    const auto tapped = ReplayHarness::find(*_room, step);
    if (!tapped) return "";
    const RoomFacts& facts = this->facts();
    std::unordered_set<const void*> writes;
    bool any = false;
    for (const auto& binding : _room->bindingFootprints()) {
        if (binding.trigger != tapped.get()) continue;
        if (binding.footprint.everything) return ""; // says nothing to check against
        any = true;
        // Stored by shared identity, so a binding that declares one object also covers its
        // followers in other views.
        for (const void* o : binding.footprint.writes)
            writes.insert(facts.id(o));
    }
    // No binding is triggered by this object, so no declaration can be contradicted.
    if (!any) return "";
    std::vector<std::string_view> a, b;
    std::string_view tailA, tailB;
    if (!splitKey(before, facts.objects.size(), a, tailA) || !splitKey(after, facts.objects.size(), b, tailB))
        return "";
    auto undeclared = [&](const std::string& what) {
        return "the tap " + step + " changed " + what + ", which no binding of it declares";
    };
    // Both lists have one record for each object in the same order, so comparing them index by
    // index finds the changed objects.
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k] && !writes.count(facts.id(Footprint::of(facts.objects[k]))))
            return undeclared(stepOf(*facts.objects[k]));
    const auto la = linesOf(tailA), lb = linesOf(tailB);
    // Joins all lines that begin with the given word, because there can be several "marker" lines
    // in one key.
    auto line = [](const std::vector<std::string>& lines, const std::string& start) {
        std::string out;
        for (const auto& l : lines)
            if (l.rfind(start, 0) == 0) out += l + "\n";
        return out;
    };
    const auto& flags = _room->stateBooleans();
    const std::string fa = line(la, "flags"), fb = line(lb, "flags");
    // "flags" has five characters and each flag adds a space and a digit, so flag k stands at 6 +
    // 2k: in "flags 1 0 1" flag 2 is at 10. The size checks cover a flag that one of the two keys
    // does not have.
    for (std::size_t k = 0; k < flags.size() && fa != fb; ++k)
        if (fa.size() > 6 + 2 * k && fb.size() > 6 + 2 * k && fa[6 + 2 * k] != fb[6 + 2 * k] &&
            !writes.count(Footprint::of(flags[k])))
            return undeclared("flag " + std::to_string(k));
    if (line(la, "back") != line(lb, "back") && !writes.count(Footprint::backButton()))
        return undeclared("the back button");
    if (line(la, "marker") != line(lb, "marker") && !writes.count(Footprint::markers()))
        return undeclared("a marker");
    if (line(la, "actor") != line(lb, "actor") && !writes.count(Footprint::actor()))
        return undeclared("the actor");
    return "";
}

// Picks one move that can be explored alone, because the moves left out can still be made after
// it, which saves states that differ only in the order of unrelated taps. Returns its index in the
// found moves, or -1 to explore them all. It reads what is shown and held from the live room,
// which must therefore stand in the given state.
int SoftLockExplorer::independentMove(int stateIndex, const std::vector<Position>& positions,
                                      const std::vector<Found>& found) {
    const Room& room = *_room;
    // Lines waiting to be tapped on may do anything.
    if (const auto& actor = room.actor(); actor && actor->visible() && actor->waitingLines() > 0) return -1;
    const RoomFacts& facts = this->facts();
    const auto& bindings = room.bindingFootprints();
    std::unordered_set<const void*> held;
    // The objects come in key order and emplace keeps the first, so each identity maps to the
    // object that gave it.
    std::unordered_map<const void*, const InteractiveSprite*> byId;
    for (const auto* o : facts.objects)
        byId.emplace(facts.id(Footprint::of(o)), o);
    for (const auto* item : heldItems(room))
        held.insert(facts.id(Footprint::of(item)));
    std::set<std::string> shown; // every document a view of the state shows
    for (const auto& position : positions)
        shown.insert(position.stack.begin(), position.stack.end());
    // A binding's footprint with objects replaced by their shared identities, so sets of different
    // bindings can be compared directly.
    struct Facts {
        std::unordered_set<const void*> reads, writes, needs;
        const void* trigger;
        const Room::BindingFootprint* binding;
    };
    std::vector<Facts> all;
    for (const auto& b : bindings) {
        all.push_back({facts.ids(b.footprint.reads), facts.ids(b.footprint.writes),
                       facts.ids(b.footprint.needs), facts.id(b.trigger ? Footprint::of(b.trigger) : nullptr),
                       &b});
        // A binding can fire only while its trigger can be tapped, so a change to the trigger must
        // count as touching what it reads.
        all.back().reads.insert(all.back().trigger);
    }
    // Either some footprint names it as an item or the player holds it now. Items are judged by
    // being held and not by being shown.
    auto isItem = [&](const void* o) { return facts.items.count(o) || held.count(o); };
    // Backing out changes nothing: no way into a view does anything on its way in or out.
    bool backable = room.backButtonEnabled();
    for (const auto& b : all)
        if (!b.binding->footprint.opens.empty() && (!b.writes.empty() || b.binding->footprint.everything))
            backable = false;
    // For an item this means it is in the player's hands; for another object, that it is enabled.
    // An identity with no scene object behind it counts as not shown.
    auto shownNow = [&](const void* o) {
        if (isItem(o)) return held.count(o) > 0;
        const auto sprite = byId.find(o);
        return sprite != byId.end() && sprite->second->enabled();
    };

    for (std::size_t m = 0; m < found.size(); ++m) {
        const Found& move = found[m];
        // Only into a state numbered after this one: states then grow along such moves, so they never
        // come back to one that left the rest out.
        const auto known = _index.find(move.key);
        // From state 7, a move into state 5 is passed over, while one into state 9 or into a state
        // without a number yet may be taken.
        if (!mayGoAlone(move) || (known != _index.end() && known->second <= stateIndex)) continue;
        const auto tapped = ReplayHarness::find(room, move.candidate.step);
        const auto hand = move.selected.empty() ? nullptr : ReplayHarness::find(room, move.selected);
        if (!tapped || (!move.selected.empty() && !hand)) continue;
        const void* handId = hand ? facts.id(Footprint::of(hand)) : nullptr;

        // Every change its object's bindings make is this move: with this item in the hand or none.
        std::set<int> ids;
        // The move itself depends on its object and on the back button, which the walks back to
        // other views use.
        std::unordered_set<const void*> reads{facts.id(Footprint::of(tapped)), Footprint::backButton()},
            writes;
        bool usable = true;
        for (const auto& b : all) {
            // Bindings of this object that change nothing, such as those that only open a view,
            // don't matter for the move.
            if (b.binding->trigger != tapped.get() || (b.writes.empty() && !b.binding->footprint.everything))
                continue;
            // With an item in the hand the binding must need that very item; with an empty hand it
            // must not look at the hand. Otherwise the same object tapped with another item could
            // do something else, and leaving that out would lose it.
            const bool oneWay = hand ? b.needs.count(handId) > 0 : !b.binding->footprint.readsHand;
            usable = usable && !b.binding->footprint.everything && oneWay;
            ids.insert(b.binding->id);
            reads.insert(b.reads.begin(), b.reads.end());
            writes.insert(b.writes.begin(), b.writes.end());
        }
        if (handId) reads.insert(handId);
        // A hidden ancestor makes the object untappable, so what could change an ancestor also
        // affects this move.
        for (const rt::DisplayObject* up = tapped->parent(); up; up = up->parent())
            if (auto* within = dynamic_cast<const InteractiveSprite*>(up))
                reads.insert(facts.id(Footprint::of(within)));
        // Bindings that share an id make the same change. If another object can trigger it too,
        // this tap is not the only way to it, unless the binding is a combination.
        for (const auto& b : all)
            if (ids.count(b.binding->id) && b.binding->trigger != tapped.get() && !b.binding->combination)
                usable = false;
        // Changing the back button would upset the backing out that the next check builds on.
        if (!usable || ids.empty() || writes.count(Footprint::backButton())) continue;

        // Its view and the state's first view can be reached again from the first document, each step open
        // now: whatever the player does meanwhile, backing out and walking in again leads there.
        auto reachable = [&](const std::vector<std::string>& stack) {
            // Checks each step down the stack: for scenes A, B, C something must open B from A and
            // something must open C from B. The first document is taken as given.
            for (std::size_t k = 1; k < stack.size(); ++k) {
                const Facts* way = nullptr;
                for (const auto& b : all) {
                    const auto& f = b.binding->footprint;
                    if (f.everything || ids.count(b.binding->id) ||
                        std::find(f.opens.begin(), f.opens.end(), stack[k]) == f.opens.end())
                        continue;
                    // An item can be used from the column whatever is open, while another trigger
                    // must be enabled and stand in the document just above on the way.
                    const bool open =
                        isItem(b.trigger)
                            ? held.count(b.trigger) > 0
                            : shownNow(b.trigger) && b.binding->trigger->documentName() == stack[k - 1];
                    if (!open || !std::all_of(b.needs.begin(), b.needs.end(),
                                              [&](const void* n) { return held.count(n) > 0; }))
                        continue;
                    way = &b;
                    break;
                }
                if (!way) return false;
                // What the way depends on joins the move's reads, so a binding that could close
                // the way rules out independence.
                reads.insert(way->reads.begin(), way->reads.end());
            }
            return true;
        };
        // Tested last, because a successful check adds to the reads that the comparison below
        // uses.
        usable = backable && reachable(positions[std::size_t(move.position)].stack) &&
                 reachable(positions[0].stack);
        if (!usable) continue;

        // What could still fire without it: from what is shown and held now, and what firing shows and gives.
        std::vector<bool> live(all.size(), false);
        // Objects written by a binding that may fire. Whether it shows, hides or gives them is not
        // known here, so each is taken as possibly available.
        std::unordered_set<const void*> given;
        std::set<std::string> documents = shown;
        bool anything = false;
        // Repeats until a pass adds nothing. Bindings only ever become live, so this ends after at
        // most as many growing passes as there are bindings, and it errs towards counting too many
        // as able to fire.
        for (bool grew = true; grew && !anything;) {
            grew = false;
            for (std::size_t k = 0; k < all.size() && !anything; ++k) {
                const auto& b = all[k];
                // Bindings that belong to the move itself are left out, since the question is what
                // can happen without it.
                if (live[k] || ids.count(b.binding->id)) continue;
                auto possible = [&](const void* o) { return shownNow(o) || given.count(o); };
                const bool inView =
                    isItem(b.trigger) ||
                    documents.count(b.binding->trigger ? b.binding->trigger->documentName() : std::string());
                if (!b.trigger || !possible(b.trigger) || !inView ||
                    !std::all_of(b.needs.begin(), b.needs.end(), possible))
                    continue;
                live[k] = grew = true;
                anything = b.binding->footprint.everything;
                // What this binding changes and opens may let further bindings fire, including
                // ones already passed over in this pass, hence the outer loop.
                given.insert(b.writes.begin(), b.writes.end());
                documents.insert(b.binding->footprint.opens.begin(), b.binding->footprint.opens.end());
            }
        }
        if (anything) return -1; // a binding that may do anything may yet fire: nothing is independent of it
        bool independent = true;
        // Neither side may write what the other reads: no other tap can then disturb this move,
        // and this move can't take another tap away.
        for (std::size_t k = 0; k < all.size() && independent; ++k)
            if (live[k]) independent = !meets(all[k].writes, reads) && !meets(writes, all[k].reads);
        if (independent) return int(m);
    }
    return -1;
}

// The part of the situation that stateKey() leaves out. Appended to a state key it tells apart the
// views of one state, such as the same room with a different item selected.
std::string SoftLockExplorer::positionKey(const Room& room) {
    std::string out = "scenes";
    if (const auto& stack = room.sceneStack())
        for (const auto& name : stack->sceneNames())
            out += " " + name;
    const auto& inventory = room.inventory();
    out += "\nselected ";
    out += inventory && inventory->selectedItem() ? inventory->selectedItem()->name() : "-";
    out += room.backButton().visible() ? "\nback shown\n" : "\nback hidden\n";
    return out;
}

// The room leaves the stage before it is disposed of, so no frame runs with a disposed room on the
// stage. With no room this does nothing, which the first build relies on.
void SoftLockExplorer::dropRoom() {
    if (!_room) return;
    _platform.stage().removeChild(_room.get());
    _room->dispose();
    _room.reset();
}

void SoftLockExplorer::rebuild(const std::vector<std::uint8_t>& replay) {
    auto room = _makeRoom(); // before the old one goes, so the built-in pictures stay decoded
    dropRoom();
    // These caches hold pointers into the old room. The numbering of parent names is kept, because
    // keys from different builds have to compare equal.
    _parentIds.clear();
    _markersFound = false;
    _facts.reset();
    _room = std::move(room);
    // Listens before the replay is loaded, so a replay that finishes the room is noticed as well.
    _room->addEventListener(Room::ROOM_FINISHED, [this](rt::Event&) { _finished = true; });
    _finished = false;
    _platform.stage().addChild(_room);
    _platform.frame();
    if (replay.size() > 2) _room->loadFromReplay(replay);
    _platform.frame();
    ++_result.rebuilds;
}

// Follows the parent links from the state up to the first one and then reverses the list. The
// extra steps go in first so that they end up last. Taps that belong to one move share a numbered
// line, joined by commas.
std::string SoftLockExplorer::pathTo(int stateIndex, const std::vector<std::string>& extra) const {
    std::vector<std::string> moves;
    auto join = [](const std::vector<std::string>& steps) {
        std::string line;
        for (const auto& s : steps)
            line += (line.empty() ? "" : ", ") + s;
        return line;
    };
    if (!extra.empty()) moves.push_back(join(extra));
    for (int i = stateIndex; i > 0; i = _states[i].parent)
        moves.push_back(join(_states[i].steps));
    std::reverse(moves.begin(), moves.end());
    std::string out;
    for (std::size_t k = 0; k < moves.size(); ++k)
        out += "  " + std::to_string(k + 1) + ". " + moves[k] + "\n";
    return out.empty() ? "  (the room as it starts)\n" : out;
}

// Only the first failure is kept, because later ones are often its consequences. The constant
// false lets callers return the result directly.
bool SoftLockExplorer::fail(const std::string& why) {
    if (_result.failure.empty()) _result.failure = why;
    return false;
}

// The flag tells a timeout from other failures, so that a worker can report it separately to the
// parent process.
bool SoftLockExplorer::outOfBounds() {
    if (clockSeconds() - _start <= _limits.seconds) return false;
    _timedOut = true;
    return !fail(timeLimitReached());
}

std::string SoftLockExplorer::timeLimitReached() const {
    // A stream prints a limit of 1.5 as "1.5", where std::to_string would give "1.500000".
    std::ostringstream limit;
    limit << _limits.seconds;
    return "the time limit of " + limit.str() + " s was reached with " + std::to_string(_states.size()) +
           " states found; raise \"seconds\" if the level needs it";
}

// Brings the live room to one view of the current state by the cheapest means that works: staying
// put, walking by known taps, or building the room anew and replaying. Afterwards _at equals the
// view's full key, or the method has failed.
bool SoftLockExplorer::moveTo(std::vector<Position>& positions, std::size_t index, const std::string& where) {
    Position& position = positions[index];
    if (_room && !_finished && _at == position.full) return true;
    // Within the state, along the shortest known walk from the view the room stands in.
    if (auto from = _room && !_finished ? _seen.find(_at) : _seen.end(); from != _seen.end()) {
        // Holds the view each one was reached from: -2 means not reached and -1 marks the start.
        // The search goes in order of distance, so the first way found has the fewest taps.
        std::vector<int> back(positions.size(), -2);
        std::vector<int> queue{from->second};
        back[from->second] = -1;
        for (std::size_t q = 0; q < queue.size() && back[index] == -2; ++q)
            for (const auto& [to, via] : _walks[queue[q]])
                if (back[to] == -2) {
                    back[to] = queue[q];
                    queue.push_back(to);
                }
        if (back[index] != -2) {
            std::vector<std::pair<int, int>> path; // (from, to)
            // Collected from the target back to the start, which is why the loop below runs
            // through it in reverse.
            for (int k = int(index); back[k] != -1; k = back[k])
                path.emplace_back(back[k], k);
            bool walked = true;
            for (auto step = path.rbegin(); walked && step != path.rend(); ++step) {
                const auto& edges = _walks[step->first];
                const auto edge = std::find_if(edges.begin(), edges.end(),
                                               [&](const auto& e) { return e.first == step->second; });
                // Each tap is checked to land in the view it led to before. If one does not, or
                // the room finishes, the walk is given up and the room is rebuilt.
                walked = apply(edge->second) && !_finished;
                _at = walked ? stateKey(*_room) + positionKey(*_room) : "";
                walked = walked && _at == positions[step->second].full;
            }
            if (walked) return true;
        }
    }
    rebuild(position.replay);
    _at = stateKey(*_room) + positionKey(*_room);
    if (_at == position.full) return true;
    // The clean replay holds only the taps on the way to this view, the dirty one everything the
    // room had recorded, detours included. If only the dirty one leads back, something the key
    // does not show mattered, so it is counted and used from then on.
    if (position.dirty != position.replay) {
        rebuild(position.dirty);
        _at = stateKey(*_room) + positionKey(*_room);
        if (_at == position.full) {
            ++_result.hiddenStates;
            position.replay = position.dirty;
            return true;
        }
    }
    return fail("replaying the taps that led to " + where +
                " does not give the state they gave when played: " + difference(position.full, _at));
}

// Tries to take back a change of view with one tap, so the next candidate needs no walk or
// rebuild. It need not succeed: _at is packed anew from the room, and moveTo() deals with any
// other outcome.
void SoftLockExplorer::undo(const Candidate& candidate, int stackBefore,
                            const InteractiveSpritePtr& heldBefore) {
    const auto& inventory = _room->inventory();
    const auto& stack = _room->sceneStack();
    if (!inventory || !stack) return;
    const InteractiveSpritePtr held = inventory->selectedItem();
    // The tap selected this item. Tapping the item selected before brings that one back; if there
    // was none, tapping the same item again puts it down.
    if (held != heldBefore && ReplayHarness::find(*_room, candidate.step) == held && held) {
        apply(heldBefore ? Candidate{stepOf(*heldBefore), false} : candidate);
    } else if (held != heldBefore && !held && heldBefore && inventory->hasItem(heldBefore)) {
        apply({stepOf(*heldBefore), false}); // put down by the tap: picked up again
    } else if (stack->sceneRecordCount() == stackBefore + 1 && _room->backButton().visible()) {
        apply({"#back", false});
    } else {
        return; // nothing simple takes it back; the next tap walks or rebuilds
    }
    _at = _finished ? "" : stateKey(*_room) + positionKey(*_room);
}

// Lists the taps open to the player now: objects of the top scene, items in the column, the back
// button and an actor with lines waiting. The order decides how new states are numbered.
std::vector<SoftLockExplorer::Candidate> SoftLockExplorer::candidates() {
    std::vector<Candidate> out;
    if (auto top = _room->sceneStack() ? _room->sceneStack()->topScene() : nullptr) {
        for (const auto& object : top->allObjects()) {
            // Without a listener for the end of a tap the object can't react, so trying it would
            // only cost time.
            if (!object || !object->hasEventListener(rt::events::MOUSE_UP) || !tappable(*object, top->view()))
                continue;
            // The flag asks for the debug solver where one is attached, so a puzzle is solved in
            // one move instead of being searched tap by tap.
            out.push_back({stepOf(*object), object->hasEventListener(rt::events::RIGHT_CLICK)});
        }
    }
    if (const auto& inventory = _room->inventory())
        for (const auto& item : inventory->items())
            out.push_back({stepOf(*item), false});
    if (_room->backButton().visible()) out.push_back({"#back", false});
    if (const auto& actor = _room->actor(); actor && actor->visible() && actor->waitingLines() > 0)
        out.push_back({"#actor", false});
    return out;
}

// Makes one step and runs one frame, so that what the tap set off has been handled before a key is
// packed. Returns false if the object is not there or the tap raised an exception; only then is a
// failure noted here.
bool SoftLockExplorer::apply(const Candidate& candidate) {
    try {
        if (candidate.step == "#back") {
            TestPlatform::tap(_room->backButton());
        } else if (candidate.step == "#actor") {
            _room->actor()->simulateClick();
        } else {
            auto object = ReplayHarness::find(*_room, candidate.step);
            if (!object) return false;
            if (candidate.solve) {
                rt::MouseEvent solve(rt::events::RIGHT_CLICK, 0, 0);
                object->dispatchEvent(solve);
            } else {
                TestPlatform::tap(*object);
            }
        }
    } catch (const std::exception& e) {
        return fail(candidate.step + " raised: " + e.what());
    }
    _platform.frame();
    ++_result.taps;
    return true;
}

// Checks at each screen size that a tap on the middle of every item's cell would reach that item.
// Returns the first problem, or an empty text.
std::string SoftLockExplorer::checkInventory() {
    const auto& inventory = _room->inventory();
    if (!inventory || inventory->items().empty() || _screens.empty()) return "";
    if (!_room->skin() && _skin) _room->setSkin(_skin()); // laid out only when looked at: builds stay quick
    std::string problem;
    for (const auto& [w, h] : _screens) {
        Configuration::screenWidth = w;
        Configuration::screenHeight = h;
        _platform.stage().resize(w, h);
        if (_room->skin()) _room->skin()->refresh();
        for (const auto& item : inventory->items()) {
            // The hit area is what takes the taps where one is set, so its middle is measured
            // instead of the picture's.
            const rt::DisplayObject* cell = item->hitArea() ? item->hitArea() : item.get();
            const rt::Rect b = cell->getBounds(nullptr);
            const rt::Point centre{b.x + b.width / 2, b.y + b.height / 2};
            const std::string where =
                "at " + std::to_string(w) + " x " + std::to_string(h) + " the cell of " + stepOf(*item);
            // Phrased as a negation so that a size that is not a number fails too. Below, a middle
            // at exactly the width already counts as off: on a screen 800 wide the last place is
            // just under 800. A hit on a child of the item counts as a hit on the item.
            if (!(b.width > 0 && b.height > 0))
                problem = where + " has no extent";
            else if (centre.x < 0 || centre.y < 0 || centre.x >= w || centre.y >= h)
                problem = where + " lies off the screen";
            else if (const auto* hit = rt::hitTest(&_platform.stage(), centre); !within(hit, item.get()))
                problem = where + " is covered there by " + ScreenTaps::pathOf(hit);
            if (!problem.empty()) break;
        }
        if (!problem.empty()) break;
    }
    // Back to the size run() started with, also after a problem, so the taps that follow are
    // played in the usual layout.
    const auto [w, h] = _screens.front();
    Configuration::screenWidth = w;
    Configuration::screenHeight = h;
    _platform.stage().resize(w, h);
    if (_room->skin()) _room->skin()->refresh();
    return problem;
}

// Tries each candidate in each view of one state. A tap that keeps the state adds a view, one that
// changes it is a move, and one that finishes the room is an exit. The moves are collected first
// and turned into states at the end, because folding has to see all of them.
bool SoftLockExplorer::explore(int stateIndex) {
    const std::string key = _states[stateIndex].key;
    std::vector<Position> positions;
    // View 0 is how the room stands on entering the state; moves from other states arrive here.
    positions.push_back({_states[stateIndex].replay, _states[stateIndex].dirty, -1, {}, {}, "", {}});
    rebuild(positions[0].replay);
    // The clean replay may miss something the key does not show; then the full recording is tried,
    // as in moveTo().
    if (stateKey(*_room) != key && positions[0].dirty != positions[0].replay) {
        ++_result.hiddenStates;
        positions[0].replay = positions[0].dirty;
        rebuild(positions[0].replay);
    }
    if (stateKey(*_room) != key)
        return fail("replaying the moves to this state does not give the state they gave when played:\n" +
                    pathTo(stateIndex) + "  " + difference(key, stateKey(*_room)));
    // One check for each state is enough, since the held items are the same in all its views.
    if (std::string problem = checkInventory(); !problem.empty())
        return fail("an item can't be tapped: " + problem + ", after these moves:\n" + pathTo(stateIndex));
    _at = stateKey(*_room) + positionKey(*_room);
    positions[0].full = _at;
    auto shownDocuments = [&] {
        return _room->sceneStack() ? _room->sceneStack()->sceneNames() : std::vector<std::string>{};
    };
    positions[0].stack = shownDocuments();
    // Both belong to the current state only: the views by full key, and the taps leading from one
    // view to another.
    _seen = {{_at, 0}};
    _walks.assign(1, {});
    std::vector<Found> found;

    // New views are appended while this runs, so they are reached by index; a reference could be
    // left dangling.
    for (std::size_t p = 0; p < positions.size(); ++p) {
        if (!moveTo(positions, p, "a view of state " + std::to_string(stateIndex))) return false;
        std::vector<Candidate> moves = candidates();
        for (std::size_t m = 0; m < moves.size(); ++m) {
            // A copy, because the list of moves may grow below and move its elements.
            const Candidate candidate = moves[m];
            if (outOfBounds()) return false;
            // The candidate before may have left the room in another view or another state.
            if (!moveTo(positions, p, "a view of state " + std::to_string(stateIndex))) return false;
            const auto before = _room->replay().size();
            const int stackBefore = _room->sceneStack() ? _room->sceneStack()->sceneRecordCount() : 0;
            const InteractiveSpritePtr heldBefore =
                _room->inventory() ? _room->inventory()->selectedItem() : nullptr;
            // Appends only what this tap recorded to the view's own replay. If that has 40 bytes
            // and the room's recording grew from 100 to 106, the result has 46, while the dirty
            // replay has all 106.
            auto extended = [&] {
                auto replay = positions[p].replay;
                replay.insert(replay.end(), _room->replay().begin() + long(before), _room->replay().end());
                return replay;
            };
            // Asked before the tap, which may take the item out of the column.
            bool inColumn = false;
            if (const auto& inventory = _room->inventory())
                for (const auto& item : inventory->items())
                    inColumn = inColumn || stepOf(*item) == candidate.step;
            // If the tap raised an exception that message is already stored, and this more general
            // one does not replace it.
            if (!apply(candidate)) return fail("the tap " + candidate.step + " could not be made");
            // Must come before the key is packed: heldItems() needs the note to see an item in its
            // new zoom as held, and without it opening the zoom would look like a move.
            if (!_finished) noteZoom(candidate, stackBefore, inColumn);
            std::vector<std::string> steps = positions[p].steps;
            steps.push_back(candidate.solve ? candidate.step + " (solved by its debug solver)"
                                            : candidate.step);
            // No key is packed for a finished room; the exit is noted for this view, and moveTo()
            // will rebuild.
            if (_finished) {
                _states[stateIndex].exitsFrom.push_back(int(p));
                continue;
            }
            // A puzzle its solver can't solve here is played tap by tap.
            auto playInstead = [&] {
                // Appended at the end, so the plain tap is tried after the other candidates of
                // this view.
                if (candidate.solve) moves.push_back({candidate.step, false});
            };
            if (_room->replay().size() == before) {
                playInstead();
                continue; // nothing ran
            }
            const std::string newKey = stateKey(*_room);
            _at = newKey + positionKey(*_room);
            // Something was recorded, but neither the state nor the view is different.
            if (_at == positions[p].full) {
                playInstead();
                continue;
            }
            if (newKey == key) {
                // A new view gets the next free index, which is the one it takes when it is
                // appended below.
                auto [view, fresh] = _seen.emplace(_at, int(positions.size()));
                if (fresh) {
                    positions.push_back(
                        {extended(), _room->replay(), int(p), candidate, steps, _at, shownDocuments()});
                    // Kept as long as the list of views, so each view has its own list of walks.
                    _walks.emplace_back();
                }
                // Walks to views already known are recorded too: the search for the exit in run()
                // and the shortest walks in moveTo() need every way between views.
                _states[stateIndex].walks.emplace_back(int(p), view->second);
                _walks[p].emplace_back(view->second, candidate);
                undo(candidate, stackBefore, heldBefore);
                continue;
            }
            ++_result.moves;
            // The check needs the room as the tap left it, so it runs before anything moves on.
            if (std::string undeclared = undeclaredChange(key, newKey, candidate.step); !undeclared.empty())
                return fail(undeclared + ", after these moves:\n" + pathTo(stateIndex, steps));
            Found move{int(p),
                       candidate,
                       newKey,
                       extended(),
                       _room->replay(),
                       steps,
                       heldBefore ? stepOf(*heldBefore) : "",
                       false};
            if (auto tapped = ReplayHarness::find(*_room, candidate.step)) {
                const auto held = heldItems(*_room);
                // An item from the column counts as gone when it is no longer held, another object
                // when it is no longer enabled.
                move.hidesItself = inColumn ? std::find(held.begin(), held.end(), tapped.get()) == held.end()
                                            : !tapped->enabled();
            }
            found.push_back(std::move(move));
        }
    }
    int alone = -1;
    if (_limits.fold && std::any_of(found.begin(), found.end(), mayGoAlone) &&
        moveTo(positions, 0, "state " + std::to_string(stateIndex)))
        alone = independentMove(stateIndex, positions, found);
    // Covers a failed return to the first view just above, where moveTo() has noted the reason.
    if (!_result.failure.empty()) return false;
    for (const Found& move : found) {
        // Other moves into the same state are kept beside the chosen one, since they cost no
        // further state.
        if (alone >= 0 && move.key != found[std::size_t(alone)].key) continue;
        auto known = _index.find(move.key);
        int next;
        if (known != _index.end()) {
            next = known->second;
        } else {
            if (int(_states.size()) >= _limits.states)
                return fail("the state limit of " + std::to_string(_limits.states) +
                            " was reached; raise \"states\" if the level really has more");
            next = int(_states.size());
            _index.emplace(move.key, next);
            State state;
            state.key = move.key;
            // The move that finds a state first provides its replay, its parent and the steps
            // shown in messages; later ways in add only an edge.
            state.replay = move.replay;
            state.dirty = move.dirty;
            state.parent = stateIndex;
            state.steps = move.steps;
            _states.push_back(std::move(state));
        }
        // Reached by index, because adding a state may have moved the others in memory.
        _states[stateIndex].next.emplace_back(move.position, next);
    }
    State& state = _states[stateIndex];
    state.folded = alone >= 0;
    _result.folded += state.folded;
    state.views = int(positions.size());
    for (const auto& position : positions) {
        std::string line;
        for (const auto& step : position.steps)
            line += (line.empty() ? "" : ", ") + step;
        state.viewSteps.push_back(line);
    }
    return true;
}

namespace {

// Packs a worker's results as eight-byte numbers and texts with their length in front. There are
// no field names, so Reader has to take the values in exactly the order in which they were
// written.
struct Writer {
    std::string out;
    void number(std::int64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void text(const std::string& t) {
        number(std::int64_t(t.size()));
        out += t;
    }
    void bytes(const std::vector<std::uint8_t>& b) { text(std::string(b.begin(), b.end())); }
    void texts(const std::vector<std::string>& list) {
        number(std::int64_t(list.size()));
        for (const auto& t : list)
            text(t);
    }
    void pairs(const std::vector<std::pair<int, int>>& list) {
        number(std::int64_t(list.size()));
        for (auto [a, b] : list)
            number(a), number(b);
    }
};

// Unpacks what Writer wrote. Once a read fails, ok stays false and further numbers are 0, so a
// caller can read a whole group and check once. It refers to the text without copying it, so that
// text must stay in place.
struct Reader {
    const std::string& in;
    std::size_t at = 0;
    bool ok = true;
    std::int64_t number() {
        std::int64_t v = 0;
        ok = ok && take(in, at, v);
        return v;
    }
    std::string text() {
        const auto n = std::size_t(number());
        if (!ok || at + n > in.size()) return ok = false, "";
        at += n;
        return in.substr(at - n, n);
    }
    std::vector<std::uint8_t> bytes() {
        const std::string t = text();
        return {t.begin(), t.end()};
    }
    std::vector<std::string> texts() {
        // A negative count is taken as none.
        std::vector<std::string> list(std::size_t(std::max<std::int64_t>(0, number())));
        for (auto& t : list)
            t = text();
        return list;
    }
    std::vector<std::pair<int, int>> pairs() {
        std::vector<std::pair<int, int>> list(std::size_t(std::max<std::int64_t>(0, number())));
        for (auto& [a, b] : list)
            a = int(number()), b = int(number());
        return list;
    }
};

} // namespace

// The states found so far are explored a layer at a time: each worker, forked with everything found
// until then, explores every n-th state of the layer and writes down what it found; the results are
// taken in the order of the states, so the states are numbered as one process would number them.
bool SoftLockExplorer::exploreInWorkers() {
    // States found while a layer is explored lie beyond its end and form the next layer.
    for (std::size_t low = 0; low < _states.size();) {
        const std::size_t high = _states.size();
        const std::size_t n = std::min<std::size_t>(std::size_t(_limits.workers), high - low);
        if (n < 2) {
            // A layer of one state, such as the first, is explored in this process, since forking
            // would gain nothing.
            for (; low < high; ++low)
                if (!explore(int(low))) return false;
            continue;
        }
        std::vector<FILE*> files(n, nullptr);
        std::vector<pid_t> pids(n, -1);
        for (std::size_t w = 0; w < n; ++w) {
            // A file, unlike a pipe, does not fill up, so a worker can write all its results and
            // end before anyone reads them.
            files[w] = std::tmpfile();
            if (!files[w]) return fail("no file for a worker's results");
            // Emptied before the fork, so that pending output is not copied into the worker and
            // written twice.
            std::fflush(nullptr);
            pids[w] = fork();
            if (pids[w] == 0) {
                _limits.states = std::numeric_limits<int>::max(); // counted when the results are taken
                // The worker inherits the counts so far; only the difference is its own share, and
                // the parent process adds those up.
                const Result before = _result;
                Writer record;
                std::unordered_set<int> described;
                // With three workers and a layer of states 10 to 16, worker 1 takes 11 and 14.
                for (std::size_t i = low + w; i < high; i += n) {
                    const bool passed = explore(int(i));
                    const State& state = _states[i];
                    record.number(std::int64_t(i));
                    // 1 means explored, 2 out of time and 0 any other failure.
                    record.number(passed ? 1 : _timedOut ? 2 : 0);
                    record.text(_result.failure);
                    if (!passed) break;
                    record.number(state.views);
                    record.pairs(state.walks);
                    record.number(std::int64_t(state.exitsFrom.size()));
                    for (int view : state.exitsFrom)
                        record.number(view);
                    record.texts(state.viewSteps);
                    record.number(state.folded);
                    record.number(std::int64_t(state.next.size()));
                    for (auto [view, next] : state.next) {
                        record.number(view);
                        // Numbers below the end of the layer mean the same in every process.
                        // Higher ones were given by this worker alone, so such a state is sent as
                        // -1 and its key.
                        const bool found = std::size_t(next) < high;
                        record.number(found ? next : -1);
                        if (found) continue;
                        const State& fresh = _states[std::size_t(next)];
                        record.text(fresh.key);
                        // A state this worker met before is sent by key only, because its replays
                        // can be long.
                        const bool first = described.insert(next).second;
                        record.number(first);
                        if (!first) continue;
                        record.bytes(fresh.replay);
                        record.bytes(fresh.dirty);
                        record.texts(fresh.steps);
                    }
                }
                // Marks the end of the states; a state number can't be negative.
                record.number(-1);
                record.number(_result.moves - before.moves);
                record.number(_result.rebuilds - before.rebuilds);
                record.number(_result.taps - before.taps);
                record.number(_result.hiddenStates - before.hiddenStates);
                record.number(_result.folded - before.folded);
                record.number(std::int64_t(_zoomItems.size()));
                for (const auto& [scene, item] : _zoomItems)
                    record.text(scene), record.text(item);
                const bool written =
                    std::fwrite(record.out.data(), 1, record.out.size(), files[w]) == record.out.size() &&
                    std::fflush(files[w]) == 0;
                // Ends at once, without the destructors and exit handlers that belong to the
                // parent process.
                _exit(written ? 0 : 3);
            }
            if (pids[w] < 0) return fail("a worker could not be started");
        }
        std::vector<std::string> results(n);
        bool allDone = true;
        for (std::size_t w = 0; w < n; ++w) {
            int status = 0;
            // All workers are waited for and all files closed before a failure is reported.
            waitpid(pids[w], &status, 0);
            allDone = allDone && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            // A file's position is shared across a fork, so it stands where the worker stopped
            // writing.
            std::rewind(files[w]);
            char buffer[1 << 16];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, files[w])) > 0;)
                results[w].append(buffer, got);
            std::fclose(files[w]);
        }
        if (!allDone)
            return fail("a worker exploring states " + std::to_string(low) + " to " +
                        std::to_string(high - 1) + " stopped before writing its results");

        std::vector<Reader> readers;
        for (const auto& r : results)
            readers.push_back({r});
        for (std::size_t i = low; i < high; ++i) {
            // The same dealing as in the workers: in a layer from 10 with three workers, state 13
            // comes from worker 0.
            Reader& in = readers[(i - low) % n];
            if (std::size_t(in.number()) != i || !in.ok) return fail("a worker's results are damaged");
            const auto verdict = in.number();
            const std::string failure = in.text();
            if (verdict == 2) return fail(timeLimitReached()); // with what all workers found so far
            // States are taken in order, so the failure reported is that of the lowest numbered
            // state.
            if (verdict != 1) return fail(failure);
            // Good only until a state is added below, which may move the list; after that the
            // state is reached by index.
            State& state = _states[i];
            state.views = int(in.number());
            state.walks = in.pairs();
            state.exitsFrom.resize(std::size_t(std::max<std::int64_t>(0, in.number())));
            for (int& view : state.exitsFrom)
                view = int(in.number());
            state.viewSteps = in.texts();
            state.folded = in.number() != 0;
            const auto nexts = std::max<std::int64_t>(0, in.number());
            for (std::int64_t k = 0; k < nexts && in.ok; ++k) {
                const int view = int(in.number());
                int next = int(in.number());
                if (next < 0) {
                    std::string key = in.text();
                    const bool described = in.number() != 0;
                    State fresh;
                    if (described) {
                        fresh.replay = in.bytes();
                        fresh.dirty = in.bytes();
                        fresh.steps = in.texts();
                    }
                    // Another worker, or an earlier state, may have led here too. The number
                    // already given stands and the second description is dropped.
                    if (auto found = _index.find(key); found != _index.end()) {
                        next = found->second;
                    } else {
                        // A worker describes a state at its first mention, and its states are
                        // taken in order, so a key without a description must be known by now.
                        if (!described) return fail("a worker's results are damaged");
                        if (int(_states.size()) >= _limits.states)
                            return fail("the state limit of " + std::to_string(_limits.states) +
                                        " was reached; raise \"states\" if the level really has more");
                        next = int(_states.size());
                        fresh.key = key;
                        fresh.parent = int(i);
                        _index.emplace(std::move(key), next);
                        _states.push_back(std::move(fresh));
                    }
                }
                _states[i].next.emplace_back(view, next);
            }
            if (!in.ok) return fail("a worker's results are damaged");
        }
        for (auto& in : readers) {
            if (in.number() != -1) return fail("a worker's results are damaged");
            _result.moves += int(in.number());
            _result.rebuilds += int(in.number());
            _result.taps += int(in.number());
            _result.hiddenStates += int(in.number());
            _result.folded += int(in.number());
            for (auto z = in.number(); z > 0 && in.ok; --z) {
                // Read in its own statement, because the order in which the arguments of one call
                // are evaluated is not fixed.
                std::string scene = in.text();
                _zoomItems.emplace(std::move(scene), in.text());
            }
            if (!in.ok) return fail("a worker's results are damaged");
        }
        low = high;
    }
    return true;
}

// Sets up quiet, fast conditions, explores all states, looks for states that can't reach the exit,
// and puts the changed global settings back whether the search passed or not.
SoftLockExplorer::Result SoftLockExplorer::run() {
    _start = clockSeconds();
    const bool oldTransitions = Transition::enabled;
    const bool oldDebug = rt::App::instance().debugRuntime;
    const int oldWidth = Configuration::screenWidth, oldHeight = Configuration::screenHeight;
    // The volume is touched only if the sound group exists, both here and when it is restored.
    const bool quiet = rt::SoundLibrary::hasGroup(Configuration::soundGroup);
    const double oldVolume = quiet ? rt::SoundLibrary::groupVolume(Configuration::soundGroup) : 0;
    if (quiet) rt::SoundLibrary::setGroupVolume(Configuration::soundGroup, 0);
    Transition::enabled = false;
    rt::App::instance().debugRuntime = true; // puzzles attach their debug solvers
    if (!_screens.empty()) {
        Configuration::screenWidth = _screens.front().first;
        Configuration::screenHeight = _screens.front().second;
        _platform.stage().resize(_screens.front().first, _screens.front().second);
    }

    // Built only after the settings above, because the puzzles attach their solvers depending on
    // them.
    rebuild({});
    // Parent names are numbered once, from the first build, so that every worker packs keys alike.
    std::vector<std::string> names{"-"};
    collectContainers(_platform.stage(), names);
    for (const auto& scene : _room->scenes())
        collectContainers(scene->view(), names);
    // Numbering stops below NAMED, so a number can't be mistaken for one of the two marks.
    // Containers with the same name share a number and are not told apart in a key.
    for (const auto& name : names)
        if (_parentNames.size() < NAMED &&
            _parentByName.emplace(name, std::uint16_t(_parentNames.size())).second)
            _parentNames.push_back(name);
    _parentIds.clear();
    State first;
    first.key = stateKey(*_room);
    first.replay = first.dirty = _room->replay();
    _states.push_back(std::move(first));
    _index.emplace(_states[0].key, 0);
    bool ok = true;
    if (_limits.workers > 1) {
        ok = exploreInWorkers();
    } else {
        // The list grows while it is walked, and the search ends when a pass over it finds nothing
        // new.
        for (std::size_t i = 0; ok && i < _states.size(); ++i)
            ok = explore(int(i));
    }

    if (ok) {
        // Which views of which states can still get out: back from those with a move that leaves.
        std::vector<int> base(_states.size() + 1, 0);
        // Gives each view of each state one number. With 1, 3 and 2 views the bases are 0, 1, 4
        // and 6, so view 2 of state 1 is node 3.
        for (std::size_t i = 0; i < _states.size(); ++i)
            base[i + 1] = base[i] + _states[i].views;
        // Edges are stored backwards: for each node, the nodes that lead to it.
        std::vector<std::vector<int>> from(std::size_t(base.back()));
        std::vector<bool> out(from.size(), false);
        std::vector<int> queue;
        for (std::size_t i = 0; i < _states.size(); ++i) {
            const State& state = _states[i];
            for (auto [a, b] : state.walks)
                from[base[i] + b].push_back(base[i] + a);
            // A move enters the next state in its view 0, which is the node at that state's base.
            for (auto [view, n] : state.next)
                from[base[n]].push_back(base[i] + view);
            for (int view : state.exitsFrom)
                if (!out[base[i] + view]) {
                    out[base[i] + view] = true;
                    queue.push_back(base[i] + view);
                }
        }
        // Spreads from the exits to whatever leads to them. A node still unmarked afterwards has
        // no way out.
        for (std::size_t q = 0; q < queue.size(); ++q)
            for (int p : from[queue[q]])
                if (!out[p]) {
                    out[p] = true;
                    queue.push_back(p);
                }
        // States are numbered in the order found, so the first stuck one has the shortest path.
        const auto stuck = std::find(out.begin(), out.end(), false);
        if (stuck != out.end()) {
            const int node = int(stuck - out.begin());
            // Finds the state a node belongs to. With bases 0, 1, 4 and 6, node 3 lies below the
            // base at index 2, so it is in state 1, and 3 - 1 gives view 2.
            const int s = int(std::upper_bound(base.begin(), base.end(), node) - base.begin()) - 1;
            const int view = node - base[s];
            // Counts states with at least one stuck view, not the views themselves.
            int count = 0;
            for (std::size_t i = 0; i < _states.size(); ++i)
                count += std::find(out.begin() + base[i], out.begin() + base[i + 1], false) !=
                         out.begin() + base[i + 1];
            std::vector<std::string> extra;
            // Only a view other than the first needs the walk to it added, since the path already
            // ends in view 0.
            if (view > 0) extra.push_back(_states[s].viewSteps[view] + " (then no way leads back)");
            ok = fail(std::to_string(count) + " of " + std::to_string(_states.size()) +
                      " states can no longer reach the exit; the nearest, after these moves:\n" +
                      pathTo(s, extra));
        }
    }

    // The room goes while the settings it was built with are still in force.
    dropRoom();
    if (quiet) rt::SoundLibrary::setGroupVolume(Configuration::soundGroup, oldVolume);
    Transition::enabled = oldTransitions;
    rt::App::instance().debugRuntime = oldDebug;
    Configuration::screenWidth = oldWidth;
    Configuration::screenHeight = oldHeight;
    _result.passed = ok;
    _result.states = int(_states.size());
    _result.seconds = clockSeconds() - _start;
    return _result;
}

} // namespace velmora::test
