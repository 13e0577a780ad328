// The seven text styles side by side, each in a box of the size menu buttons use.
#include "SnapshotScenes.h"
#include "export/ExporterSupport.h"
#include "game/GameFonts.h"

using namespace velmora;

namespace {

rt::DisplayObjectPtr buildTextStyles(double w, double h) {
    // Font set-up comes before the first getFont call, as this scene can be staged without the
    // game's own start-up.
    GameFonts::init();
    auto root = rt::make<rt::Sprite>();
    root->graphics().beginFill(0x2b2230);
    root->graphics().drawRect(0, 0, w, h);
    // Six styles share the button-sized box. The seventh, "help", is set apart below because it
    // gets a longer text and a larger box.
    const char* styles[] = {"feature_big", "feature", "button_big", "button", "button_small", "button_mini"};
    double y = 20;
    for (const char* style : styles) {
        auto plate = rt::make<rt::Sprite>();
        plate->graphics().beginFill(0x5a4336);
        plate->graphics().drawRect(0, 0, 420, 70);
        plate->setX(40);
        plate->setY(y);
        root->addChild(plate);
        // getFont answers a callable that takes the text and the box's width and height; the size
        // matches the plate behind it.
        auto text = ExporterSupport::getFont(style)(std::string(style) + " Play Options", 420, 70);
        plate->addChild(text);
        // Plates are 70 high and 90 apart, so the last one ends at 540.
        y += 90;
    }
    auto help = rt::make<rt::Sprite>();
    help->graphics().beginFill(0xe8dcc0);
    help->graphics().drawRect(0, 0, 520, 400);
    help->setX(520);
    help->setY(20);
    root->addChild(help);
    help->addChild(ExporterSupport::getFont("help")(
        "help: Tap around the room to look closer, take what you find and use it where it fits. "
        "Find the scarab hidden in every room.",
        520, 400));
    return root;
}

snapshot::SnapshotRegistrar textStyles("textStyles", buildTextStyles);

} // namespace
