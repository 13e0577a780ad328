#pragma once
#include "escapes/HintMarker.h"
#include "escapes/Room.h"
#include "support/TestPlatform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora::test {

// Breadth-first over the states a player can reach in a room, to prove that every one of them can still
// reach the exit. A move is one tap in any view the player can get to from where the move starts, with
// any held item selected or none: going between views and picking items up in the hand are folded into
// the move, so states differ only by what the room holds, not by where the player stands. A puzzle with a
// debug solver is solved as one move; one without is played tap by tap. Transitions are off; each state is
// rebuilt from its replay prefix, as the game restores a room.
//
// Independent progress multiplies states, so where the room's bindings say what they read and write
// (escapes/Footprint.h), a state follows one move alone when that move is independent of everything
// that could still happen without it: no binding that may yet fire reads or writes what it writes, or
// writes what it or the way to its view reads, and it hides its own trigger. Doing it first then loses no
// state that can no longer reach the exit: any such state reached without it would stay stuck with it
// done as well. Every tap's changes are checked against what its bindings declare.
class SoftLockExplorer {
  public:
    struct Limits {
        int states = 2000;
        double seconds = 240;
        int workers = 1;  // processes exploring side by side
        bool fold = true; // follow one independent move alone where the bindings allow it
    };
    struct Result {
        bool passed = false;
        int states = 0;
        int moves = 0; // moves that changed the state
        int rebuilds = 0;
        int hiddenStates = 0; // states whose clean replay missed something a tap changed unseen
        int folded = 0;       // states that followed one independent move alone
        int taps = 0;
        double seconds = 0;
        std::string failure; // empty when passed; says why and gives the shortest path
    };
    using MakeRoom = std::function<RoomPtr()>;

    SoftLockExplorer(TestPlatform& platform, MakeRoom makeRoom, Limits limits)
        : _platform(platform), _makeRoom(std::move(makeRoom)), _limits(limits) {}

    // Also checks, in every state, that every held item sits in a visible, tappable cell of the item
    // column at each of these screen sizes, laid out by the skin (given to rooms built without one).
    void checkInventoryAt(std::vector<std::pair<int, int>> screens,
                          std::function<std::shared_ptr<Skin>()> skin) {
        _screens = std::move(screens);
        _skin = std::move(skin);
    }

    Result run();

    // What a state is: shown states, places, the items held (in any order, counting one being looked at in
    // its zoom), script flags, markers and the actor's lines, without the scene stack, the selected item and
    // the replay. Packed, not readable: describe() reads it back against the room.
    std::string stateKey(Room& room);
    std::string describe(const std::string& key, Room& room) const;
    // Where the player stands in that state: the scene stack, the selected item and the back button.
    static std::string positionKey(const Room& room);

  private:
    struct Candidate {
        std::string step;   // walk syntax: Document.object, #back, #actor
        bool solve = false; // a right click for the puzzle's debug solver
    };
    // A replay made of the moves alone ("clean"), and the room's own record that may also hold taps
    // that changed nothing shown ("dirty"): the clean one is tried first, being shorter.
    struct State {
        std::string key;
        std::vector<std::uint8_t> replay;
        std::vector<std::uint8_t> dirty;
        int parent = -1;
        std::vector<std::string> steps; // the move from the parent
        // The views the player can stand in within the state, found from where the move left them: a
        // view left for good (its way in used something up) must still lead out on its own.
        int views = 1;
        std::vector<std::pair<int, int>> walks; // view to view, within the state
        std::vector<std::pair<int, int>> next;  // view, then the state a move from it leads to
        std::vector<int> exitsFrom;             // views with a move that leaves the room
        std::vector<std::string> viewSteps;     // how each view is reached from the first
        bool folded = false;                    // followed one independent move alone
    };
    struct Position {
        std::vector<std::uint8_t> replay;
        std::vector<std::uint8_t> dirty;
        int from = -1; // the position whose tap `via` led here
        Candidate via;
        std::vector<std::string> steps; // navigation from the state's entry
        std::string full;
        std::vector<std::string> stack; // the documents shown
    };
    // A move that changed the state, before it is kept.
    struct Found {
        int position = 0;
        Candidate candidate;
        std::string key;
        std::vector<std::uint8_t> replay, dirty;
        std::vector<std::string> steps;
        std::string selected;
        bool hidesItself = false;
    };

    bool explore(int stateIndex);
    bool exploreInWorkers();
    // Walks there from where the room stands when it can, else rebuilds from the position's replay.
    bool moveTo(std::vector<Position>& positions, std::size_t index, const std::string& where);
    // After a tap that only moved the player: back after a push, or the hand as it was after an item
    // tap, instead of a rebuild.
    void undo(const Candidate& candidate, int stackBefore, const InteractiveSpritePtr& heldBefore);
    void rebuild(const std::vector<std::uint8_t>& replay);
    void dropRoom();
    std::vector<Candidate> candidates();
    // False when the tap could not be made.
    bool apply(const Candidate& candidate);
    std::string checkInventory();
    std::string difference(const std::string& expected, const std::string& found);
    // Items taken out of the column while their zoom document is shown, by that document's name.
    void noteZoom(const Candidate& candidate, int stackBefore, bool wasInColumn);
    // What footprints name in the room as built: kept until the next build.
    struct RoomFacts;
    const RoomFacts& facts();
    // In the item column, or shown in its zoom.
    std::vector<const InteractiveSprite*> heldItems(const Room& room) const;
    // A plain tap that hides what it taps.
    static bool mayGoAlone(const Found& move);
    // The move a state may follow alone, or -1.
    int independentMove(int stateIndex, const std::vector<Position>& positions,
                        const std::vector<Found>& found);
    // Empty when the tap changed only what the bindings of its object declare.
    std::string undeclaredChange(const std::string& before, const std::string& after,
                                 const std::string& step);
    std::string pathTo(int stateIndex, const std::vector<std::string>& extra = {}) const;
    bool fail(const std::string& why);
    bool outOfBounds();
    std::string timeLimitReached() const;

    TestPlatform& _platform;
    MakeRoom _makeRoom;
    Limits _limits;
    std::vector<std::pair<int, int>> _screens;
    std::function<std::shared_ptr<Skin>()> _skin;

    std::unordered_map<std::string, std::string> _zoomItems;
    std::unordered_map<const void*, std::uint16_t> _parentIds; // for the room being explored
    std::vector<std::string> _parentNames;
    std::unordered_map<std::string, std::uint16_t> _parentByName;
    std::vector<const HintMarker*> _markers; // of the room being explored
    bool _markersFound = false;

    // The views of the state being explored, by their full key, and the walks found between them.
    std::unordered_map<std::string, int> _seen;
    std::vector<std::vector<std::pair<int, Candidate>>> _walks;

    RoomPtr _room;
    std::string _at; // the state and position the room stands in
    bool _finished = false;
    bool _timedOut = false;
    std::shared_ptr<const RoomFacts> _facts;
    std::vector<State> _states;
    std::unordered_map<std::string, int> _index;
    Result _result;
    double _start = 0;
};

} // namespace velmora::test
