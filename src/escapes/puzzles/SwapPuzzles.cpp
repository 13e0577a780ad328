/*
 * Sets up puzzles in which tapping two pieces makes them trade places, either freely or only
 * between neighbours on a grid, plus a callback that just shuffles. The set-up stores a value in
 * each piece's data slot and gives its tap handlers one shared state object holding the pieces,
 * the selection and the solved flag. The first tap selects, a second on the same piece deselects,
 * and one on another piece may swap. Free swaps work through the places recorded at set-up, while
 * the grid variant tracks which sprite occupies which cell. After a swap the solution is tested,
 * and success locks the pieces before the callback runs.
 */
#include "escapes/Room.h"
#include "escapes/puzzles/SwapRecord.h"

#include "runtime/Event.h"
#include "util/Duration.h"
#include "util/Transition.h"
#include "util/Utility.h"
#include "util/Xorshift.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace velmora {

namespace {
using WeakSprites = std::vector<std::weak_ptr<InteractiveSprite>>;

// Points into the piece's own data slot, so writing through it changes the piece's record. The
// result is null for an empty piece or when the slot holds another type.
SwapRecord* recordOf(const InteractiveSpritePtr& piece) {
    return piece ? std::any_cast<SwapRecord>(&piece->data()) : nullptr;
}

// Takes the present position as the piece's home, so it has to run before the piece is moved. The
// hit area fields are filled only when there is a hit area.
SwapRecord recordHere(const InteractiveSpritePtr& piece) {
    SwapRecord r;
    r.originalX = piece->x();
    r.originalY = piece->y();
    if (auto* area = piece->hitArea()) {
        r.originalHitAreaX = area->x();
        r.originalHitAreaY = area->y();
    }
    return r;
}

// Onto the place of its `current`: where the piece of that home stood at set-up.
void placeOnCurrent(const InteractiveSpritePtr& piece, const WeakSprites& elements) {
    SwapRecord* r = recordOf(piece);
    if (!r || r->current < 0 || std::size_t(r->current) >= elements.size()) return;
    // The coordinates come from the record of the piece that started there, wherever it stands
    // now: a piece with current 2 goes to the original position of elements[2]. If that piece no
    // longer exists, nothing moves.
    const SwapRecord* place = recordOf(elements[std::size_t(r->current)].lock());
    if (!place) return;
    piece->setX(place->originalX);
    piece->setY(place->originalY);
    // The hit area is positioned separately from the piece, and only if both the piece and the
    // target place have one.
    if (auto* area = piece->hitArea(); area && place->originalHitAreaX && place->originalHitAreaY) {
        area->setX(*place->originalHitAreaX);
        area->setY(*place->originalHitAreaY);
    }
}

void placeMarkerOn(const InteractiveSpritePtr& marker, const InteractiveSpritePtr& piece) {
    if (!marker || !piece) return;
    // Piece and marker may have different parents, so the piece's origin goes through global
    // coordinates into those of the marker's parent.
    rt::Point p = piece->localToGlobal({0, 0});
    if (auto* parent = marker->parent()) p = parent->globalToLocal(p);
    marker->setX(p.x);
    marker->setY(p.y);
}

void syntheticTap(const InteractiveSpritePtr& target) {
    if (!target) return;
    rt::MouseEvent tap(rt::events::MOUSE_UP, 0, 0);
    target->dispatchEvent(tap);
}

// Seeded shuffle of the pieces onto the places: exactly n draws of a fresh generator.
void shuffleOntoPlaces(const WeakSprites& elements, int seed) {
    Xorshift generator(seed);
    const WeakSprites shuffled =
        Utility::shuffle(elements, [&generator] { return generator.generatePercent(); });
    for (std::size_t j = 0; j < shuffled.size(); ++j) {
        auto piece = shuffled[j].lock();
        // The index in the shuffled list becomes the place: an order of C, A, B gives C place 0, A
        // place 1 and B place 2. This overwrites every earlier assignment, so the pieces always
        // fill distinct places.
        if (SwapRecord* r = recordOf(piece)) r->current = int(j);
    }
    for (const auto& w : shuffled)
        placeOnCurrent(w.lock(), elements);
}

// Captured by the handlers of all pieces, so they see the same selection. The sprites are held
// weakly, so this state does not keep them alive.
struct SwapState {
    WeakSprites elements;
    std::weak_ptr<InteractiveSprite> selected;
    bool solved = false;
    std::optional<std::vector<int>> correctTable;

    bool isSolved() const {
        for (const auto& w : elements) {
            const SwapRecord* r = recordOf(w.lock());
            // A missing piece or one without a record keeps the puzzle unsolved.
            if (!r) return false;
            // With a table, the id a piece carries must equal the entry for the place it stands
            // on, so pieces with equal ids are interchangeable: for 1, 1, 2 the first two may
            // stand either way round. Without one, each piece must be back at its own home.
            if (correctTable) {
                if (r->current < 0 || std::size_t(r->current) >= correctTable->size() || !r->id ||
                    (*correctTable)[std::size_t(r->current)] != *r->id)
                    return false;
            } else if (r->current != r->correct) {
                return false;
            }
        }
        return true;
    }
};

// Here a sprite's data slot holds a plain int, its kind, which travels with the sprite. The index
// in cells is the grid position, counted row by row with lineElementCount cells per row.
struct SlideState {
    WeakSprites cells; // by grid position
    int lineElementCount = 1;
    std::vector<int> solutionTable;
    std::weak_ptr<InteractiveSprite> selected;
    bool solved = false;

    static int kind(const InteractiveSpritePtr& cell) {
        const int* k = cell ? std::any_cast<int>(&cell->data()) : nullptr;
        // A cell that is gone or has no int in its slot counts as kind 0, the kind that can be
        // swapped into but not selected.
        return k ? *k : 0;
    }
    int positionOf(const InteractiveSpritePtr& cell) const {
        for (std::size_t p = 0; p < cells.size(); ++p)
            if (cells[p].lock() == cell) return int(p);
        return -1;
    }
    bool isSolved() const {
        for (std::size_t p = 0; p < cells.size(); ++p) {
            // A wanted value of 3 accepts whatever is in the cell, and so do positions beyond the
            // end of the table.
            const int wanted = p < solutionTable.size() ? solutionTable[p] : 3;
            if (wanted != 3 && kind(cells[p].lock()) != wanted) return false;
        }
        return true;
    }
};
} // namespace

void Room::actionSwapInteraction(Sprites elements, const InteractiveSpritePtr& marker, Predicate predicate,
                                 Callback onComplete, int seed) {
    // The empty table selects the comparison by home position instead of by id.
    actionSwapInteractionPattern(std::move(elements), marker, {}, std::move(predicate), std::move(onComplete),
                                 seed);
}

void Room::actionSwapInteractionPattern(Sprites elements, const InteractiveSpritePtr& marker,
                                        std::vector<int> correctTable, Predicate predicate,
                                        Callback onComplete, int seed) {
    Sprites parts = elements;
    parts.push_back(marker);
    Describing scope(*this, partsOf(parts).add(footprintOf(predicate), true).add(footprintOf(onComplete)));
    // The plain variant arrives here with an empty table.
    auto state = std::make_shared<SwapState>();
    state->elements.assign(elements.begin(), elements.end());
    if (!correctTable.empty()) state->correctTable = std::move(correctTable);
    std::weak_ptr<InteractiveSprite> weakMarker = marker;
    const Predicate gate = predicateAnd({[state] { return !state->solved; }, std::move(predicate)});

    for (std::size_t i = 0; i < elements.size(); ++i) {
        const InteractiveSpritePtr& piece = elements[i];
        if (!piece) continue;
        SwapRecord r = recordHere(piece);
        r.correct = int(i);
        r.current = int(i);
        // The id is the table entry of the piece's home and stays with the piece when it moves.
        if (state->correctTable && i < state->correctTable->size()) r.id = (*state->correctTable)[i];
        piece->setData(r);

        actionUse(
            piece,
            [this, state, weakMarker, onComplete](const InteractiveSpritePtr& p) {
                auto marker = weakMarker.lock();
                auto s = state->selected.lock();
                // If the selected sprite no longer exists, the lock gives null and the tap below
                // counts as a first selection.
                if (s == p) {
                    state->selected.reset();
                    if (marker) changeEnabledState(*marker, false);
                    return;
                }
                if (!s) {
                    state->selected = p;
                    placeMarkerOn(marker, p);
                    if (marker) changeEnabledState(*marker, true);
                    return;
                }
                SwapRecord* a = recordOf(s);
                SwapRecord* b = recordOf(p);
                if (!a || !b) return;
                // Only the place numbers are exchanged; both pieces are then set onto their new
                // places at once, without animation. With places 0 and 2 the first piece moves to
                // 2 and the second to 0.
                std::swap(a->current, b->current);
                placeOnCurrent(s, state->elements);
                placeOnCurrent(p, state->elements);
                raiseGameplayMessage(s->documentName() + ".swap." + s->name() + "." + p->name());
                state->selected.reset();
                if (marker) changeEnabledState(*marker, false);
                if (state->solved || !state->isSolved()) return;
                // Set before the callback runs, so the gate already refuses taps if the callback
                // triggers one.
                state->solved = true;
                for (const auto& w : state->elements)
                    makeUntappable(w.lock());
                Utility::execute(onComplete);
            },
            gate);

        debugTrigger(piece, [state] {
            // Tapping the selected piece again clears a pending selection; otherwise the first tap
            // below would be taken as the second half of a swap.
            syntheticTap(state->selected.lock());
            const auto& pieces = state->elements;
            for (std::size_t k = 0; k < pieces.size(); ++k) {
                auto piece = pieces[k].lock();
                const SwapRecord* here = recordOf(piece);
                if (!here) continue;
                for (std::size_t later = k + 1; later < pieces.size(); ++later) {
                    auto other = pieces[later].lock();
                    const SwapRecord* there = recordOf(other);
                    if (!there || there->correct != here->current) continue;
                    syntheticTap(other);
                    syntheticTap(piece);
                    break;
                }
            }
        });
    }

    // Must follow the loop: every home position has to be recorded before a piece moves, or later
    // records would hold shuffled positions.
    shuffleOntoPlaces(state->elements, seed + roomSeed());
}

// The returned callback holds the pieces weakly and can run repeatedly. Each run records the
// present positions as homes again, replacing what the data slot held, and then shuffles among
// them.
Room::Callback Room::actionShuffle(Sprites elements, Predicate predicate, int seed) {
    WeakSprites pieces(elements.begin(), elements.end());
    return [this, pieces, predicate = std::move(predicate), seed] {
        if (!evaluatePredicate(predicate)) return;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            auto piece = pieces[i].lock();
            if (!piece) continue;
            SwapRecord r = recordHere(piece);
            r.current = int(i);
            piece->setData(r);
        }
        shuffleOntoPlaces(pieces, seed + roomSeed());
    };
}

void Room::actionSwapInteractionAdjecent(Sprites elements, int lineElementCount, std::vector<int> startTable,
                                         std::vector<int> solutionTable, const InteractiveSpritePtr& marker,
                                         Predicate predicate, Callback onComplete, int) {
    auto state = std::make_shared<SlideState>();
    state->cells.assign(elements.begin(), elements.end());
    // At least 1, because the column and row are computed by dividing by it.
    state->lineElementCount = std::max(1, lineElementCount);
    state->solutionTable = std::move(solutionTable);
    std::weak_ptr<InteractiveSprite> weakMarker = marker;
    const Predicate gate = predicateAnd({[state] { return !state->solved; }, std::move(predicate)});

    for (std::size_t p = 0; p < elements.size(); ++p) {
        if (!elements[p]) continue;
        // Positions beyond the start table get kind 0.
        elements[p]->setData(p < startTable.size() ? startTable[p] : 0);
        actionUse(
            elements[p],
            [this, state, weakMarker, onComplete](const InteractiveSpritePtr& c) {
                auto marker = weakMarker.lock();
                auto s = state->selected.lock();
                if (s == c) {
                    state->selected.reset();
                    if (marker) changeEnabledState(*marker, false);
                    return;
                }
                if (!s) {
                    if (SlideState::kind(c) == 0) return;
                    if (marker) Transition::stop(marker);
                    state->selected = c;
                    placeMarkerOn(marker, c);
                    if (marker) changeEnabledState(*marker, true);
                    return;
                }
                // Tapping another piece of nonzero kind moves the selection to it, so a swap is
                // only tried when the second cell has kind 0.
                if (SlideState::kind(c) != 0) {
                    if (marker) Transition::stop(marker);
                    state->selected = c;
                    placeMarkerOn(marker, c);
                    return;
                }
                const int pc = state->positionOf(c);
                const int ps = state->positionOf(s);
                if (pc < 0 || ps < 0) return;
                const int n = state->lineElementCount;
                // Column distance plus row distance, so only direct neighbours give 1. With 3
                // cells per row, positions 1 and 4 give 0 + 1 = 1, but 2 and 3 give 2 + 1 = 3,
                // since they lie at opposite ends of adjacent rows.
                const int distance = std::abs(pc % n - ps % n) + std::abs(pc / n - ps / n);
                if (distance != 1) return;

                // The grid changes at once while the sprites are still sliding, so the next tap
                // and the solution test already use the new arrangement.
                std::swap(state->cells[std::size_t(pc)], state->cells[std::size_t(ps)]);
                Transition::stop(s);
                Transition::stop(c);
                // All four coordinates are read before either transition starts, so each sprite
                // heads for the place the other had.
                const double sx = s->x(), sy = s->y(), cx = c->x(), cy = c->y();
                const double seconds = Duration::puzzleSwap();
                Transition::to(s, seconds, {{"x", cx}, {"y", cy}});
                Transition::to(c, seconds, {{"x", sx}, {"y", sy}});
                auto* sArea = s->hitArea();
                auto* cArea = c->hitArea();
                // Hit areas trade places immediately instead of sliding, and only when both
                // sprites have one.
                if (sArea && cArea) {
                    const double ax = sArea->x(), ay = sArea->y();
                    sArea->setX(cArea->x());
                    sArea->setY(cArea->y());
                    cArea->setX(ax);
                    cArea->setY(ay);
                }
                if (marker) {
                    Transition::stop(marker);
                    // Aims at the destination of the moving piece, converted through its parent's
                    // space, because its present position is not where the slide will end.
                    rt::Point to{cx, cy};
                    if (auto* parent = s->parent()) to = parent->localToGlobal(to);
                    if (auto* parent = marker->parent()) to = parent->globalToLocal(to);
                    Transition::to(marker, seconds, {{"x", to.x}, {"y", to.y}});
                }
                raiseGameplayMessage(s->documentName() + ".swap." + s->name() + "." + c->name());
                // The selection is not cleared after a slide, so the same piece can go on with the
                // next tap; the marker is hidden only once the puzzle is solved.
                if (state->solved || !state->isSolved()) return;
                if (marker) changeEnabledState(*marker, false);
                state->solved = true;
                for (const auto& w : state->cells)
                    makeUntappable(w.lock());
                Utility::execute(onComplete);
            },
            gate);
    }
}

} // namespace velmora
