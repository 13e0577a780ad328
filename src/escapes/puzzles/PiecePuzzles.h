#pragma once
#include "escapes/puzzles/PuzzleSupport.h"

#include <memory>
#include <vector>

namespace velmora {

class Room;

// Each tap hides the first shown layer; the tap that hides the last brings the whole stack back.
class ListLayers {
  public:
    ListLayers(Room& room, std::vector<InteractiveSpritePtr> layers)
        : _room(&room), _layers(std::move(layers)) {}
    void tap();

  private:
    Room* _room;
    std::vector<InteractiveSpritePtr> _layers;
};

// Each tap shows the next piece; after the last one the target disappears.
class Expand {
  public:
    Expand(Room& room, InteractiveSpritePtr target, std::vector<InteractiveSpritePtr> pieces,
           puzzles::Callback onComplete)
        : _room(&room), _target(std::move(target)), _pieces(std::move(pieces)),
          _onComplete(std::move(onComplete)) {}
    void step();
    void debugSolve();
    int index() const { return _index; }

  private:
    Room* _room;
    InteractiveSpritePtr _target;
    std::vector<InteractiveSpritePtr> _pieces;
    puzzles::Callback _onComplete;
    int _index = 0;
};

// Spots that each take one inventory item; individualElements[i][k] shows item k on spot i.
class ExchangePuzzle {
  public:
    ExchangePuzzle(Room& room, puzzles::SpriteLists individualElements,
                   std::vector<InteractiveSpritePtr> itemCollection, puzzles::Callback onComplete,
                   puzzles::Predicate predicate)
        : _room(&room), _elements(std::move(individualElements)), _items(std::move(itemCollection)),
          _onComplete(std::move(onComplete)), _predicate(std::move(predicate)) {}
    bool accepts() const { return !_solved && puzzles::passes(_predicate); }
    void tap(int spot);
    bool solved() const { return _solved; }

  private:
    Room* _room;
    puzzles::SpriteLists _elements;
    std::vector<InteractiveSpritePtr> _items;
    puzzles::Callback _onComplete;
    puzzles::Predicate _predicate;
    bool _solved = false;
};

// Shared by the three puzzles that select a loose part with a marker.
class MarkerSelection {
  public:
    MarkerSelection(Room& room, InteractiveSpritePtr marker) : _room(&room), _marker(std::move(marker)) {}
    // Deselects the selected part, or selects another and moves the marker onto it.
    void select(int part, const InteractiveSprite& sprite);
    void deselect(bool animate = true);
    int selected() const { return _selected; }

  private:
    Room* _room;
    InteractiveSpritePtr _marker;
    int _selected = -1;
};

// Loose parts stacked on a pile; partsOnPile[k] must end at child position n - 1 - k.
class PilePuzzle {
  public:
    PilePuzzle(Room& room, std::vector<InteractiveSpritePtr> surroundingParts,
               std::vector<InteractiveSpritePtr> partsOnPile, InteractiveSpritePtr pileArea,
               InteractiveSpritePtr marker, puzzles::Predicate predicate, puzzles::Callback onComplete);
    bool accepts() const { return !_solved && puzzles::passes(_predicate); }
    void select(int part) { _selection.select(part, *_surrounding[part]); }
    void pileStep();
    void debugSolve();
    bool solved() const { return _solved; }
    int lastVisibleIndex() const { return _lastVisibleIndex; }

  private:
    void solvedTest();
    void lockAll();

    Room* _room;
    std::vector<InteractiveSpritePtr> _surrounding, _onPile;
    InteractiveSpritePtr _pileArea, _marker;
    puzzles::Predicate _predicate;
    puzzles::Callback _onComplete;
    MarkerSelection _selection;
    rt::Sprite* _pile = nullptr;
    bool _solved = false;
    int _lastVisibleIndex = -1;
};

// Loose pieces put on their spots (placedPieces[s][p] shows piece p on spot s), or one after the other on a
// single spot (placedPieces[n][p] shows piece p as the n-th placed) when `sequence` is set.
class PutBackPieces {
  public:
    PutBackPieces(Room& room, std::vector<InteractiveSpritePtr> pieces,
                  std::vector<InteractiveSpritePtr> spots, puzzles::SpriteLists placedPieces,
                  InteractiveSpritePtr marker, puzzles::Predicate predicate, puzzles::Callback onComplete,
                  bool animate, bool sequence);
    bool accepts() const { return !_solved && puzzles::passes(_predicate); }
    void select(int piece) { _selection.select(piece, *_pieces[piece]); }
    void place(int spot);
    bool solved() const { return _solved; }
    int piecesPlaced() const { return _piecesPlaced; }

  private:
    void check();

    Room* _room;
    std::vector<InteractiveSpritePtr> _pieces, _spots;
    puzzles::SpriteLists _placed;
    InteractiveSpritePtr _marker;
    puzzles::Predicate _predicate;
    puzzles::Callback _onComplete;
    bool _animate;
    bool _sequence;
    MarkerSelection _selection;
    bool _solved = false;
    int _piecesPlaced = 0;
};

} // namespace velmora
