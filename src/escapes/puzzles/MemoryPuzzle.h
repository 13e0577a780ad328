#pragma once
#include "escapes/puzzles/PuzzleSupport.h"
#include "escapes/puzzles/Series.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

class Room;

// Pairs of cards, each card a series of faces. Card k of list X pairs with card k of list Y.
class MemoryPuzzle : public std::enable_shared_from_this<MemoryPuzzle> {
  public:
    struct Card {
        InteractiveSpritePtr sprite;
        std::unique_ptr<Series> series;
        int pair;
    };

    MemoryPuzzle(Room& room, const std::vector<InteractiveSpritePtr>& cardsX,
                 const puzzles::SpriteLists& combinationsX, const std::vector<InteractiveSpritePtr>& cardsY,
                 const puzzles::SpriteLists& combinationsY, puzzles::Callback onSolved,
                 const std::string& name, puzzles::Predicate predicate, bool hard);

    // Cards of X, then of Y.
    const std::vector<Card>& cards() const { return _cards; }
    // True while unmatched cards wait to turn back.
    bool blocked() const { return _blocked; }
    // The gate of a tap on card c; a card that is open or found takes no taps, so none pairs with itself.
    bool accepts(int c) const;
    // The tap once the gate passed: turns the card, then pairs it.
    void turn(int c);
    void pairStep(int c);
    // Synthetic taps on every pair in order; refuses while a card is open.
    void debugSolve();

  private:
    bool allFound() const;

    Room* _room;
    std::vector<Card> _cards;
    std::size_t _pairs;
    std::size_t _countX;
    puzzles::Callback _onSolved;
    puzzles::Predicate _predicate;
    bool _hard;

    bool _blocked = false;
    int _openedCard = -1;
    std::vector<Series*> _solvedSeries;
};

} // namespace velmora
