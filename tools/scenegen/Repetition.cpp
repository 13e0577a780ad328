/*
 * Expands `repeat` blocks into plain layout lines by recursion. For each block it reads the head
 * into a list of copy numbers and an optional ring or grid placement, gathers the `each` lists,
 * then runs the body once per copy with that copy's values. Inside a body, each line first has its
 * `$` references replaced, then its `if` choices decided, and only then is its first word looked
 * at. Inner repeats start from the values of the outer copy, so they can use them in their own
 * heads and lists. Output indentation is reduced so that copied lines sit where the `repeat` line
 * stood.
 */
#include "scenegen/Repetition.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace scenegen {

namespace {

using Values = std::map<std::string, std::string>;

[[noreturn]] void fail(const Where& where, const std::string& message) {
    throw LayoutError(where.file, where.line, message);
}

// The cast matters because isalnum is undefined for negative char values. An underscore is not a
// name character, so `$i_on` reads the value `i` and keeps `_on` as text.
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

std::string formatValue(double v) {
    v = std::round(v * 1e4) / 1e4;
    // Also catches negative zero, which would otherwise be written as `-0`.
    if (v == 0) return "0";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

bool readNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text has to be a number. Empty text needs its own test, since strtod stops at once
    // on the terminator and would look like a success.
    return !text.empty() && *end == '\0';
}

// `$(angle+90)`: numbers and values with + - * / and parentheses.
class Expression {
  public:
    // Keeps references only, so text, values and place must outlive the object. The temporary text
    // passed by `substitute` lasts until the end of the full expression, which covers the call to
    // value().
    Expression(const std::string& text, const Values& values, const Where& where)
        : _text(text), _values(values), _where(where) {}

    double value() {
        double v = sum();
        blanks();
        // The grammar stops at the first thing it can't use, so leftovers have to be refused here:
        // `2 3` parses as 2 and then fails on `3`.
        if (_at != _text.size()) bad("unexpected `" + _text.substr(_at) + "`");
        return v;
    }

  private:
    [[noreturn]] void bad(const std::string& why) { fail(_where, "in `$(" + _text + ")`: " + why); }
    void blanks() {
        while (_at < _text.size() && _text[_at] == ' ')
            ++_at;
    }
    bool take(char c) {
        blanks();
        if (_at < _text.size() && _text[_at] == c) {
            ++_at;
            return true;
        }
        return false;
    }
    // Adds and subtracts from left to right, so `10-2-3` is 5. Each operand is a full product,
    // which makes `2+3*4` come to 14.
    double sum() {
        double v = product();
        for (;;) {
            if (take('+'))
                v += product();
            else if (take('-'))
                v -= product();
            else
                return v;
        }
    }
    double product() {
        double v = factor();
        for (;;) {
            if (take('*'))
                v *= factor();
            else if (take('/')) {
                double d = factor();
                if (d == 0) bad("division by zero");
                v /= d;
            } else
                return v;
        }
    }
    double factor() {
        // The sign belongs to the factor and may repeat, so `2*-3` is -6 and `--3` is 3.
        if (take('-')) return -factor();
        if (take('(')) {
            double v = sum();
            if (!take(')')) bad("a `(` is not closed");
            return v;
        }
        blanks();
        size_t start = _at;
        if (_at < _text.size() && std::isalpha(static_cast<unsigned char>(_text[_at]))) {
            while (_at < _text.size() && isNameChar(_text[_at]))
                ++_at;
            std::string name = _text.substr(start, _at - start);
            auto v = _values.find(name);
            if (v == _values.end()) bad("no value `" + name + "` here");
            double n = 0;
            // Values are stored as text and become numbers only here. A value left empty by `-` in
            // an `each` list can't be used in an expression and fails at this point.
            if (!readNumber(v->second, n)) bad("`" + name + "` is `" + v->second + "`, not a number");
            return n;
        }
        // Takes digits and points greedily and leaves the judging to readNumber, so `1.2.3` is
        // refused as a whole. If nothing was taken the text is empty and fails the same way.
        while (_at < _text.size() &&
               (std::isdigit(static_cast<unsigned char>(_text[_at])) || _text[_at] == '.'))
            ++_at;
        double n = 0;
        if (!readNumber(_text.substr(start, _at - start), n)) bad("expected a number or a value's name");
        return n;
    }

    const std::string& _text;
    const Values& _values;
    const Where& _where;
    size_t _at = 0;
};

// Copies the token and replaces its references. With i=3, `lamp$(i*2)` becomes `lamp6`. Text that
// was put in isn't scanned again, so a `$` inside a value stays as it is.
std::string substitute(const std::string& token, const Values& values, const Where& where) {
    std::string out;
    for (size_t i = 0; i < token.size();) {
        if (token[i] != '$') {
            out += token[i++];
            continue;
        }
        if (i + 1 < token.size() && token[i + 1] == '(') {
            // Counting starts on the opening parenthesis itself, so in `$((i+1)*2)` the inner `)`
            // brings the depth to 1 and only the last one ends the expression.
            int depth = 0;
            size_t close = i + 1;
            for (; close < token.size(); ++close) {
                if (token[close] == '(') ++depth;
                if (token[close] == ')' && --depth == 0) break;
            }
            if (close >= token.size()) fail(where, "`$(` without its `)` in `" + token + "`");
            out += formatValue(Expression(token.substr(i + 2, close - i - 2), values, where).value());
            i = close + 1;
            continue;
        }
        // The longest run of letters and digits is the name, so `$i2` looks for `i2`; to put a 2
        // after the value of i, write `$(i)2`.
        size_t end = i + 1;
        while (end < token.size() && isNameChar(token[end]))
            ++end;
        std::string name = token.substr(i + 1, end - i - 1);
        if (name.empty()) fail(where, "a `$` without a name in `" + token + "`");
        auto v = values.find(name);
        if (v == values.end()) fail(where, "no repeated value `$" + name + "` here");
        out += v->second;
        i = end;
    }
    return out;
}

// A value or an `if` choice may stand for several words: "size 92 92 draw plateDark".
void appendWords(const std::string& token, std::vector<std::string>& out) {
    std::string text = token;
    // Quotes go only as a pair around the whole token, and the rest is split at white space. An
    // empty token adds no word at all, which is how an empty value drops out of a line.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        out.push_back(word);
}

std::vector<std::string> substituteLine(const std::vector<std::string>& tokens, const Values& values,
                                        const Where& where) {
    std::vector<std::string> t;
    // All tokens are replaced before any `if` is decided, so an unknown name fails even in the
    // word that would not be chosen.
    for (const std::string& token : tokens)
        t.push_back(substitute(token, values, where));
    std::vector<std::string> out;
    for (size_t k = 0; k < t.size(); ++k) {
        if (t[k] != "if") {
            appendWords(t[k], out);
            continue;
        }
        if (k + 2 >= t.size()) fail(where, "`if` is written `if A=B WORD [else WORD]`");
        const std::string& condition = t[k + 1];
        // `!=` is looked for first because it contains `=`. Both sides are compared as text, so
        // `1=1.0` doesn't hold.
        bool differs = condition.find("!=") != std::string::npos;
        size_t at = differs ? condition.find("!=") : condition.find('=');
        if (at == std::string::npos) fail(where, "`if` needs A=B or A!=B, got `" + condition + "`");
        bool same = condition.substr(0, at) == condition.substr(at + (differs ? 2 : 1));
        bool holds = differs ? !same : same;
        const bool hasElse = k + 4 < t.size() && t[k + 3] == "else";
        if (holds)
            appendWords(t[k + 2], out);
        else if (hasElse)
            appendWords(t[k + 4], out);
        // Skips the condition and the words; the loop's own ++k steps past the last one. For `if
        // 1=2 a else b` at k=0, `b` is taken, k becomes 4 and reading goes on at 5.
        k += hasElse ? 4 : 2;
    }
    return out;
}

// The parsed head of a repeat. The default start of -90 degrees puts the first ring copy at the
// centre's x and at y minus the radius.
struct Header {
    std::string name;
    std::vector<long> indices;
    enum class Placement { None, Ring, Grid } placement = Placement::None;
    double x = 0, y = 0, radius = 0, from = -90, step = 0, dx = 0, dy = 0;
    long columns = 0;
};

Header readHeader(const std::vector<std::string>& t, const Where& where) {
    static const char* form =
        "repeat NAME FIRST..LAST [ring CX CY R [from DEG] [step DEG] | grid X Y step DX DY [columns N]]";
    if (t.size() < 3) fail(where, std::string("expected `") + form + "`");
    Header h;
    h.name = t[1];
    bool name = !h.name.empty() && std::isalpha(static_cast<unsigned char>(h.name[0]));
    for (char c : h.name)
        name = name && isNameChar(c);
    if (!name) fail(where, "a repeated value's name is letters and digits, got `" + h.name + "`");
    auto dots = t[2].find("..");
    char* end = nullptr;
    long first = 0, last = 0;
    bool range = dots != std::string::npos;
    if (range) {
        const std::string a = t[2].substr(0, dots), b = t[2].substr(dots + 2);
        // `end` points into `a` or `b`, so each result is tested before the next strtol call
        // overwrites it.
        first = std::strtol(a.c_str(), &end, 10);
        range = !a.empty() && *end == '\0';
        last = std::strtol(b.c_str(), &end, 10);
        range = range && !b.empty() && *end == '\0';
    }
    if (!range) fail(where, "the copies are numbered FIRST..LAST (`1..8`, `8..1`), got `" + t[2] + "`");
    // The limit is on the difference: `1..256` differs by 255 and passes, `0..256` would make 257
    // copies and fails.
    if (std::labs(last - first) >= 256) fail(where, "a repeat makes at most 256 copies");
    // The end is tested after the push, so `8..1` counts down and `3..3` gives one copy. The list
    // is thus never empty, which the division for the ring's step relies on.
    for (long i = first;; i += first <= last ? 1 : -1) {
        h.indices.push_back(i);
        if (i == last) break;
    }
    size_t i = 3;
    // Reads the word at `i` and moves past it, so the order of the calls below is the order of the
    // words in the head.
    auto number = [&](const char* what) {
        double v = 0;
        if (i >= t.size() || !readNumber(t[i], v))
            fail(where, std::string("expected ") + what +
                            (i < t.size() ? ", got `" + t[i] + "`" : std::string()) + " (" + form + ")");
        ++i;
        return v;
    };
    if (i < t.size() && t[i] == "ring") {
        ++i;
        h.placement = Header::Placement::Ring;
        h.x = number("the ring's centre x");
        h.y = number("the ring's centre y");
        h.radius = number("the ring's radius");
        // By default the copies share the full circle evenly: eight of them stand 45 degrees
        // apart. `from` has to come before `step`, as the reverse order leaves `from` behind as an
        // unexpected word.
        h.step = 360.0 / static_cast<double>(h.indices.size());
        if (i < t.size() && t[i] == "from") ++i, h.from = number("the first copy's angle");
        if (i < t.size() && t[i] == "step") ++i, h.step = number("the angle between copies");
    } else if (i < t.size() && t[i] == "grid") {
        ++i;
        h.placement = Header::Placement::Grid;
        h.x = number("the first copy's x");
        h.y = number("the first copy's y");
        if (i >= t.size() || t[i] != "step")
            fail(where, std::string("a grid needs `step DX DY` (") + form + ")");
        ++i;
        h.dx = number("the step in x");
        h.dy = number("the step in y");
        // Without `columns` there are as many columns as copies, so the grid is a single row.
        h.columns = static_cast<long>(h.indices.size());
        if (i < t.size() && t[i] == "columns") {
            ++i;
            double c = number("the number of columns");
            if (c < 1 || c != std::floor(c)) fail(where, "a grid has a whole number of columns, at least 1");
            h.columns = static_cast<long>(c);
        }
    }
    if (i < t.size()) fail(where, "unexpected `" + t[i] + "` (" + form + ")");
    return h;
}

// Names that an `each` line may not take, whether or not the repeat has a ring or grid.
const std::set<std::string>& placementValues() {
    static const std::set<std::string> names = {"x", "y", "angle", "row", "col"};
    return names;
}

// Handles the lines from `begin` up to but not including `end`. `values` is null outside any
// repeat, where lines pass through without replacement or a check of their first word; `shift` is
// the indentation to take off.
void expand(const std::vector<LayoutLine>& lines, size_t begin, size_t end, const Values* values, int shift,
            std::vector<LayoutLine>& out) {
    for (size_t n = begin; n < end;) {
        const LayoutLine& line = lines[n];
        std::vector<std::string> tokens =
            values ? substituteLine(line.tokens, *values, line.where) : line.tokens;
        if (tokens.empty()) fail(line.where, "the line is empty once its values are put in");
        const std::string& head = tokens[0];
        if (values && head != "repeat" && head != "image" && head != "area" && head != "shape" &&
            head != "dummy" && head != "text")
            fail(line.where, head == "each" ? "`each` lines come first in a repeat, right under its head"
                                            : "a repeat holds objects and repeats, not `" + head + "` lines");
        if (head != "repeat") {
            out.push_back({line.where, line.indent - shift, std::move(tokens)});
            ++n;
            continue;
        }
        const Header header = readHeader(tokens, line.where);
        // The body is the run of following lines indented deeper than the head, nested repeats
        // included.
        size_t bodyEnd = n + 1;
        while (bodyEnd < end && lines[bodyEnd].indent > line.indent)
            ++bodyEnd;
        if (bodyEnd == n + 1) fail(line.where, "a repeat needs the lines to copy, indented under it");
        // The first body line sets the body's indentation. Later lines may go deeper but not fall
        // between the head and that level.
        const int bodyIndent = lines[n + 1].indent;
        for (size_t k = n + 1; k < bodyEnd; ++k)
            if (lines[k].indent < bodyIndent) fail(lines[k].where, "unexpected indentation in the repeat");
        // `each NAME V1 V2 ...`: one value per copy, in the order the copies run; `-` for none.
        std::vector<std::pair<std::string, std::vector<std::string>>> each;
        size_t body = n + 1;
        for (; body < bodyEnd && lines[body].indent == bodyIndent && lines[body].tokens[0] == "each";
             ++body) {
            const LayoutLine& e = lines[body];
            // Replacement uses the values of the enclosing copy, because this repeat's own copies
            // don't exist yet. An `each` line therefore can't refer to its own repeat's index.
            std::vector<std::string> t = values ? substituteLine(e.tokens, *values, e.where) : e.tokens;
            if (t.size() < 2) fail(e.where, "expected `each NAME VALUE ...`, one value per copy");
            if (t[1] == header.name || placementValues().count(t[1]))
                fail(e.where, "`" + t[1] + "` is already a value of the repeat");
            for (auto& [other, list] : each)
                if (other == t[1]) fail(e.where, "`each " + t[1] + "` is given twice");
            std::vector<std::string> list(t.begin() + 2, t.end());
            // The lists are indexed by copy below, so equal lengths are what keep `list[k]` in
            // range.
            if (list.size() != header.indices.size())
                fail(e.where, "`each " + t[1] + "` has " + std::to_string(list.size()) + " values for " +
                                  std::to_string(header.indices.size()) + " copies");
            for (std::string& v : list) {
                if (v == "-")
                    v.clear();
                else if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                    v = v.substr(1, v.size() - 2);
            }
            each.emplace_back(t[1], std::move(list));
        }
        if (body == bodyEnd) fail(line.where, "a repeat needs the lines to copy, indented under it");
        for (size_t k = 0; k < header.indices.size(); ++k) {
            // Each copy starts from the enclosing values, so nothing leaks from one copy to the
            // next, and an inner name that repeats an outer one hides it only within the inner
            // body.
            Values copy = values ? *values : Values{};
            copy[header.name] = std::to_string(header.indices[k]);
            if (header.placement == Header::Placement::Ring) {
                // For `ring 100 100 50` with four copies, k=0 has angle -90 and lands at 100,50,
                // and k=1 has angle 0 and lands at 150,100. Positions are rounded to whole
                // numbers, the angle only to four decimals.
                double angle = header.from + header.step * static_cast<double>(k), rad = angle * M_PI / 180;
                copy["angle"] = formatValue(angle);
                copy["x"] = formatValue(std::round(header.x + header.radius * std::cos(rad)));
                copy["y"] = formatValue(std::round(header.y + header.radius * std::sin(rad)));
            } else if (header.placement == Header::Placement::Grid) {
                // Fills row by row, counting from 0: with three columns, k=4 gives column 1 of row
                // 1. Position in the list is used, not the copy's number, so `8..1` fills the grid
                // from the same corner.
                long col = static_cast<long>(k) % header.columns, row = static_cast<long>(k) / header.columns;
                copy["col"] = std::to_string(col);
                copy["row"] = std::to_string(row);
                copy["x"] = formatValue(header.x + header.dx * static_cast<double>(col));
                copy["y"] = formatValue(header.y + header.dy * static_cast<double>(row));
            }
            for (auto& [name, list] : each)
                copy[name] = list[k];
            // The shifts add up through nesting. A repeat at indent 0 with its body at 4 takes off
            // 4; a repeat in that body with its own lines at 8 takes off 8, so those lines also
            // end at 0.
            expand(lines, body, bodyEnd, &copy, shift + (bodyIndent - line.indent), out);
        }
        n = bodyEnd;
    }
}

} // namespace

std::vector<LayoutLine> expandRepetitions(const std::vector<LayoutLine>& lines) {
    std::vector<LayoutLine> out;
    expand(lines, 0, lines.size(), nullptr, 0, out);
    return out;
}

} // namespace scenegen
