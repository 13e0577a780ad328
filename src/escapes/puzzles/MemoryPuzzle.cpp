/*
 * Runs a game of matching cards in which a tap passes accepts, turns the card's series one face on
 * and then goes to pairStep. Two cards match when they have the same index in their own lists.
 * Whether a card can be tapped doubles as the record of it being open or found, so changes to
 * tappability affect both the gate and the test for the end.
 */
#include "escapes/puzzles/MemoryPuzzle.h"

#include "escapes/Room.h"
#include "runtime/Trace.h"
#include "util/Duration.h"
#include "util/Transition.h"
#include "util/Utility.h"

namespace velmora {

using namespace puzzles;

MemoryPuzzle::MemoryPuzzle(Room& room, const std::vector<InteractiveSpritePtr>& cardsX,
                           const SpriteLists& combinationsX, const std::vector<InteractiveSpritePtr>& cardsY,
                           const SpriteLists& combinationsY, Callback onSolved, const std::string& name,
                           Predicate predicate, bool hard)
    : _room(&room), _pairs(std::min(cardsX.size(), cardsY.size())), _countX(cardsX.size()),
      _onSolved(std::move(onSolved)), _predicate(std::move(predicate)), _hard(hard) {
    // X must be added before Y, since debugSolve finds the partner of card i at _countX + i: with
    // three X cards, card 1 pairs with card 4.
    auto add = [&](const std::vector<InteractiveSpritePtr>& cards, const SpriteLists& faces) {
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const std::vector<InteractiveSpritePtr> cardFaces =
                i < faces.size() ? faces[i] : std::vector<InteractiveSpritePtr>{};
            _cards.push_back(
                {cards[i], std::make_unique<Series>(name, cardFaces, nullptr, true), static_cast<int>(i)});
        }
    };
    add(cardsX, combinationsX);
    add(cardsY, combinationsY);
}

bool MemoryPuzzle::accepts(int c) const {
    if (_blocked || c < 0 || c >= static_cast<int>(_cards.size())) return false;
    if (!tappable(*_cards[c].sprite)) return false;
    return passes(_predicate);
}

void MemoryPuzzle::turn(int c) {
    _cards[c].series->next(*_room);
}

bool MemoryPuzzle::allFound() const {
    for (const auto& card : _cards)
        if (tappable(*card.sprite)) return false;
    return true;
}

void MemoryPuzzle::pairStep(int c) {
    Card& card = _cards[c];
    if (_openedCard < 0) {
        _openedCard = c;
        setTappable(*card.sprite, false);
        return;
    }
    Card& opened = _cards[_openedCard];
    if (_openedCard != c && opened.pair == card.pair) {
        if (_hard) {
            // These plain pointers stay valid because each series is owned by its card in _cards.
            _solvedSeries.push_back(opened.series.get());
            _solvedSeries.push_back(card.series.get());
        }
        // Comes before allFound, which counts a card as found once it is untappable.
        setTappable(*card.sprite, false);
        _openedCard = -1;
        if (allFound()) Utility::execute(_onSolved);
        return;
    }
    setTappable(*opened.sprite, true);
    // Closes accepts for every card until the delayed step has turned both cards back.
    _blocked = true;
    const int first = _openedCard;
    // The puzzle must be owned by a shared_ptr; otherwise this pointer is empty, the delayed step
    // returns early and _blocked stays set.
    std::weak_ptr<MemoryPuzzle> weak = weak_from_this();
    Transition::delay(Duration::memoryFlip(), [weak, first, c] {
        auto self = weak.lock();
        if (!self) return;
        Room& room = *self->_room;
        self->_cards[first].series->previous(room);
        self->_cards[c].series->previous(room);
        // In hard mode one miss undoes everything: all cards take taps again and the pairs found
        // so far turn back.
        if (self->_hard) {
            for (auto& each : self->_cards)
                setTappable(*each.sprite, true);
            for (Series* s : self->_solvedSeries)
                s->previous(room);
            self->_solvedSeries.clear();
        }
        self->_openedCard = -1;
        self->_blocked = false;
    });
}

void MemoryPuzzle::debugSolve() {
    if (_openedCard >= 0) {
        rt::Trace::info("puzzle", "Memory: one card is opened.");
        return;
    }
    for (std::size_t i = 0; i < _pairs; ++i) {
        auto x = _cards[i].sprite;
        auto y = _cards[_countX + i].sprite;
        // Found cards are untappable and are passed over, so a half-finished game can be
        // completed.
        if (tappable(*x)) syntheticTap(*x);
        if (tappable(*y)) syntheticTap(*y);
    }
}

} // namespace velmora
