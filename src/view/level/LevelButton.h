#pragma once
#include "runtime/DisplayObject.h"
#include "util/packageFormats/IPackage.h"

#include <memory>
#include <string>

namespace velmora {

class LevelButtonView;

// One level on the level select: its picture, number, grey while not playable, a mark once finished.
class LevelButton {
  public:
    static constexpr const char* STATE_FINISHED = "finished";
    static constexpr const char* STATE_AVAILABLE = "available";
    static constexpr const char* STATE_DISABLED = "disabled";
    static const rt::ColorMatrix& greyFilter();

    explicit LevelButton(const IPackagePtr& menuPackage);

    int level() const { return _level; }
    void setLevel(int level);
    const std::string& state() const { return _state; }
    void setState(const std::string& state);
    bool video() const;
    void setVideo(bool shown);
    // A tap on a locked level rattles its padlock.
    void shakeLock();

    // The container that screens place, slide and register as a button.
    const std::shared_ptr<rt::Sprite>& view() const { return _view; }
    const std::shared_ptr<LevelButtonView>& levelButtonView() const { return _levelButtonView; }

  private:
    // The level's picture, or none for a level without one.
    std::shared_ptr<rt::DisplayObject> icon(int level) const;
    void syncLock();

    static constexpr double LOCK_SWING = 9; // degrees either side
    static constexpr double LOCK_SWING_SECONDS = 0.06;

    std::shared_ptr<LevelButtonView> _levelButtonView;
    std::shared_ptr<rt::Sprite> _view;
    int _level = -1;
    std::string _state;
};

} // namespace velmora
