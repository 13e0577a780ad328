/*
 * Draws the text objects of scene documents in named styles. init gives ExporterSupport one
 * renderer per name: the title styles are titleLine closures that differ only in font size, while
 * "help" uses paragraph, which wraps. A renderer gets a text and the box it belongs to, and
 * returns a text field placed relative to that box. Both kinds call shownText as they draw, so the
 * language active at that moment decides the wording, not the one active at registration.
 */
#include "game/GameFonts.h"

#include "export/ExporterSupport.h"
#include "language/Language.h"
#include "runtime/TextField.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace velmora {

namespace {

constexpr std::uint32_t TITLE_COLOR = 0xE6A874;
constexpr std::uint32_t BEVEL_COLOR = 0xF8E0BE;

// A key shows its translation; anything else (a level number, a game title) shows as it is.
std::string shownText(const std::string& text) {
    Language& language = Language::shared();
    return language.lineExists(text) ? language.getText(text) : text;
}

ExporterSupport::FontRenderer titleLine(double size) {
    return [size](const std::string& text, double width, double height) -> rt::DisplayObjectPtr {
        auto field = rt::make<rt::TextField>();
        rt::TextFormat format;
        format.font = "Arial";
        format.size = size;
        format.color = TITLE_COLOR;
        format.wordWrap = false;
        format.effects = {
            rt::TextEffect::gradientBevel(5, 90, {{BEVEL_COLOR, 1, 0}, {BEVEL_COLOR, 1, 255}}, 5, 5, 1, 3),
            rt::TextEffect::glow(0xFFFFFF, 1, 1, 1, 1, 3),
            rt::TextEffect::dropShadow(3, 90, 0x000000, 0.25, 5, 5, 1.5, 3),
        };
        field->setFormat(format);
        field->setAutoSize(true);
        field->setSelectable(false);
        field->setText(shownText(text));

        const double fieldWidth = field->fieldWidth();
        // Shrunk to fit the box, never enlarged.
        const double scale = fieldWidth > 0 ? std::min(1.0, width / fieldWidth) : 1.0;
        field->setScale(std::max(0.0, scale));
        field->setX(width / 2 - field->width() / 2);
        field->setY(height / 2 - field->height() / 2);
        return field;
    };
}

rt::DisplayObjectPtr paragraph(const std::string& text, double width, double height) {
    auto field = rt::make<rt::TextField>();
    rt::TextFormat format;
    format.font = "Georgia";
    format.size = 30;
    format.color = 0x000000;
    format.align = rt::TextAlign::Center;
    format.wordWrap = true;
    format.effects = {rt::TextEffect::glow(0xFFFFFF, 0.5, 2, 2, 2, 3)};
    field->setFormat(format);
    field->setBoxSize(width, height);
    field->setSelectable(false);
    field->setText(shownText(text));
    // Only y moves, the box keeps its size. Text 120 high in a box of 200 starts at 40; nothing is
    // shrunk here, so text 260 high starts at -30.
    field->setY(height / 2 - field->textHeight() / 2);
    return field;
}

} // namespace

void GameFonts::init() {
    ExporterSupport::registerFont("feature_big", titleLine(32));
    ExporterSupport::registerFont("feature", titleLine(28));
    ExporterSupport::registerFont("button_big", titleLine(40));
    ExporterSupport::registerFont("button", titleLine(28));
    ExporterSupport::registerFont("button_small", titleLine(22));
    ExporterSupport::registerFont("button_mini", titleLine(14));
    ExporterSupport::registerFont("help", paragraph);
}

} // namespace velmora
