/*
 * Shows recent messages as a column with the newest on top, and copies them to the clipboard. Each
 * message becomes a line with its own tag; add drops lines beyond SOUND_LINES but keeps every text
 * in the history, which copySoundLog joins. layout rebuilds the column after each addition.
 */
#include "escapes/SoundLogs.h"

#include "runtime/Clipboard.h"
#include "runtime/TextField.h"
#include "runtime/Timers.h"

#include <cmath>

namespace velmora {

namespace {
// Approximates a circle by 24 corners, 15 degrees apart. For disc(15, 15, 8), i = 6 gives a
// quarter turn and the point (15, 23).
std::vector<rt::Point> disc(double cx, double cy, double r) {
    std::vector<rt::Point> points;
    constexpr int steps = 24;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

class CopyTag : public rt::Sprite {
  public:
    CopyTag() {
        setButtonMode(true);
        setMouseChildren(false);
        draw();
    }
    void setHighlighted(bool on) {
        _highlighted = on;
        draw();
    }

  private:
    void draw() {
        // Without this, each change of highlight would add its shapes to the earlier ones.
        graphics().clear();
        graphics().beginFill(0xFFFFFF);
        graphics().drawPolygon(disc(15, 15, 8));
        graphics().beginFill(0x333333);
        graphics().drawPolygon(disc(15, 15, _highlighted ? 6 : 4));
    }
    bool _highlighted = false;
};
} // namespace

class SoundLogs::SoundLogLine : public rt::Sprite {
  public:
    explicit SoundLogLine(const std::string& text, bool matched) : _field(text) {
        // The line and its backing ignore the mouse; the tag carries the listeners.
        setMouseEnabled(false);
        auto back = rt::make<rt::Sprite>();
        back->graphics().beginFill(0x000000, 0.5);
        back->graphics().drawRect(0, 0, 300, 30);
        back->setMouseEnabled(false);
        addChild(back);

        auto field = rt::make<rt::TextField>();
        rt::TextFormat format;
        format.font = "Verdana";
        format.size = 12;
        format.color = matched ? 0x44FF44 : 0xFFFFFF;
        field->setFormat(format);
        field->setAutoSize(true);
        field->setSelectable(false);
        field->setText(text);
        field->setX(44);
        field->setY(4);
        addChild(field);

        auto tag = rt::make<CopyTag>();
        addChild(tag);
        setAlpha(0.5);
        // A shared pointer held by the tag's own listener would keep the tag alive for good.
        CopyTag* rawTag = tag.get(); // listeners live on the tag itself
        tag->addEventListener(rt::events::MOUSE_OVER, [this, rawTag](rt::Event&) {
            setAlpha(1);
            rawTag->setHighlighted(true);
        });
        tag->addEventListener(rt::events::MOUSE_OUT, [this, rawTag](rt::Event&) {
            setAlpha(0.5);
            rawTag->setHighlighted(false);
        });
        std::weak_ptr<CopyTag> weakTag = tag;
        tag->addEventListener(rt::events::MOUSE_UP, [this, weakTag](rt::Event&) {
            rt::Clipboard::setText(_field);
            if (auto t = weakTag.lock()) t->setAlpha(0.5);
            // The tag dims briefly to confirm the copy. Its line may be dropped before the timer
            // fires, hence the weak pointer.
            rt::Timers::setTimeout(200, [weakTag] {
                if (auto t = weakTag.lock()) t->setAlpha(1);
            });
        });
    }

    const std::string& text() const { return _field; }

  private:
    std::string _field;
};

SoundLogs::SoundLogs() {
    setName("SoundLogs");
    setMouseEnabled(false);
}

void SoundLogs::add(const std::string& text, bool matched) {
    _lines.insert(_lines.begin(), std::make_shared<SoundLogLine>(text, matched));
    // New lines enter at the front, so cutting the end drops the oldest: the fifteenth message
    // pushes out the first.
    if (_lines.size() > std::size_t(SOUND_LINES)) _lines.resize(SOUND_LINES);
    _history.push_back(text);
    layout();
}

void SoundLogs::layout() {
    // Every line moves down when one is added, so all are placed anew. The step equals the height
    // of a line's backing, which puts the third line at 60.
    removeChildren();
    double y = 0;
    for (const auto& line : _lines) {
        line->setY(y);
        addChild(line);
        y += 30;
    }
}

std::vector<std::string> SoundLogs::shownLines() const {
    std::vector<std::string> out;
    for (const auto& line : _lines)
        out.push_back(line->text());
    return out;
}

void SoundLogs::copySoundLog() {
    rt::Clipboard::setText("");
    std::string all;
    for (std::size_t i = 0; i < _history.size(); ++i) {
        // The break goes between messages only, so the text has no empty last line.
        if (i) all += "\n";
        all += _history[i];
    }
    rt::Clipboard::setText(all);
}

} // namespace velmora
