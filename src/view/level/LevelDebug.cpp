/*
 * Builds two captioned rectangles in the bottom right corner of the screen and wires them to
 * finishing the room and to deleting the save. The room is held weakly, so these buttons never
 * keep it alive.
 */
#include "view/level/LevelDebug.h"

#include "core/Configuration.h"
#include "escapes/Room.h"
#include "runtime/TextField.h"
#include "save/Save.h"

namespace velmora {

namespace {
std::shared_ptr<rt::Sprite> plainButton(const std::string& caption, double x, double y) {
    auto button = std::make_shared<rt::Sprite>();
    button->setName(caption);
    button->graphics().beginFill(0x333333);
    button->graphics().drawRect(0, 0, 100, 50);
    button->setButtonMode(true);
    // The caption lies over the rectangle, so without this the text field could become the target
    // of the tap instead of the button.
    button->setMouseChildren(false);
    auto text = std::make_shared<rt::TextField>();
    text->setText(caption);
    rt::TextFormat format;
    format.color = 0xFFFFFF;
    text->setFormat(format);
    text->setAutoSize(true);
    button->addChild(text);
    button->setX(x);
    button->setY(y);
    return button;
}
} // namespace

LevelDebug::LevelDebug(const std::shared_ptr<Room>& room) : _room(room) {
    const double w = Configuration::screenWidth, h = Configuration::screenHeight;
    // Buttons are 100 wide: this one touches the right edge, and the other ends at w - 150, which
    // leaves a gap of 50.
    auto skip = plainButton("Skip level", w - 100, h - 50);
    skip->addEventListener(rt::events::MOUSE_UP, [this](rt::Event&) {
        if (auto r = _room.lock()) r->finishRoom();
    });
    auto erase = plainButton("Delete save", w - 250, h - 50);
    erase->addEventListener(rt::events::MOUSE_UP, [](rt::Event&) { Save::remove(); });
    addChild(skip);
    addChild(erase);
}

} // namespace velmora
