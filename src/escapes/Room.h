#pragma once
#include "escapes/Actor.h"
#include "escapes/Footprint.h"
#include "escapes/Inventory.h"
#include "escapes/LevelNumber.h"
#include "escapes/SceneStack.h"
#include "escapes/Skin.h"
#include "escapes/SoundLogs.h"
#include "escapes/StateBoolean.h"
#include "export/ExporterSupportSound.h"
#include "export/IDocument.h"
#include "runtime/DisplayObject.h"
#include "runtime/Scope.h"
#include "util/packageFormats/IPackage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora {

// One playable room and the base of every level script. Make rooms with std::make_shared.
class Room : public rt::Sprite {
  public:
    static constexpr const char* ROOM_FINISHED = "roomFinished";
    static constexpr const char* ROOM_CHANGED = "roomChanged";
    static constexpr int REPLAY_CODE_BACK_BUTTON = 0;
    static constexpr int REPLAY_CODE_ACTOR = 1;
    static constexpr int REPLAY_SPECIAL_CODE_OFFSET = 2;
    static constexpr int REPLAY_SYSTEM_VERSION = 2;
    // Far beyond what any room needs; a longer stored replay is treated as damaged.
    static constexpr std::size_t MAX_REPLAY_BYTES = 1024 * 1024;

    Room(IPackagePtr packageBacking, int seed, bool needsActor = false, int version = 1);
    ~Room() override;

    // Builds a scene document with the room's package, links its shared sprites and keeps it.
    template <class Document> std::shared_ptr<Document> createScene() {
        auto document = std::make_shared<Document>(_packageBacking);
        addScene(document);
        return document;
    }
    // For documents built elsewhere; createScene ends here.
    void addScene(const IDocumentPtr& document);

    void startRoom(const IDocumentPtr& scene, std::function<void()> onComplete = {});
    void update(double time, double dt);

    // Changes a shown state and announces a real change of a scene object.
    void changeEnabledState(IFlippable& flippable, bool value, bool animated = true);
    std::shared_ptr<StateBoolean> createStateBoolean(bool value);
    // Every flag made by createStateBoolean, in the order made (tests tell states apart by them).
    const std::vector<std::shared_ptr<StateBoolean>>& stateBooleans() const { return _stateBooleans; }
    void finishRoom(const std::string& exitEvent = ROOM_FINISHED);

    void dispose();
    bool wasDisposed() const { return _disposed; }

    bool backButtonEnabled() const { return _backButtonEnabled; }
    void setBackButtonEnabled(bool enabled);
    void syncBackButton();

    // Null once the room is disposed.
    const std::shared_ptr<SceneStack>& sceneStack() const { return _sceneStack; }
    const std::shared_ptr<Inventory>& inventory() const { return _inventory; }
    const std::shared_ptr<Actor>& actor() const { return _actor; }
    const std::shared_ptr<LevelNumber>& levelNumber() const { return _levelNumber; }
    const std::shared_ptr<SoundLogs>& soundLogs() const { return _soundLogs; }
    const std::vector<std::uint8_t>& replay() const { return _replay; }
    const std::vector<IDocumentPtr>& scenes() const { return _scenes; }
    rt::Sprite& backButton() { return *_backButton; }
    const rt::Sprite& backButton() const { return *_backButton; }

    int roomNumber() const { return _roomNumber; }
    void setRoomNumber(int number) { _roomNumber = number; }
    int roomSeed() const { return _roomSeed; }
    int version() const { return _version; }
    const std::shared_ptr<Skin>& skin() const { return _skin; }
    void setSkin(const std::shared_ptr<Skin>& skin);
    bool soundsDisabled() const { return _soundsDisabled; }
    void setSoundsDisabled(bool disabled) { _soundsDisabled = disabled; }

    // Level set first, SoundsCommon last.
    void setSoundHandlers(std::vector<std::shared_ptr<ExporterSupportSound>> handlers);

    // Plays a stored replay into this fresh room; speed 0 plays it all before returning,
    // a speed above 0 plays record k after k * speed milliseconds. False when the room refuses the
    // replay or, at speed 0, one of its records fails.
    bool loadFromReplay(const std::vector<std::uint8_t>& replay, int speed = 0);

    // The room's owner scope: timers, tweens and frame listeners made under it die with the room.
    rt::ScopeId scopeId() const { return _scope.id(); }

    // What each tap binding may read and change, in the order bound. An item combination binds both items
    // under one id; a binding made by code that does not describe itself reads and writes everything.
    struct BindingFootprint {
        const InteractiveSprite* trigger = nullptr;
        int id = 0;
        bool combination = false;
        Footprint footprint;
    };
    const std::vector<BindingFootprint>& bindingFootprints() const { return _footprints; }

  protected:
    // Click bindings made while one lives carry its footprint (the innermost one).
    class Describing {
      public:
        Describing(Room& room, Footprint footprint);
        ~Describing();
        Describing(const Describing&) = delete;
        Describing& operator=(const Describing&) = delete;

      private:
        Room& _room;
    };
    // These objects, their hit areas, every object within them, and the markers: what a puzzle may change.
    Footprint partsOf(const std::vector<InteractiveSpritePtr>& objects) const;

    // One click binding; bindings of an object run in the order attached. See the .cpp for the rules.
    void assignClickEvent(const InteractiveSpritePtr& clickTarget, std::function<void()> handler,
                          bool redirectsToAnotherTarget = false);
    // Dispatches a gameplay message on the room.
    void raiseGameplayMessage(const std::string& message);
    // The selected item's name, or "emptyHanded".
    std::string selectedItemName() const;
    // Index of the first document of that name, or -1.
    int documentIndex(const std::string& documentName) const;
    void dispatchRoomChanged();

    // ===== Script vocabulary =====
    // The action..., predicate... and puzzle members of the level scripts are declared in this section
    // and implemented in their own sources (RoomActions.cpp and the puzzle sources).

  public:
    using Callback = std::function<void()>;
    using Predicate = std::function<bool()>;
    using FlippablePtr = std::shared_ptr<IFlippable>;
    using Flippables = std::vector<FlippablePtr>;
    using Sprites = std::vector<InteractiveSpritePtr>;

    // An action that takes the tapped object when it declares a parameter.
    class TargetAction {
      public:
        TargetAction() = default;
        TargetAction(std::nullptr_t) {}
        template <class F, class = std::enable_if_t<std::is_invocable_v<F&> ||
                                                    std::is_invocable_v<F&, const InteractiveSpritePtr&>>>
        TargetAction(F f) {
            // Only what can be null is asked: a lambda without captures converts to bool, and is never null.
            if constexpr (std::is_constructible_v<bool, F&> && !std::is_empty_v<F>) {
                if (!static_cast<bool>(f)) return;
            }
            if constexpr (std::is_same_v<F, Callback>)
                _footprint = std::make_shared<const Footprint>(footprintOf(f));
            if constexpr (std::is_invocable_v<F&, const InteractiveSpritePtr&>)
                _fn = [f = std::move(f)](const InteractiveSpritePtr& target) mutable { f(target); };
            else
                _fn = [f = std::move(f)](const InteractiveSpritePtr&) mutable { f(); };
        }
        // A callback's own; anything else may do anything.
        Footprint footprint() const {
            return _footprint ? *_footprint : _fn ? Footprint::all() : Footprint();
        }
        void operator()(const InteractiveSpritePtr& target) const {
            if (_fn) _fn(target);
        }
        explicit operator bool() const { return static_cast<bool>(_fn); }

      private:
        std::function<void(const InteractiveSpritePtr&)> _fn;
        std::shared_ptr<const Footprint> _footprint;
    };

    // Binders: each attaches one click binding.
    void actionUse(const InteractiveSpritePtr& area, TargetAction action, Predicate predicate = {},
                   Callback onComplete = {});
    void actionRemove(const InteractiveSpritePtr& area, TargetAction action, Predicate predicate = {});
    void actionFlip(const InteractiveSpritePtr& target, const FlippablePtr& newTarget = nullptr,
                    Predicate predicate = {}, Callback onComplete = {}, bool animated = true);
    void actionFlipMultiple(const Sprites& targets, Predicate predicate = {}, Callback onComplete = {});
    void actionMove(const InteractiveSpritePtr& target, const IDocumentPtr& scene, Predicate predicate = {},
                    bool transparent = false, Callback onComplete = {}, Callback onPop = {},
                    bool disablesBackButton = false);
    // actionMove with its flags named: actionMove(a, scene, {.predicate = p, .transparent = true}).
    struct MoveOptions {
        Predicate predicate = {};
        bool transparent = false;
        Callback onComplete = {};
        Callback onPop = {};
        bool disablesBackButton = false;
    };
    void actionMove(const InteractiveSpritePtr& target, const IDocumentPtr& scene, MoveOptions options) {
        actionMove(target, scene, std::move(options.predicate), options.transparent,
                   std::move(options.onComplete), std::move(options.onPop), options.disablesBackButton);
    }
    void actionTake(const InteractiveSpritePtr& target, const InteractiveSpritePtr& itemToAdd,
                    Predicate predicate = {}, Callback onComplete = {});
    void actionExit(const InteractiveSpritePtr& target, Predicate predicate = {}, Callback onComplete = {},
                    const std::string& exitEvent = ROOM_FINISHED);
    void actionRedirect(const InteractiveSpritePtr& target, const InteractiveSpritePtr& redirectedTarget,
                        Predicate predicate = {});

    // Definitions that bind no tap.
    void actionCombination(const InteractiveSpritePtr& itemA, const InteractiveSpritePtr& itemB,
                           const InteractiveSpritePtr& resultItem, Callback onCombine = {});
    void actionShowZoom(const InteractiveSpritePtr& item, const IDocumentPtr& zoom, Callback onShow = {},
                        Callback onHide = {});

    // Makers: the callback does its work when it runs.
    Callback actionMultiple(std::vector<Callback> actions, Predicate predicate = {});
    // Runs callback the first time it is called with the predicate passing, and never again.
    Callback actionOnce(Callback callback, Predicate predicate = {});
    Callback actionEnable(Flippables toShow, Predicate predicate = {});
    Callback actionDisable(Flippables toHide, Predicate predicate = {});
    Callback actionToggle(Flippables toToggle, Predicate predicate = {});
    Callback actionAddItem(const InteractiveSpritePtr& item);
    Callback actionRemoveItem(const InteractiveSpritePtr& item, Predicate predicate = {});
    Callback actionPopScene();
    Callback actionBackButtonState(bool enabled);
    Callback actionGate(Predicate predicate, Callback success, Callback fail);
    Callback actionGateMapping(std::vector<std::pair<Predicate, Callback>> predicatesAndActions);
    Callback actionDiamondFound(int id, const InteractiveSpritePtr& target);
    Callback actionActorDeliverLines(const std::string& linePrefix, bool tapToContinue = true,
                                     Callback onComplete = {});

    // Predicates read the state when evaluated; predicateItem and predicateAnyOfItems use the item up.
    Predicate predicateItem(const InteractiveSpritePtr& item);
    Predicate predicateAnyOfItems(Sprites items);
    Predicate predicateItemMultiUse(const InteractiveSpritePtr& item);
    Predicate predicateNotItem(const InteractiveSpritePtr& item);
    Predicate predicateNoneOfItems(Sprites items);
    Predicate predicateInInventory(const InteractiveSpritePtr& item);
    Predicate predicateNotInInventory(const InteractiveSpritePtr& item);
    Predicate predicateEnabled(const FlippablePtr& target);
    Predicate predicateDisabled(const FlippablePtr& target);
    Predicate predicateCorrect(const InteractiveSpritePtr& element);
    Predicate predicateAnd(std::vector<Predicate> predicates);
    Predicate predicateMultiple(const Flippables& elements,
                                const std::function<Predicate(const FlippablePtr&)>& maker);
    Predicate predicateMultiple(const Flippables& elements, Predicate (Room::*maker)(const FlippablePtr&));

    void markDiamondAsFound(int id);
    bool wasDiamondFound(int id) const;

    // Locks.
    void actionCombinationLock(const Sprites& locks, const std::vector<Sprites>& combinations,
                               Callback onSolved, const std::string& name = "Combination",
                               Predicate predicate = {}, bool animate = false);
    void actionMultiCombinationLock(const Sprites& locks, const std::vector<Sprites>& combinations,
                                    const InteractiveSpritePtr& button,
                                    std::vector<std::vector<int>> solutions, std::vector<Callback> onSolved,
                                    std::vector<Callback> onChangeTo = {},
                                    std::vector<Callback> onChangeFrom = {},
                                    const std::string& name = "MultiCombination", Predicate predicate = {},
                                    bool animate = false);
    struct MultiCombinationLockOptions {
        std::vector<Callback> onChangeTo;
        std::vector<Callback> onChangeFrom;
        std::string name = "MultiCombination";
        Predicate predicate;
        bool animate = false;
    };
    void actionMultiCombinationLock(const Sprites& locks, const std::vector<Sprites>& combinations,
                                    const InteractiveSpritePtr& button,
                                    std::vector<std::vector<int>> solutions, std::vector<Callback> onSolved,
                                    MultiCombinationLockOptions options) {
        actionMultiCombinationLock(locks, combinations, button, std::move(solutions), std::move(onSolved),
                                   std::move(options.onChangeTo), std::move(options.onChangeFrom),
                                   options.name, std::move(options.predicate), options.animate);
    }
    void actionSequenceLock(const Sprites& locks, std::vector<int> combinations, Callback onSolved,
                            Predicate predicate = {}, Sprites blinks = {}, double blinkTimeMultiplier = 1,
                            bool blinkStayVisible = false);
    void actionMultiSequenceLock(const Sprites& locks, std::vector<std::vector<int>> combinationsList,
                                 std::vector<Callback> onSolvedList, Predicate predicate = {},
                                 Sprites blinks = {}, double blinkTimeMultiplier = 1,
                                 bool blinkStayVisible = false);
    void actionItemSequence(const InteractiveSpritePtr& target, Sprites items, std::vector<int> combinations,
                            Callback onSolved, Predicate predicate = {}, Callback onFail = {});

    // Swap puzzles.
    void actionSwapInteraction(Sprites elements, const InteractiveSpritePtr& marker, Predicate predicate = {},
                               Callback onComplete = {}, int seed = 0);
    void actionSwapInteractionPattern(Sprites elements, const InteractiveSpritePtr& marker,
                                      std::vector<int> correctTable, Predicate predicate = {},
                                      Callback onComplete = {}, int seed = 0);
    Callback actionShuffle(Sprites elements, Predicate predicate = {}, int seed = 0);
    void actionSwapInteractionAdjecent(Sprites elements, int lineElementCount, std::vector<int> startTable,
                                       std::vector<int> solutionTable, const InteractiveSpritePtr& marker,
                                       Predicate predicate = {}, Callback onComplete = {}, int seed = 0);

  protected:
    void actionDiamond(int id, const InteractiveSpritePtr& target, Predicate predicate = {},
                       Callback onComplete = {});
    void actionDiamondWasFoundBefore(int id, Callback onFound);
    static bool evaluatePredicate(const Predicate& predicate);
    // Debugging runtime only: a right click on the sprite runs the callback. No message, no record.
    void debugTrigger(const InteractiveSpritePtr& sprite, Callback callback);

    // As actionUse, for puzzles with timed steps. A tap refused because `busy` answers true takes back
    // its replay record: a replay runs every timed step at once and would let that tap act.
    void actionUseWhenIdle(const InteractiveSpritePtr& area, Predicate busy, TargetAction action,
                           Predicate predicate = {}, Callback onComplete = {});
    // Makes an object and its children take no pointer input.
    static void makeUntappable(const InteractiveSpritePtr& object);

  private:
    void withdrawTapRecord(const InteractiveSprite& target);

  protected:
    // ===== Series, memory, rotation, console, wiring and piece puzzles =====
  public:
    using SeriesPtr = std::shared_ptr<class Series>;

    Callback actionSeriesNext(const SeriesPtr& series, Callback onCorrect = {});
    Callback actionSeriesSet(const SeriesPtr& series, const InteractiveSpritePtr& target,
                             Callback onCorrect = {});
    Callback actionSeriesPrevious(const SeriesPtr& series, Callback onCorrect = {});
    Predicate predicateSeriesSelection(const SeriesPtr& series, const InteractiveSpritePtr& selection);
    void actionMemory(const Sprites& cardsX, const std::vector<Sprites>& combinationsX, const Sprites& cardsY,
                      const std::vector<Sprites>& combinationsY, Callback onSolved,
                      const std::string& name = "Memory", Predicate predicate = {}, bool hard = false);

    void actionRotationInteraction(const Sprites& elements, int turns, Predicate predicate = {},
                                   Callback onComplete = {}, int seed = 0, bool animate = true,
                                   int symmetryLevel = 1);
    void actionRotationLock(const InteractiveSpritePtr& left, const InteractiveSpritePtr& right,
                            const InteractiveSpritePtr& lock, int turns, std::vector<int> combinations,
                            Predicate predicate = {}, Callback onComplete = {});
    void actionRotationSequence(const Sprites& buttons, const InteractiveSpritePtr& rotatingElement,
                                std::vector<int> sequence, Predicate predicate = {},
                                Callback onComplete = {});

    void actionConsoleInteraction(const Sprites& buttons, const std::vector<Sprites>& display,
                                  const InteractiveSpritePtr& ok = nullptr,
                                  const InteractiveSpritePtr& cancel = nullptr,
                                  const InteractiveSpritePtr& backspace = nullptr,
                                  const InteractiveSpritePtr& failIndicator = nullptr,
                                  const InteractiveSpritePtr& successIndicator = nullptr,
                                  Predicate predicate = {}, Callback onComplete = {});
    void actionConnectionInteraction(const Sprites& sources, const Sprites& destinations,
                                     const std::vector<Sprites>& connections,
                                     const InteractiveSpritePtr& marker, Predicate predicate = {},
                                     Callback onComplete = {});

    void actionListLayers(const Sprites& layers, const InteractiveSpritePtr& area, Predicate predicate = {});
    void actionExpand(const InteractiveSpritePtr& target, const Sprites& pieces, Predicate predicate = {},
                      Callback onComplete = {});
    void actionSpotDifference(const Sprites& spots, const Sprites& markers, Predicate predicate = {},
                              Callback onComplete = {});
    void actionExchangePuzzle(const Sprites& spots, const std::vector<Sprites>& individualElements,
                              const Sprites& itemCollection, Callback onComplete, Predicate predicate = {});
    void actionPile(const Sprites& surroundingParts, const Sprites& partsOnPile,
                    const InteractiveSpritePtr& pileArea, const InteractiveSpritePtr& marker,
                    Predicate predicate = {}, Callback onComplete = {});
    void actionPutBackPieces(const Sprites& pieces, const Sprites& spots,
                             const std::vector<Sprites>& placedPieces, const InteractiveSpritePtr& marker,
                             Predicate predicate = {}, Callback onComplete = {}, bool animate = true);
    void actionPutSequence(const Sprites& pieces, const InteractiveSpritePtr& spot,
                           const std::vector<Sprites>& placedPieces, const InteractiveSpritePtr& marker,
                           Predicate predicate = {}, Callback onComplete = {}, bool animate = true);

  private:
    // The state of these puzzles, kept for the room's life; their tap handlers only point at it.
    std::vector<std::shared_ptr<void>> _puzzleState;
    template <class T> T* keepPuzzle(std::shared_ptr<T> puzzle) {
        _puzzleState.push_back(puzzle);
        return puzzle.get();
    }

  protected:
    // ===== End of series, memory, rotation, console, wiring and piece puzzles =====

    // ===== End of script vocabulary =====

    struct IdWithCallback {
        int id;
        std::function<void()> callback;
    };
    std::vector<IdWithCallback> _foundListeners;
    std::vector<int> _found;

  private:
    struct Binding {
        std::function<void()> handler;
        bool redirects = false;
    };
    using BindingList = std::vector<Binding>;

    void onTap(InteractiveSprite& target, const std::shared_ptr<BindingList>& bindings);
    void backAction();
    void unlinkScenes();
    void onGameplayChange(const std::string& message);
    std::optional<std::string> matchSound(const std::string& message) const;
    void appendClickRecord(const InteractiveSprite& object);
    // False, with one trace per room, once the replay has reached its bound.
    bool replayHasRoomFor(std::size_t bytes);
    // False when the record could not be performed.
    bool performRecord(int code, int objectIndex);

    rt::Scope _scope;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    std::shared_ptr<SceneStack> _sceneStack;
    std::shared_ptr<Inventory> _inventory;
    std::shared_ptr<Actor> _actor;
    std::shared_ptr<LevelNumber> _levelNumber;
    std::shared_ptr<SoundLogs> _soundLogs;
    std::vector<std::shared_ptr<ExporterSupportSound>> _soundHandlers;
    bool _soundsDisabled = false;
    IPackagePtr _packageBacking;
    std::shared_ptr<Skin> _skin;
    std::vector<IDocumentPtr> _scenes;
    std::vector<std::shared_ptr<StateBoolean>> _stateBooleans;
    int _roomSeed;
    int _roomNumber = 0;
    rt::SpritePtr _backButton;
    bool _backButtonEnabled = true;
    int _version;
    std::vector<std::uint8_t> _replay;
    bool _replayFullTraced = false;
    double _lastTimer = -1;

    std::unordered_map<const InteractiveSprite*, std::shared_ptr<BindingList>> _bindings;
    std::vector<BindingFootprint> _footprints;
    std::vector<std::pair<int, Footprint>> _describing;
    int _lastBindingId = 0;
    std::uint64_t _actorReleaseRecorded = 0;
    bool _disposed = false;
};

using RoomPtr = std::shared_ptr<Room>;

} // namespace velmora
