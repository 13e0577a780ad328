#pragma once
#include "escapes/Skin.h"
#include "runtime/Texture.h"

#include <memory>
#include <string>

namespace velmora {

// The game's skin: lays the room's parts out for the actual screen and dresses them with the
// built-in pictures.
class GameSkin : public Skin {
  public:
    enum class Picture { FocusPoint, BackButton, DialogBackground, ActorPortrait };

    GameSkin();

    // The smallest size a companion's line is set in to fit its box.
    static constexpr double MIN_DIALOG_FONT_SIZE = 14;

    // Replaces the target's child of that name, so running a hook again leaves one picture.
    static void attachNewDisplayObject(const rt::DisplayObjectPtr& object, rt::Sprite& target,
                                       const std::string& name, bool smoothing = true, int location = -1);

    // Shared by every skin; decoded once.
    static const rt::TexturePtr& picture(Picture which);
    // The pulse of markers and of the continue prompt at a clock time in seconds.
    static double pulse(double timeSeconds);

  private:
    static void skinSceneStack(rt::DisplayObject& object);
};

} // namespace velmora
