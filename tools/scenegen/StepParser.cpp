/*
 * Turns the words of one drawing step into a checked Step. parseStep puts a Reader cursor on the
 * tokens and hands it first to readGeometry, which takes the numbers and names belonging to the
 * step's first word, then to readStyle, which takes the remaining words. The order matters,
 * because style reading starts wherever geometry reading stopped. Only after both have run does
 * parseStep compare the style with the shape. Colours are split into base, shade and opacity here
 * but stay unresolved, and bad input throws LayoutError with the step's file and line. Steps
 * containing `$name` go through substituteParameters before they are parsed.
 */
#include "scenegen/StepParser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>

namespace scenegen {

namespace {

// Being noreturn, it lets callers go on after a failed check as if the condition held, with no
// return value to invent.
[[noreturn]] void fail(const Where& where, const std::string& message) {
    throw LayoutError(where.file, where.line, message);
}

// The whole token must be consumed, so `12px` is refused. The empty token needs its own test:
// strtod stops at its terminator at once, which looks like a complete read.
double toNumber(const std::string& t, const Where& where, const std::string& what) {
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (t.empty() || *end != '\0') fail(where, "expected a number for " + what + ", got `" + t + "`");
    return v;
}

// Same acceptance test as toNumber, but without throwing; readStyle uses it to pick the better
// message for a leftover word.
bool isNumber(const std::string& t) {
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    return !t.empty() && *end == '\0';
}

// These words end a path, a run of geometry numbers or an optional number. A new style word has to
// be added here as well as in readStyle: otherwise `stroke red WORD` would try to read it as the
// stroke width, and a path would take it for a command.
const std::set<std::string>& styleWords() {
    static const std::set<std::string> words = {"fill",  "stroke", "width", "shadow", "glow",
                                                "alpha", "move",   "rot",   "scale",  "round",
                                                "op",    "soft",   "bold",  "serif",  "dash"};
    return words;
}

// How each step is written, for messages about missing or extra numbers.
const char* usage(const std::string& what) {
    static const std::map<std::string, const char*> forms = {
        {"rect", "rect X Y W H [radius R]"},
        {"circle", "circle CX CY R"},
        {"ellipse", "ellipse CX CY RX RY"},
        {"poly", "poly X,Y X,Y X,Y ..."},
        {"path", "path M x y L x y C x1 y1 x2 y2 x y Q x1 y1 x y Z"},
        {"line", "line X1 Y1 X2 Y2"},
        {"arc", "arc CX CY R FROM TO"},
        {"glyph", "glyph \"7\" CX CY SIZE"},
        {"prop", "prop NAME X Y [W H] [k=v ...]"},
        {"blur", "blur R"}};
    auto f = forms.find(what);
    return f == forms.end() ? "" : f->second;
}

// Forward-only cursor over the tokens of one step. It keeps references to the tokens and to where,
// so both must outlive it, and the token list must not be empty because the constructor reads the
// first entry.
class Reader {
  public:
    Reader(const std::vector<std::string>& tokens, const Where& where)
        : t(tokens), where(where), what(tokens[0]) {}

    // peek and next do no bounds check, so a caller must see more() answer true before using
    // either.
    bool more() const { return i < t.size(); }
    const std::string& peek() const { return t[i]; }
    const std::string& next() { return t[i++]; }

    // A number of the geometry: a style word or the end of the line where it belongs is a missing number.
    double geometry(const std::string& name) {
        if (!more() || styleWords().count(peek()))
            fail(where, "`" + what + "` needs " + name + " (" + usage(what) + ")");
        return toNumber(next(), where, name + " of `" + what + "`");
    }
    // For values after a style word or `radius`. Unlike geometry it does not look for style words,
    // so `width fill` is reported as a bad number instead of a missing one.
    double number(const std::string& name) {
        if (!more()) fail(where, "`" + what + "` needs " + name);
        return toNumber(next(), where, name + " of `" + what + "`");
    }
    // An optional number after a style word (`stroke C 3`, `shadow 8`).
    bool optionalNumber() const { return more() && !styleWords().count(peek()); }
    ColorRef color(const std::string& after) {
        if (!more()) fail(where, "`" + after + "` needs a colour");
        return parseColor(next(), where);
    }

    const std::vector<std::string>& t;
    const Where& where;
    const std::string what;
    // Starts at 1 because token 0 is the step's own name, already held in what.
    size_t i = 1;
};

// Fills kind, numbers and the shape's other fields, and leaves the reader on the first token the
// shape does not own. It also settles closed, which parseStep later uses to decide whether a fill
// or a stroke is required.
void readGeometry(Reader& r, Step& step) {
    const std::string& what = r.what;
    const Where& where = r.where;
    if (what == "rect") {
        step.kind = Step::Kind::Rect;
        double x = r.geometry("x"), y = r.geometry("y"), w = r.geometry("a width"),
               h = r.geometry("a height"), radius = 0;
        if (r.more() && r.peek() == "radius") {
            r.next();
            // A corner radius cannot exceed half the shorter side: `rect 0 0 40 10 radius 8` is
            // stored with radius 5.
            radius = std::min(r.number("a radius"), std::min(w, h) / 2);
        }
        step.numbers = {x, y, w, h, radius};
    } else if (what == "circle" || what == "ellipse") {
        step.kind = what == "circle" ? Step::Kind::Circle : Step::Kind::Ellipse;
        double cx = r.geometry("a centre x"), cy = r.geometry("a centre y"), rx = r.geometry("a radius");
        // A circle repeats its radius, so circles and ellipses both store four numbers: `circle 5
        // 5 3` becomes 5 5 3 3.
        double ry = what == "circle" ? rx : r.geometry("a y radius");
        if (rx <= 0 || ry <= 0) fail(where, "a radius must be positive");
        step.numbers = {cx, cy, rx, ry};
    } else if (what == "poly") {
        step.kind = Step::Kind::Poly;
        // Points are the tokens holding a comma, and the first token without one ends the list.
        // Each is split at its first comma, so `1,2,3` fails because `2,3` is not a number.
        while (r.more() && r.peek().find(',') != std::string::npos) {
            const std::string& p = r.next();
            auto comma = p.find(',');
            step.points.push_back(toNumber(p.substr(0, comma), where, "a point"));
            step.points.push_back(toNumber(p.substr(comma + 1), where, "a point"));
        }
        // Two values are stored per point, so three points make six.
        if (step.points.size() < 6) fail(where, "`poly` needs at least three points written as x,y");
    } else if (what == "path") {
        step.kind = Step::Kind::Path;
        while (r.more() && !styleWords().count(r.peek())) {
            const std::string& c = r.next();
            // The length is tested first, so that c[0] is the whole command: `L10` is refused and
            // must be written `L 10`.
            if (c.size() != 1 || !std::strchr("MLCQZ", c[0]))
                fail(where, "`path` takes M, L, C, Q and Z, got `" + c + "`");
            // Counts of coordinates, not points: C takes two control points and an end point,
            // hence 6, while Z takes none. Each command needs its own letter, since a number
            // following a complete command is read as the next command and refused.
            int n = c[0] == 'M' || c[0] == 'L' ? 2 : c[0] == 'Q' ? 4 : c[0] == 'C' ? 6 : 0;
            PathSegment s{c[0], {}};
            for (int k = 0; k < n; ++k)
                s.values.push_back(r.geometry(std::string("coordinates for ") + c));
            step.path.push_back(s);
        }
        if (step.path.empty() || step.path[0].command != 'M') fail(where, "`path` starts with M x y");
        // Only a final Z closes the path. `M 0 0 L 9 0 L 9 9` stays open, so parseStep treats it
        // as a line and asks for a stroke.
        step.closed = step.path.back().command == 'Z';
    } else if (what == "line") {
        step.kind = Step::Kind::Line;
        // A braced list is evaluated from left to right, which keeps these reads in token order.
        // Passing the same calls as function arguments would not guarantee that.
        step.numbers = {r.geometry("x1"), r.geometry("y1"), r.geometry("x2"), r.geometry("y2")};
        step.closed = false;
    } else if (what == "arc") {
        step.kind = Step::Kind::Arc;
        step.numbers = {r.geometry("a centre x"), r.geometry("a centre y"), r.geometry("a radius"),
                        r.geometry("a start angle"), r.geometry("an end angle")};
        step.closed = false;
    } else if (what == "glyph") {
        step.kind = Step::Kind::Glyph;
        // The token still carries its quotes, so three characters is the shortest text: `"7"`
        // passes and yields 7, while an empty pair of quotes is refused.
        if (!r.more() || r.peek().size() < 3 || r.peek().front() != '"')
            fail(where, "`glyph` needs a quoted text: glyph \"7\" CX CY SIZE");
        const std::string& quoted = r.next();
        step.text = quoted.substr(1, quoted.size() - 2);
        step.numbers = {r.geometry("a centre x"), r.geometry("a centre y"), r.geometry("a size")};
    } else if (what == "prop") {
        step.kind = Step::Kind::Prop;
        if (!r.more()) fail(where, "`prop` needs a name: prop NAME X Y [W H] [k=v ...]");
        step.text = r.next();
        step.numbers = {r.geometry("x"), r.geometry("y")};
        // A size is read only when at least two tokens remain and the next is neither a style word
        // nor a `k=v` pair. With a single number left, `prop door 10 20 30` falls through to
        // readStyle, which reports a number too many.
        if (r.i + 1 < r.t.size() && !styleWords().count(r.peek()) &&
            r.peek().find('=') == std::string::npos) {
            step.propWidth = r.geometry("a width");
            step.propHeight = r.geometry("a height");
            step.propSized = true;
        }
        // Arguments are split at the first `=`, so `k=a=b` gives k the value a=b and `k=` gives it
        // an empty one. A repeated key keeps its last value.
        while (r.more() && r.peek().find('=') != std::string::npos) {
            const std::string& a = r.next();
            auto eq = a.find('=');
            if (eq == 0) fail(where, "expected `k=v` after the prop, got `" + a + "`");
            step.propArgs[a.substr(0, eq)] = a.substr(eq + 1);
        }
    } else if (what == "blur") {
        step.kind = Step::Kind::Blur;
        step.numbers = {r.geometry("a radius")};
        // Refusing every further token here means readStyle has nothing to read for a blur, and
        // its style keeps the defaults.
        if (r.more()) fail(where, "`blur` takes one number (blur R), got `" + r.peek() + "` after it");
    } else {
        fail(where, "unknown drawing step `" + what + "`");
    }
}

// Reads style words in any order until the tokens run out. A repeated setting overwrites the
// earlier one, so `stroke red 4 width 3` ends with width 3.
void readStyle(Reader& r, Step& step) {
    const Where& where = r.where;
    StepStyle& s = step.style;
    while (r.more()) {
        const std::string key = r.next();
        if (key == "fill") {
            // Set for `fill none` too, so parseStep can tell a deliberate absence of fill from a
            // forgotten one.
            s.fillGiven = true;
            if (!r.more()) fail(where, "`fill` needs a colour");
            std::string v = r.next();
            if (v == "none") {
                s.fill.kind = FillSpec::Kind::None;
            } else if (v == "flat" || v == "radial") {
                if (!r.more()) fail(where, "`fill " + v + "` needs a colour");
                std::string c = r.next();
                auto dots = c.find("..");
                s.fill.from = parseColor(dots == std::string::npos ? c : c.substr(0, dots), where);
                s.fill.hasTo = dots != std::string::npos;
                if (s.fill.hasTo) s.fill.to = parseColor(c.substr(dots + 2), where);
                s.fill.kind = v == "flat" ? FillSpec::Kind::Flat : FillSpec::Kind::Radial;
            } else if (auto dots = v.find(".."); dots != std::string::npos) {
                s.fill.from = parseColor(v.substr(0, dots), where);
                s.fill.to = parseColor(v.substr(dots + 2), where);
                s.fill.hasTo = true;
                s.fill.kind = FillSpec::Kind::Linear;
            } else {
                s.fill.from = parseColor(v, where);
                s.fill.kind = FillSpec::Kind::Auto;
            }
        } else if (key == "stroke") {
            if (!r.more()) fail(where, "`stroke` needs a colour or none");
            if (r.peek() == "none") {
                r.next();
                s.strokeNone = true;
            } else {
                s.stroke = r.color("stroke");
                // The width is optional: `stroke red round` keeps the current width because
                // `round` is a style word. Any other word is taken as the number, so `stroke red
                // thick` fails.
                if (r.optionalNumber()) s.width = r.number("a stroke width");
            }
        } else if (key == "width") {
            s.width = r.number("a width");
        } else if (key == "shadow") {
            s.shadow = true;
            if (r.optionalNumber()) s.shadowSize = r.number("a shadow size");
        } else if (key == "glow") {
            s.glow = r.color("glow");
            if (r.optionalNumber()) s.glowSize = r.number("a glow size");
        } else if (key == "alpha") {
            s.alpha = r.number("an alpha from 0 to 1");
        } else if (key == "move") {
            s.moveX = r.number("x");
            s.moveY = r.number("y");
        } else if (key == "rot") {
            s.rot = r.number("an angle in degrees");
        } else if (key == "scale") {
            s.scale = r.number("a scale");
        } else if (key == "round") {
            s.round = true;
        } else if (key == "bold") {
            s.bold = true;
        } else if (key == "serif") {
            s.serif = true;
        } else if (key == "soft") {
            s.soft = r.number("a blur radius");
        } else if (key == "dash") {
            double on = r.number("a dash length");
            s.dash = {on, r.number("a gap length")};
        } else if (key == "op") {
            if (!r.more()) fail(where, "`op` needs add, multiply, screen or over");
            std::string v = r.next();
            if (v == "add")
                s.op = StepOperator::Add;
            else if (v == "multiply")
                s.op = StepOperator::Multiply;
            else if (v == "screen")
                s.op = StepOperator::Screen;
            else if (v == "over")
                s.op = StepOperator::Over;
            else
                fail(where, "`op` is add, multiply, screen or over");
        } else if (isNumber(key)) {
            // Geometry takes a fixed count of numbers, so an extra one surfaces here: in `circle
            // 10 10 5 7` the 7 is left over, and the message shows the expected form.
            fail(where, "`" + r.what + "` has a number too many: `" + key + "` (" + usage(r.what) + ")");
        } else {
            fail(where, "unknown word `" + key + "` in `" + r.what + "`");
        }
    }
}

} // namespace

// Answers false without touching out when the length or a digit is wrong. The digits are checked
// beforehand because strtol would quietly stop at a bad one.
bool parseHex(const std::string& hex, Rgba& out) {
    auto nibbles = hex.size();
    if (nibbles != 3 && nibbles != 6 && nibbles != 8) return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    auto byte = [&](size_t i) { return std::strtol(hex.substr(i, 2).c_str(), nullptr, 16) / 255.0; };
    if (nibbles == 3) {
        // A short digit stands for itself doubled, which is a multiplication by 17: 8 becomes
        // 0x88, or 136, and f becomes 255.
        auto n = [&](size_t i) { return std::strtol(hex.substr(i, 1).c_str(), nullptr, 16) * 17 / 255.0; };
        out = {n(0), n(1), n(2), 1};
    } else {
        out = {byte(0), byte(2), byte(4), nibbles == 8 ? byte(6) : 1};
    }
    return true;
}

// Peels the colour from the right: opacity, then shade, then the base. `red-30/50` gives alpha
// 0.5, shade -0.3 and base `red`. Names are checked only for their spelling here, so an undefined
// one passes.
ColorRef parseColor(const std::string& text, const Where& where) {
    ColorRef c;
    c.written = text;
    std::string base = text;
    if (auto slash = base.find('/'); slash != std::string::npos) {
        c.alpha = toNumber(base.substr(slash + 1), where, "a colour's alpha percent") / 100.0;
        base = base.substr(0, slash);
    }
    // Only the last sign is split off, so in `red+20-10` the base `red+20` remains and is refused
    // as a name. A sign in first place is no shade, as there would be no base before it.
    if (auto sign = base.find_last_of("+-"); sign != std::string::npos && sign > 0) {
        c.shade = toNumber(base.substr(sign + 1), where, "a colour's shade percent") / 100.0;
        if (base[sign] == '-') c.shade = -c.shade;
        base = base.substr(0, sign);
    }
    // parseHex is called only for its verdict; the base is kept as text.
    Rgba ignored;
    if (!base.empty() && base[0] == '#') {
        if (!parseHex(base.substr(1), ignored))
            fail(where, "colour `" + text + "` is not #rgb, #rrggbb or #rrggbbaa");
    } else {
        bool name = !base.empty() && std::isalpha(static_cast<unsigned char>(base[0]));
        for (char ch : base)
            name = name && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_');
        if (!name) fail(where, "`" + text + "` is no colour: #rrggbb or a colour name, then +N, -N or /N");
    }
    c.base = base;
    return c;
}

// Looks for `$` anywhere in a token, including inside a glyph's quoted text or a `k=v` argument.
bool namesParameters(const std::vector<std::string>& tokens) {
    return std::any_of(tokens.begin(), tokens.end(),
                       [](const std::string& t) { return t.find('$') != std::string::npos; });
}

std::vector<std::string> substituteParameters(const std::vector<std::string>& tokens,
                                              const std::map<std::string, std::string>& values,
                                              const Where& where) {
    std::vector<std::string> out;
    // Taken by copy because it is edited in place. The number of tokens never changes: a value
    // containing spaces still ends up inside a single token.
    for (std::string token : tokens) {
        for (size_t at = token.find('$'); at != std::string::npos; at = token.find('$', at)) {
            size_t end = at + 1;
            // The name runs as far as letters, digits and underscores go, so `$w2` asks for w2 and
            // never for w followed by a 2.
            while (end < token.size() &&
                   (std::isalnum(static_cast<unsigned char>(token[end])) || token[end] == '_'))
                ++end;
            std::string key = token.substr(at + 1, end - at - 1);
            auto v = values.find(key);
            if (v == values.end()) fail(where, "unknown parameter `$" + key + "`");
            token.replace(at, end - at, v->second);
            // Continues behind the inserted value, so a `$` inside a value is not expanded again
            // and a value naming itself cannot loop forever. With w=10 and h=5, `$w,$h` becomes
            // `10,$h`, then `10,5`.
            at += v->second.size();
        }
        out.push_back(token);
    }
    return out;
}

Step parseStep(const std::vector<std::string>& tokens, const Where& where) {
    // Has to come before the Reader is built, which reads tokens[0].
    if (tokens.empty()) fail(where, "an empty drawing step");
    Step step;
    step.where = where;
    Reader r(tokens, where);
    readGeometry(r, step);
    readStyle(r, step);
    const StepStyle& s = step.style;
    const bool prop = step.kind == Step::Kind::Prop;
    // A blur has neither fill nor stroke but counts as closed by default, so the checks below
    // would reject it.
    if (step.kind == Step::Kind::Blur) return step;
    if (!step.closed && !s.stroke && !s.strokeNone)
        fail(where, "`" + r.what + "` is a line: give it `stroke COLOUR [WIDTH]`");
    // A stroke alone is enough for a closed shape, but `stroke none` alone is not. Props are
    // exempt, because they draw another picture.
    if (step.closed && !s.fillGiven && !prop && !s.stroke)
        fail(where, "`" + r.what + "` needs `fill COLOUR` (or `fill none` with a stroke)");
    if (prop &&
        (s.alpha != 1 || s.op != StepOperator::Over || s.shadow || s.glow || s.soft > 0 || s.fillGiven))
        fail(where, "a prop takes only move, rot and scale; its own steps carry their style");
    return step;
}

} // namespace scenegen
