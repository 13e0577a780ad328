#pragma once
#include "escapes/Actor.h"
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

    Room(IPackagePtr packageBacking, int seed, bool needsActor = false, int version = 1);
    ~Room() override;

    // Builds a scene document with the room's package, links its shared sprites and keeps it.
    template <class Document>
    std::shared_ptr<Document> createScene() {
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
    // a speed above 0 plays record k after k * speed milliseconds.
    void loadFromReplay(const std::vector<std::uint8_t>& replay, int speed = 0);

    // The room's owner scope: timers, tweens and frame listeners made under it die with the room.
    rt::ScopeId scopeId() const { return _scope.id(); }

protected:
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
    int _roomSeed;
    int _roomNumber = 0;
    rt::SpritePtr _backButton;
    bool _backButtonEnabled = true;
    int _version;
    std::vector<std::uint8_t> _replay;
    double _lastTimer = -1;

    std::unordered_map<const InteractiveSprite*, std::shared_ptr<BindingList>> _bindings;
    std::uint64_t _actorReleaseRecorded = 0;
    bool _disposed = false;
};

using RoomPtr = std::shared_ptr<Room>;

} // namespace velmora
