/*
 * Fits a room's parts to the screen and gives them their pictures and text formats. The
 * constructor registers one hook per part, keyed by a selector string, and each hook receives the
 * display object to dress. Positions come from the current screen size, the general scale and the
 * height the ads take, so a hook that runs again lays its part out anew. Pictures are attached by
 * name to replace the earlier one, and startPulse refuses a second listener for the same object.
 */
#include "game/GameSkin.h"

#include "core/Configuration.h"
#include "documents/Views/ShellPictures.h"
#include "escapes/Inventory.h"
#include "export/ExporterSupport.h"
#include "export/objects/InteractiveSprite.h"
#include "language/Language.h"
#include "runtime/App.h"
#include "runtime/TextField.h"
#include "runtime/Timers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velmora {

namespace {

double screenWidth() {
    return Configuration::screenWidth;
}
// Parts aligned to the bottom are measured from this height, which keeps them clear of the ads.
double usableHeight() {
    return Configuration::screenHeight - GameSkin::calculateAdsSize();
}

std::shared_ptr<rt::Bitmap> bitmapOf(GameSkin::Picture which) {
    return std::make_shared<rt::Bitmap>(GameSkin::picture(which), true);
}

// Gives 0 when there is no texture, so the sums that centre or align a picture still work.
double pictureWidth(GameSkin::Picture which) {
    const auto& t = GameSkin::picture(which);
    return t ? t->width() : 0;
}
double pictureHeight(GameSkin::Picture which) {
    const auto& t = GameSkin::picture(which);
    return t ? t->height() : 0;
}

// x and y are taken as screen units and not scaled here, so callers multiply their design offsets
// by the general scale themselves.
void placeScaled(rt::DisplayObject& object, double x, double y) {
    const double s = GameSkin::calculateGeneralScale();
    object.setX(x);
    object.setY(y);
    object.setScale(s);
}

rt::TextFormat dialogFormat() {
    rt::TextFormat format;
    format.font = "Georgia";
    format.size = Language::shared().recommendedFontSize();
    format.color = 0xDEC480;
    return format;
}

// Runs `pulse` on the object every frame for as long as it lives; the first hook run starts it.
void startPulse(rt::DisplayObject& object, bool onlyWhileShown) {
    static const std::string marker = "pulse";
    auto weak = object.weak_from_this();
    // An object that no shared_ptr owns cannot be watched weakly, so it gets no pulse.
    if (weak.expired()) return;
    // One pulse per object: the listener id is remembered by the object's address while it lives.
    static std::map<const rt::DisplayObject*, std::weak_ptr<rt::DisplayObject>> pulsing;
    // Entries of dead objects are dropped first, because a new object may be given the address of
    // an old one.
    for (auto it = pulsing.begin(); it != pulsing.end();)
        it = it->second.expired() ? pulsing.erase(it) : std::next(it);
    if (auto found = pulsing.find(&object); found != pulsing.end() && found->second.lock().get() == &object)
        return;
    pulsing[&object] = weak;
    // The id is known only once onEnterFrame has returned, yet the listener needs it to remove
    // itself, so both share one allocated value. The listener holds the object weakly; a strong
    // pointer would keep the object alive and the listener running for good.
    auto id = std::make_shared<rt::ListenerId>(0);
    *id = rt::App::instance().onEnterFrame(
        [weak, id, onlyWhileShown](double, double) {
            auto o = weak.lock();
            if (!o) {
                rt::App::instance().removeEnterFrame(*id);
                return;
            }
            // While the object is not shown its alpha is left alone. An InteractiveSprite is asked
            // for enabled() because its shown state can change with a fade, which the pulse would
            // otherwise overwrite.
            if (onlyWhileShown) {
                auto* flippable = dynamic_cast<InteractiveSprite*>(o.get());
                const bool shown = flippable ? flippable->enabled() : o->visible();
                if (!shown) return;
            }
            o->setAlpha(GameSkin::pulse(rt::now() * 0.001));
        },
        0);
}

} // namespace

const rt::TexturePtr& GameSkin::picture(Picture which) {
    const auto decode = [](const EmbeddedImage& color, const EmbeddedImage& mask) {
        return ExporterSupport::decodeBuiltin(color, &mask);
    };
    // The first call for any picture decodes all of them. The map is static, so the returned
    // references stay valid while the game runs.
    static const std::map<Picture, rt::TexturePtr> pictures = {
        {Picture::FocusPoint, decode(ShellPictures::focusPoint_embed, ShellPictures::focusPoint_mask_embed)},
        {Picture::BackButton, decode(ShellPictures::backButton_embed, ShellPictures::backButton_mask_embed)},
        {Picture::DialogBackground,
         decode(ShellPictures::dialogBackground_embed, ShellPictures::dialogBackground_mask_embed)},
        {Picture::ActorPortrait,
         decode(ShellPictures::actorPortrait_embed, ShellPictures::actorPortrait_mask_embed)},
    };
    return pictures.at(which);
}

double GameSkin::pulse(double t) {
    // Six steps a second: a pulse this slow needs no more, and each step costs a drawn frame on a
    // waiting screen.
    constexpr double kSteps = 6;
    // The result stays between 0.5 and 1, and one swing takes about 1.26 seconds. At t = 0.3,
    // floor(1.8) is 1, sin(5 / 6) is about 0.74 and the alpha about 0.935; it holds that value
    // until the next sixth of a second.
    return std::sin(5 * std::floor(t * kSteps) / kSteps) * 0.25 + 0.75;
}

void GameSkin::attachNewDisplayObject(const rt::DisplayObjectPtr& object, rt::Sprite& target,
                                      const std::string& name, bool smoothing, int location) {
    // The old child goes before the index is used, so location counts the children that remain; -1
    // adds on top, 0 puts the object behind the others.
    if (auto* old = target.getChildByName(name)) target.removeChild(old);
    if (auto* bitmap = dynamic_cast<rt::Bitmap*>(object.get())) bitmap->setSmoothing(smoothing);
    object->setName(name);
    if (location == -1)
        target.addChild(object);
    else
        target.addChildAt(object, location);
}

void GameSkin::skinSceneStack(rt::DisplayObject& object) {
    const double s = calculateGeneralScale();
    const double wa = screenWidth() - 100 * s;
    const double ha = usableHeight();
    const double sceneW = Configuration::sceneWidth, sceneH = Configuration::sceneHeight;
    // Takes the smaller of the two fits, so the whole scene size stays in view. A scene of 1000 by
    // 500 in an area of 800 by 600 compares 1.33 with 2 and gets 800 / 1000 = 0.8; the area then
    // shows 600 / 0.8 = 750 scene units of height.
    const double k = wa / ha < sceneW / sceneH ? wa / sceneW : ha / sceneH;
    object.setScale(k);
    object.setX(0);
    object.setY(0);
    const double offset = fullScreenWithAdsOffset(k);
    // The rectangle is in scene units, hence the divisions by k. The offset raises the top edge
    // and is added to the height again, so the bottom edge does not move with it; the ads' size
    // then extends the bottom.
    object.setScrollRect(rt::Rect{(1036 - wa / k) / 2, (720 - ha / k) / 2 - offset, wa / k,
                                  ha / k + adsSizeNoScale() + offset});
}

GameSkin::GameSkin() {
    registerHook("#marker", [](rt::DisplayObject& marker) {
        if (auto* sprite = dynamic_cast<rt::Sprite*>(&marker)) {
            auto image = bitmapOf(Picture::FocusPoint);
            image->setX(-pictureWidth(Picture::FocusPoint) / 2);
            image->setY(-pictureHeight(Picture::FocusPoint) / 2);
            attachNewDisplayObject(image, *sprite, "FocusPointBitmap");
        }
        startPulse(marker, true);
    });
    registerHook(".#sceneStack", [](rt::DisplayObject& o) { skinSceneStack(o); });
    registerHook(".#back", [](rt::DisplayObject& back) {
        if (auto* sprite = dynamic_cast<rt::Sprite*>(&back)) {
            attachNewDisplayObject(bitmapOf(Picture::BackButton), *sprite, "BackButtonBitmap");
            sprite->setButtonMode(true);
        }
        placeScaled(back, 0, usableHeight() - 82 * calculateGeneralScale());
    });
    registerHook(".#inventory", [](rt::DisplayObject& column) {
        const double s = calculateGeneralScale();
        const double hu = usableHeight();
        const double offset = fullScreenWithAdsOffset(s);
        // The column is cut around the middle of a 720 high design. With a usable height of 1600,
        // scale 2 and no offset, 800 units are visible and the cut starts at -40.
        column.setScrollRect(
            rt::Rect{0, (720 - hu / s) / 2 - offset, 100, hu / s + adsSizeNoScale() + offset});
        placeScaled(column, screenWidth() - 100 * s, column.y());
        if (auto* inventory = dynamic_cast<Inventory*>(&column)) inventory->relayout();
    });
    registerHook(".#item", [](rt::DisplayObject& cell) {
        auto* sprite = dynamic_cast<rt::Sprite*>(&cell);
        if (!sprite) return;
        sprite->setButtonMode(true);
        // Alpha 0 keeps the rectangle unseen while giving the cell a shape of the full item size,
        // whatever picture it holds.
        sprite->graphics().beginFill(0x44FFFF, 0);
        sprite->graphics().drawRect(0, 0, Configuration::itemWidth, Configuration::itemHeight);
        sprite->graphics().endFill();
    });
    registerHook(".LevelNumberView", [](rt::DisplayObject& o) {
        placeScaled(o, screenWidth() - 100 * calculateGeneralScale(), o.y());
    });
    registerHook(".#actor", [](rt::DisplayObject& actor) {
        const double s = calculateGeneralScale();
        placeScaled(actor, screenWidth() - Configuration::actorWidth * s,
                    usableHeight() - Configuration::actorHeight * s);
    });
    registerHook(".#actor.background", [](rt::DisplayObject& o) {
        auto* sprite = dynamic_cast<rt::Sprite*>(&o);
        if (!sprite) return;
        auto image = bitmapOf(Picture::DialogBackground);
        // The picture's lower edge meets the actor's. It goes to index 0 so that the dialog texts
        // stay in front of it. Its name is also used under the back button, but names are looked
        // up per parent, so neither replaces the other.
        image->setY(Configuration::actorHeight - pictureHeight(Picture::DialogBackground));
        attachNewDisplayObject(image, *sprite, "BackButtonBitmap", true, 0);
        sprite->setMouseEnabled(true);
    });
    registerHook(".#actor.portrait", [](rt::DisplayObject& o) {
        auto* sprite = dynamic_cast<rt::Sprite*>(&o);
        if (!sprite) return;
        auto image = bitmapOf(Picture::ActorPortrait);
        image->setX(Configuration::actorWidth - pictureWidth(Picture::ActorPortrait));
        image->setY(Configuration::actorHeight - pictureHeight(Picture::ActorPortrait));
        attachNewDisplayObject(image, *sprite, "ActorPortraitBitmap");
    });
    registerHook(".#actor.background.dialogText", [](rt::DisplayObject& o) {
        auto* text = dynamic_cast<rt::TextField*>(&o);
        if (!text) return;
        text->setX(21);
        text->setY(17);
        text->setBoxSize(420, 84);
        rt::TextFormat format = dialogFormat();
        format.wordWrap = true;
        // Three lines of any language stay inside the box: the lines sit in its middle, and a longer
        // line (CJK glyphs stand taller) is set smaller rather than cut off.
        format.verticalCenter = true;
        format.shrinkToSize = MIN_DIALOG_FONT_SIZE;
        text->setFormat(format);
    });
    registerHook(".#actor.background.dialogContinue", [](rt::DisplayObject& o) {
        auto* text = dynamic_cast<rt::TextField*>(&o);
        if (!text) return;
        constexpr double margin = 5;
        text->setText(Language::shared().getText("tutorialTapToContinue"));
        text->setBoxSize(Configuration::actorWidth - 100 - 2 * margin,
                         Configuration::itemHeight - 2 * margin);
        text->setX(margin);
        // This comes to 95, counted from the top of the dialog background.
        text->setY(130 - margin - 30);
        rt::TextFormat format = dialogFormat();
        format.align = rt::TextAlign::Center;
        format.verticalCenter = true;
        text->setFormat(format);
        // The prompt pulses even while hidden, unlike the markers, which pass true.
        startPulse(o, false);
    });
    // A negative x counts from the right edge of the screen, others from the left. At scale 2 on a
    // screen 1000 wide, -185 gives 1000 - 370 = 630 and 78 gives 156.
    auto overlayButton = [](double x) {
        return [x](rt::DisplayObject& o) {
            o.setButtonMode(true);
            placeScaled(o, x < 0 ? screenWidth() + x * calculateGeneralScale() : x * calculateGeneralScale(),
                        0);
        };
    };
    registerHook(".#room.OverlayView.buttonDiamonds", overlayButton(0));
    registerHook(".#room.OverlayView.buttonMoreGames", overlayButton(78));
    registerHook(".#room.OverlayView.buttonMenu", overlayButton(-185));
    registerHook(".#room.OverlayView.buttonHelp", overlayButton(-265));
}

} // namespace velmora
