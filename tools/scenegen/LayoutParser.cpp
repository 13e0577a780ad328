/*
 * Turns the text of layouts, props, picture-file lists and English texts into one checked Content.
 * loadContent drives it: readLines and tokenize split a text into token lines, and parseLayout,
 * parseProps or parsePictureFiles build structures from them. Names within a document are checked
 * as soon as it is parsed. References between documents wait until everything is read, then
 * resolveAssetNames, validateContent and widenBackdrops run in that order. A broken rule throws
 * LayoutError at once, so loading stops at the first complaint. families and familiesOfFamilies
 * group a document's objects by the numbers ending their names.
 */
#include "scenegen/LayoutParser.h"
#include "scenegen/PictureScope.h"
#include "scenegen/Repetition.h"
#include "scenegen/StepParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace scenegen {

// Gives the same words that kindOf reads, so a complaint quotes the kind as the layout spells it.
// A new kind has to be added to both.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Image:
        return "image";
    case Kind::Area:
        return "area";
    case Kind::Shape:
        return "shape";
    case Kind::Dummy:
        return "dummy";
    case Kind::Text:
        return "text";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn when a new kind is left out.
    return "?";
}

// Scans in creation order and answers the first match, or -1. Names are full names, so a child is
// found as `box_lid`, not `lid`. Once checkDocument has refused duplicates, the first match is the
// only one.
int Document::find(const std::string& objectName) const {
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].name == objectName) return static_cast<int>(i);
    return -1;
}

namespace {

// Marked noreturn so that callers can go on after a failed test without a return or an else
// branch.
[[noreturn]] void fail(const Where& where, const std::string& message) {
    throw LayoutError(where.file, where.line, message);
}

// The suffix must have something before it: `door_area` ends with `_area`, but a name that is just
// `_area` does not. An owner name cut off by stripSuffix is therefore never empty.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Cuts by length without comparing, so call it only after endsWith has answered true for the same
// suffix.
std::string stripSuffix(const std::string& s, const std::string& suffix) {
    return s.substr(0, s.size() - suffix.size());
}

const std::set<std::string>& cppKeywords() {
    // Built on the first call and kept, since checkIdentifier asks for every name it checks.
    static const std::set<std::string> words = {
        "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
        "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
        "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
        "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
        "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
        "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
        "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
        "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
        "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
        "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
        "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
        "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
        "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
        "xor_eq"};
    return words;
}

// Members of the document class that an object field must not hide.
const std::set<std::string>& documentMembers() {
    static const std::set<std::string> members = {"name", "sharedSprites", "allObjects",     "update",
                                                  "view", "package",       "packageBacking", "documentName"};
    return members;
}

// Tests the name as the line writes it, before any parent prefix. A child called `1` is refused
// although `r8_1` would be a valid identifier.
void checkIdentifier(const std::string& name, const Where& where, const char* what) {
    // The casts matter: isalpha and isalnum are undefined for negative values, which bytes beyond
    // ASCII have where char is signed.
    bool ok = !name.empty() && (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_');
    for (char c : name)
        ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!ok)
        fail(where, std::string("`") + name + "` is not a valid " + what + " name (letters, digits and _)");
    if (cppKeywords().count(name)) fail(where, "`" + name + "` is a C++ keyword and cannot name a " + what);
}

// Reads tokens[i] as a number and moves i past it. `after` is only the word quoted in the
// complaint.
double number(const std::vector<std::string>& tokens, size_t& i, const Where& where,
              const std::string& after) {
    if (i >= tokens.size()) fail(where, "expected a number after `" + after + "`");
    const std::string& t = tokens[i];
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it can't use, so the end must sit on the terminator:
    // `12px` stops at `p` and is refused. The empty test is needed too, as the point `5,` splits
    // into `5` and an empty text, for which end is already at the terminator.
    if (t.empty() || *end != '\0') fail(where, "expected a number after `" + after + "`, got `" + t + "`");
    ++i;
    return v;
}

// Takes the next token whatever it says, so `draw hidden` names a picture `hidden` and leaves the
// object's visibility alone.
std::string word(const std::vector<std::string>& tokens, size_t& i, const Where& where,
                 const std::string& after) {
    if (i >= tokens.size()) fail(where, "expected a value after `" + after + "`");
    return tokens[i++];
}

// The comma is what ends a list of points: the first token without one is read as the next
// attribute.
bool isPointToken(const std::string& t) {
    return t.find(',') != std::string::npos;
}

// Keeps the lines that hold tokens, each with its indent counted in spaces and its place in the
// file.
std::vector<LayoutLine> readLines(const std::string& text, const std::string& file) {
    std::vector<LayoutLine> lines;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are dropped, so complaints carry the line number
        // an editor shows.
        ++number;
        // Files are read as bytes, so a Windows line end leaves a carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Where where{file, number};
        size_t indent = 0;
        while (indent < line.size() && (line[indent] == ' ' || line[indent] == '\t')) {
            // Nesting compares counts of characters, and a tab would count as one. The test comes
            // before the tokens are read, so a tab starting an otherwise blank line is refused
            // too.
            if (line[indent] == '\t') fail(where, "indent with spaces, not tabs");
            ++indent;
        }
        auto tokens = tokenize(line, where);
        // Later code reads tokens[0] without asking, which relies on lines without tokens being
        // dropped here.
        if (tokens.empty()) continue;
        lines.push_back({where, static_cast<int>(indent), std::move(tokens)});
    }
    return lines;
}

// `picture NAME [W H] [param=default ...]` followed by indented drawing steps.
size_t readPicture(const std::vector<LayoutLine>& lines, size_t at, std::map<std::string, Picture>& into,
                   const std::map<std::string, Picture>* alsoUnique) {
    // `at` is the index of the head line; the answer is the index of the first line after the last
    // step, where the caller goes on reading.
    const LayoutLine& head = lines[at];
    if (head.tokens.size() < 2)
        fail(head.where, "a picture needs a name: `picture NAME [W H] [param=default ...]`");
    Picture picture;
    picture.name = head.tokens[1];
    picture.where = head.where;
    checkIdentifier(picture.name, head.where, "picture");
    size_t i = 2;
    // A second token without `=` can only be the width, and then the height must follow. In
    // `picture sky 100 50 h=3` the parameters start at token 4; in `picture sky h=3` they start at
    // token 2 and the size stays 0.
    if (i < head.tokens.size() && head.tokens[i].find('=') == std::string::npos) {
        picture.width = number(head.tokens, i, head.where, picture.name);
        picture.height = number(head.tokens, i, head.where, picture.name);
        if (picture.width <= 0 || picture.height <= 0) fail(head.where, "a picture's size must be positive");
    }
    for (; i < head.tokens.size(); ++i) {
        const std::string& t = head.tokens[i];
        auto eq = t.find('=');
        // Once the parameters have begun, a size is no longer accepted, and `=3` is refused
        // because it names no parameter.
        if (eq == std::string::npos || eq == 0) fail(head.where, "expected `param=default`, got `" + t + "`");
        // The cut is at the first `=`, so a default may hold further ones, and `h=` gives an empty
        // default. A parameter written twice keeps its last default.
        picture.defaults[t.substr(0, eq)] = t.substr(eq + 1);
    }
    auto clash = into.find(picture.name);
    if (clash != into.end())
        fail(head.where, "picture `" + picture.name + "` is already defined at line " +
                             std::to_string(clash->second.where.line));
    if (alsoUnique) {
        auto other = alsoUnique->find(picture.name);
        if (other != alsoUnique->end())
            fail(head.where,
                 "picture `" + picture.name + "` is already defined in " + other->second.where.file);
    }
    size_t next = at + 1;
    // Any indent makes a line a step, however deep it is; the first line at the margin ends the
    // picture.
    for (; next < lines.size() && lines[next].indent > 0; ++next) {
        // The step starts empty and stays so for an operation that names parameters: parsing it
        // with the defaults is a test whose result is dropped.
        Op op{lines[next].where, lines[next].tokens, nullptr};
        // Steps with parameters are read again with each use's values; their defaults must read already.
        if (namesParameters(op.tokens))
            parseStep(substituteParameters(op.tokens, picture.defaults, op.where), op.where);
        else
            op.step = std::make_shared<const Step>(parseStep(op.tokens, op.where));
        picture.ops.push_back(std::move(op));
    }
    if (picture.ops.empty()) fail(head.where, "picture `" + picture.name + "` has no drawing steps");
    // std::move is only a cast, so the map has made its key from picture.name before the
    // assignment empties the picture.
    into[picture.name] = std::move(picture);
    return next;
}

// The palette keeps the colour as text. Hex digits are parsed here just to refuse bad ones with
// their line, and a value starting with a letter is taken as another colour's name without looking
// it up.
void readColor(const LayoutLine& line, Palette& palette) {
    if (line.tokens.size() != 3) fail(line.where, "expected `color NAME #rrggbb`");
    checkIdentifier(line.tokens[1], line.where, "colour");
    // Its first character can be read without a test because tokenize never makes an empty token;
    // even an empty quoted text keeps its two quotes.
    const std::string& value = line.tokens[2];
    Rgba ignored;
    if (value[0] == '#' ? !parseHex(value.substr(1), ignored)
                        : !std::isalpha(static_cast<unsigned char>(value[0])))
        fail(line.where, "colour `" + line.tokens[1] + "` is `" + value +
                             "`: write #rgb, #rrggbb, #rrggbbaa or another colour's name");
    // A repeated name replaces the earlier colour. Props files share one palette and are read in
    // path order, so the last file wins there.
    palette[line.tokens[1]] = value;
}

// Attributes may come in any order, so the loop just collects them and the rules for the kind are
// tested after it. The name is still the short one here; parseLayout puts the parent's name in
// front.
LayoutObject readObject(const LayoutLine& line, Kind kind) {
    LayoutObject o;
    o.kind = kind;
    o.where = line.where;
    const auto& t = line.tokens;
    if (t.size() < 2) fail(line.where, std::string("expected `") + kindName(kind) + " NAME ...`");
    o.name = t[1];
    checkIdentifier(o.name, line.where, "object");
    bool hasAt = false, hasVisibility = false, hasClickable = false, hasTurn = false;
    double turn = 0;
    std::set<std::string> seen;
    for (size_t i = 2; i < t.size();) {
        const std::string key = t[i++];
        // Catches a repeated word. Opposites such as `hidden` and `shown` are different words,
        // which is why they have flags of their own below.
        if (!seen.insert(key).second) fail(line.where, "`" + key + "` is given twice");
        if (key == "at") {
            o.x = number(t, i, line.where, key);
            o.y = number(t, i, line.where, key);
            hasAt = true;
        } else if (key == "size") {
            o.width = number(t, i, line.where, key);
            o.height = number(t, i, line.where, key);
            if (o.width <= 0 || o.height <= 0) fail(line.where, "a size must be positive");
            o.hasSize = true;
        } else if (key == "pivot") {
            o.pivotX = number(t, i, line.where, key);
            o.pivotY = number(t, i, line.where, key);
        } else if (key == "points") {
            while (i < t.size() && isPointToken(t[i])) {
                const std::string& p = t[i];
                auto comma = p.find(',');
                // Splits at the first comma, so `3,4,5` leaves `4,5` as the y value, which number
                // refuses.
                std::vector<std::string> xy = {p.substr(0, comma), p.substr(comma + 1)};
                size_t j = 0;
                o.points.push_back(number(xy, j, line.where, "points"));
                o.points.push_back(number(xy, j, line.where, "points"));
                ++i;
            }
            // Three points are six values in the flat x, y list.
            if (o.points.size() < 6) fail(line.where, "a shape needs at least three points written as x,y");
        } else if (key == "turn") {
            turn = number(t, i, line.where, key);
            hasTurn = true;
        } else if (key == "hidden" || key == "shown") {
            if (hasVisibility) fail(line.where, "give `hidden` or `shown`, not both");
            o.visible = key == "shown";
            hasVisibility = true;
        } else if (key == "clickable" || key == "not-clickable") {
            if (hasClickable) fail(line.where, "give `clickable` or `not-clickable`, not both");
            o.interactive = key == "clickable";
            hasClickable = true;
        } else if (key == "correct") {
            o.correct = true;
        } else if (key == "shared") {
            o.shared = true;
        } else if (key == "nomask") {
            o.noMask = true;
        } else if (key == "takes-taps") {
            o.mouseChildren = true;
        } else if (key == "alpha") {
            std::string a = word(t, i, line.where, key);
            auto slash = a.find("/255");
            char* end = nullptr;
            // For `128/255` the slash is at 3, so 3 + 4 equals the length of 7, strtol stops right
            // at the slash and n is 128. `128/2550` fails on the length and `12x/255` on where
            // strtol stopped. Without `/255` the test ends at its first part, before it uses the
            // null end pointer.
            long n = slash == std::string::npos ? -1 : std::strtol(a.c_str(), &end, 10);
            if (slash == std::string::npos || slash + 4 != a.size() || end != a.c_str() + slash || n < 0 ||
                n > 255)
                fail(line.where, "alpha is written as n/255 with n from 0 to 255, got `" + a + "`");
            o.alpha = static_cast<int>(n);
        } else if (key == "blend") {
            o.blendMode = word(t, i, line.where, key);
            if (o.blendMode != "normal" && o.blendMode != "add" && o.blendMode != "multiply")
                fail(line.where, "blend is normal, add or multiply, got `" + o.blendMode + "`");
        } else if (key == "asset") {
            o.reusedAsset = word(t, i, line.where, key);
        } else if (key == "draw") {
            o.picture = word(t, i, line.where, key);
            // Arguments run until a token without `=`. A token starting with `=` ends them as well
            // and is then refused as an unknown attribute.
            while (i < t.size() && t[i].find('=') != std::string::npos && t[i].find('=') > 0) {
                auto eq = t[i].find('=');
                o.args[t[i].substr(0, eq)] = t[i].substr(eq + 1);
                ++i;
            }
        } else if (key == "view") {
            o.view = word(t, i, line.where, key);
        } else if (key == "text") {
            // A quoted text arrives as one token with its quotes still on.
            o.text = word(t, i, line.where, key);
        } else if (key == "style") {
            o.style = word(t, i, line.where, key);
        } else {
            fail(line.where, "unknown attribute `" + key + "`");
        }
    }
    // Both helpers take the result of a test, not an attribute name, so each rule below reads as
    // one line and the complaint names the kind.
    auto forbid = [&](bool present, const char* what) {
        if (present) fail(line.where, std::string("a ") + kindName(kind) + " takes no " + what);
    };
    auto require = [&](bool present, const char* what) {
        if (!present) fail(line.where, std::string("a ") + kindName(kind) + " needs " + what);
    };
    forbid(kind != Kind::Shape && !o.points.empty(), "points");
    forbid(kind != Kind::Shape && hasTurn, "`turn`");
    // Done after the loop because `turn` may be written before `points`.
    if (hasTurn) {
        // The points turn about the shape's own origin, clockwise, and land on whole pixels.
        const double c = std::cos(turn * M_PI / 180), sn = std::sin(turn * M_PI / 180);
        for (size_t k = 0; k + 1 < o.points.size(); k += 2) {
            // Both old values are copied first, since the new y still needs the old x. With `turn
            // 90`, the point 10,0 becomes 0,10, which is clockwise where y grows downwards.
            const double x = o.points[k], y = o.points[k + 1];
            // Adding 0.0 turns a negative zero into a plain one: -0.3 rounds to -0, which would
            // otherwise print with a minus sign.
            o.points[k] = std::round(x * c - y * sn) + 0.0;
            o.points[k + 1] = std::round(x * sn + y * c) + 0.0;
        }
    }
    forbid(kind != Kind::Image && (!o.picture.empty() || !o.reusedAsset.empty() || !o.view.empty()),
           "picture (`draw`, `asset`, `view`)");
    forbid(kind != Kind::Text && (!o.text.empty() || !o.style.empty()), "`text` or `style`");
    forbid(kind != Kind::Dummy && o.mouseChildren, "`takes-taps`");
    forbid(kind != Kind::Image && o.noMask, "`nomask`");
    // Alpha and blend are judged by value, not by whether they were written, so `alpha 255/255` on
    // an area passes as the default.
    forbid((kind == Kind::Area || kind == Kind::Shape || kind == Kind::Dummy) && o.alpha != 255, "alpha");
    forbid((kind == Kind::Area || kind == Kind::Shape || kind == Kind::Dummy) && o.blendMode != "normal",
           "blend");
    switch (kind) {
    case Kind::Image:
        require(hasAt, "`at X Y`");
        // Each test counts as 0 or 1, so the sum must be exactly one source: none and two are both
        // refused.
        if (!o.picture.empty() + !o.reusedAsset.empty() + !o.view.empty() != 1)
            fail(line.where,
                 "an image needs a picture: `draw RECIPE`, `asset ID` or `view DOCUMENT` (one of them)");
        // Only a reused picture may go without a size; `draw` and `view` both need one.
        require(o.reusedAsset.empty() ? o.hasSize : true, "`size W H` for its picture");
        break;
    case Kind::Area:
        require(hasAt, "`at X Y`");
        require(o.hasSize, "`size W H`");
        break;
    // Shapes and dummies are not asked for `at`; without it they stay at 0,0.
    case Kind::Shape:
        require(!o.points.empty(), "`points x,y x,y x,y ...`");
        forbid(o.hasSize, "size");
        break;
    case Kind::Dummy:
        forbid(o.hasSize, "size (give it a `bounds` area child)");
        forbid(hasClickable, "`clickable` or `not-clickable` (dummies always take taps)");
        forbid(o.correct, "correct flag");
        forbid(o.pivotX != 0 || o.pivotY != 0, "pivot");
        // Set after the written flags have been refused, so every dummy ends up interactive.
        o.interactive = true;
        break;
    case Kind::Text:
        require(hasAt, "`at X Y`");
        require(o.hasSize, "`size W H`");
        require(!o.text.empty(), "`text KEY`");
        require(!o.style.empty(), "`style NAME`");
        break;
    }
    // Hit areas and bounds follow the naming rules unless the line says otherwise.
    if (endsWith(o.name, "_area") || endsWith(o.name, "_shapeArea")) {
        // So `door_area` alone is hidden and clickable, the reverse of an ordinary object, while
        // `door_area shown` stays visible and is still clickable. The flags tell a written state
        // from an untouched default.
        if (!hasVisibility) o.visible = false;
        if (!hasClickable) o.interactive = true;
    }
    return o;
}

// The flag is needed because every Kind is a real answer. When it comes back false, the returned
// Image means nothing and must be ignored.
Kind kindOf(const std::string& word, bool& isKind) {
    isKind = true;
    if (word == "image") return Kind::Image;
    if (word == "area") return Kind::Area;
    if (word == "shape") return Kind::Shape;
    if (word == "dummy") return Kind::Dummy;
    if (word == "text") return Kind::Text;
    isKind = false;
    return Kind::Image;
}

// Works in two passes over full names. The first makes sure each name is unique, and the second
// relies on that when it looks up owners and parents with find.
void checkDocument(Document& doc) {
    std::map<std::string, int> byName;
    for (size_t i = 0; i < doc.objects.size(); ++i) {
        const LayoutObject& o = doc.objects[i];
        // Index 255 is the 256th object, so 255 objects pass and the next one is named in the
        // complaint.
        if (i == 255) fail(o.where, "`" + doc.name + "` reaches 256 objects; a document holds at most 255");
        // emplace leaves an existing entry alone, so on a clash `it` still leads to the first
        // object of that name and its line.
        auto [it, fresh] = byName.emplace(o.name, static_cast<int>(i));
        if (!fresh)
            fail(o.where, "duplicate name `" + o.name + "` (first at line " +
                              std::to_string(doc.objects[it->second].where.line) + ")");
        // The full name is compared, so a top-level object called `view` is refused while a child
        // `view` of `box` is `box_view` and passes.
        if (documentMembers().count(o.name))
            fail(o.where, "`" + o.name + "` clashes with a member of the document");
    }
    // Both suffixes strip to the same owner, so `door_area` and `door_shapeArea` together are
    // caught here as two hit areas of `door`.
    std::set<std::string> hitOwners;
    for (size_t i = 0; i < doc.objects.size(); ++i) {
        const LayoutObject& o = doc.objects[i];
        if (o.noMask && (doc.packageKind != PackageKind::Embed || !o.reusedAsset.empty()))
            fail(o.where, "`nomask` is for built-in pictures drawn by this object (package embed)");
        std::string owner;
        bool shape = false;
        if (endsWith(o.name, "_shapeArea")) {
            owner = stripSuffix(o.name, "_shapeArea");
            shape = true;
        } else if (endsWith(o.name, "_area")) {
            owner = stripSuffix(o.name, "_area");
        }
        // An empty owner means that the object is no hit area, since a stripped name has at least
        // one character.
        if (!owner.empty()) {
            if (o.kind != (shape ? Kind::Shape : Kind::Area))
                fail(o.where,
                     "`" + o.name + "` is a hit area and must be " + (shape ? "a shape" : "an area"));
            if (o.parent >= 0)
                fail(o.where, "hit area `" + o.name + "` must be top-level, not inside a dummy");
            // The lookup covers the whole document, so the owner may come later in the layout and
            // may be a child: a top-level `box_lid_area` serves `lid` inside `box`.
            int ownerIndex = doc.find(owner);
            if (ownerIndex < 0) fail(o.where, "hit area `" + o.name + "` has no owner `" + owner + "`");
            // Refusing areas and shapes as owners also rules out a hit area of a hit area, such as
            // `door_area_area`.
            Kind ok = doc.objects[ownerIndex].kind;
            if (ok == Kind::Area || ok == Kind::Shape)
                fail(o.where, "hit area `" + o.name + "` belongs to an " + kindName(ok) +
                                  "; owners are images, texts or dummies");
            if (!hitOwners.insert(owner).second) fail(o.where, "`" + owner + "` already has a hit area");
        }
        if (endsWith(o.name, "_bounds")) {
            std::string dummy = stripSuffix(o.name, "_bounds");
            if (o.kind != Kind::Area)
                fail(o.where, "`" + o.name + "` gives a dummy its extent and must be an area");
            // The child `bounds` of the dummy `box` has the full name `box_bounds`, and what is
            // left after the cut must be exactly the parent's name.
            if (o.parent < 0 || doc.objects[o.parent].name != dummy)
                fail(o.where, "`" + o.name + "` is outside its dummy `" + dummy + "`: indent it under `" +
                                  dummy + "` as `bounds`");
            if (doc.objects[o.parent].kind != Kind::Dummy)
                fail(o.where, "`" + dummy + "` of `" + o.name + "` is not a dummy");
        }
        // A top-level name that spells a dummy's path belongs inside that dummy.
        if (o.parent < 0 && !endsWith(o.name, "_area") && !endsWith(o.name, "_shapeArea")) {
            // Cuts at each underscore from the right: `a_b_c` is tried as `a_b`, then as `a`. The
            // test for cut > 0 skips a leading underscore and keeps cut - 1 from wrapping round.
            // Hit areas are exempt because they must be top-level even when their owner is a
            // dummy.
            for (auto cut = o.name.rfind('_'); cut != std::string::npos && cut > 0;
                 cut = o.name.rfind('_', cut - 1)) {
                int p = doc.find(o.name.substr(0, cut));
                if (p >= 0 && doc.objects[p].kind == Kind::Dummy) {
                    const std::string parent = doc.objects[p].name;
                    // A dummy found further down means the order is wrong, not just the indent, so
                    // it gets its own complaint.
                    if (p > static_cast<int>(i))
                        fail(o.where, "child `" + o.name + "` is listed before its parent `" + parent + "`");
                    fail(o.where, "`" + o.name + "` names a child of `" + parent + "`: indent it under `" +
                                      parent + "` as `" + o.name.substr(cut + 1) + "`");
                }
            }
        }
    }
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LayoutError(path.string(), 0, "cannot read the file");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

std::vector<std::string> tokenize(const std::string& line, const Where& where) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size()) break;
        // Asked only where a token would start, so `a#b` stays one token. `color sky #aabbcc #
        // dusk` gives three tokens, while `#aabbcc` at the start of a line is a comment.
        if (line[i] == '#' &&
            (i + 1 >= line.size() || std::isspace(static_cast<unsigned char>(line[i + 1])) ||
             line[i + 1] == '#' || tokens.empty()))
            break; // a comment; colours are written #rrggbb without a blank
        std::string token;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) fail(where, "a quoted text is not closed");
            // Both quotes stay in the token, so later code can tell a quoted text from a bare
            // word. There is no escape for a quote inside, and a quote in the middle of a token
            // means nothing: `k="a b"` splits at the blank.
            token = line.substr(i, close - i + 1);
            i = close + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                token += line[i++];
        }
        tokens.push_back(token);
    }
    return tokens;
}

// Reads one layout from top to bottom. An object's parent is the nearest line above it with a
// smaller indent, and since it always comes first, its index is known by then.
Document parseLayout(const std::string& text, const std::string& file, const std::string& level) {
    Document doc;
    doc.level = level;
    // Repetitions are expanded before any line is read for its meaning, so the rules below judge
    // the lines that come out of them.
    auto lines = expandRepetitions(readLines(text, file));
    // Each open container: its indent and object index.
    std::vector<std::pair<int, int>> open;
    bool sawPackage = false;
    for (size_t n = 0; n < lines.size();) {
        const LayoutLine& line = lines[n];
        const std::string& head = line.tokens[0];
        bool isKind = false;
        Kind kind = kindOf(head, isKind);
        if (!isKind) {
            if (line.indent > 0) fail(line.where, "unexpected indented line `" + head + "`");
            // A line that is no object closes all containers: a child indented below a `color`
            // line no longer has a parent.
            open.clear();
            if (head == "picture") {
                // readPicture has already moved past the steps, so the loop must not step on by
                // itself.
                n = readPicture(lines, n, doc.pictures, nullptr);
                continue;
            }
            if (head == "document") {
                if (line.tokens.size() != 2) fail(line.where, "expected `document NAME`");
                if (!doc.name.empty()) fail(line.where, "a layout holds one document");
                doc.name = line.tokens[1];
                doc.where = line.where;
                checkIdentifier(doc.name, line.where, "document");
            } else if (head == "package") {
                size_t i = 1;
                std::string kindWord = word(line.tokens, i, line.where, head);
                if (kindWord == "swf" || kindWord == "vep") {
                    doc.packageKind = kindWord == "swf" ? PackageKind::Swf : PackageKind::Vep;
                    doc.packagePath = word(line.tokens, i, line.where, kindWord);
                    if (doc.packageKind == PackageKind::Vep && !endsWith(doc.packagePath, ".vep"))
                        fail(line.where, "an own-format package file ends in .vep");
                } else if (kindWord == "embed") {
                    doc.packageKind = PackageKind::Embed;
                } else {
                    fail(line.where,
                         "package is `swf PATH`, `vep PATH.vep` or `embed`, got `" + kindWord + "`");
                }
                // Nothing may follow the path, or follow `embed`: i must have used up all tokens.
                if (i != line.tokens.size()) fail(line.where, "unexpected `" + line.tokens[i] + "`");
                sawPackage = true;
            } else if (head == "size") {
                size_t i = 1;
                doc.width = number(line.tokens, i, line.where, head);
                doc.height = number(line.tokens, i, line.where, head);
            } else if (head == "color") {
                readColor(line, doc.palette);
            } else {
                fail(line.where, "unknown line `" + head + "`");
            }
            ++n;
            continue;
        }
        // Other lines may stand above `document NAME`, but objects may not.
        if (doc.name.empty()) fail(line.where, "the layout starts with `document NAME`");
        // Drops siblings and anything deeper. With lines open at indents 0, 2 and 4, a new line at
        // 2 closes 4 and 2 and becomes a child of the one at 0.
        while (!open.empty() && open.back().first >= line.indent)
            open.pop_back();
        LayoutObject object = readObject(line, kind);
        if (line.indent > 0) {
            if (open.empty())
                fail(line.where, "child `" + object.name + "` is indented but no parent is listed above it");
            // This reference points into doc.objects, so it must not be used after the push_back
            // below, which may move the objects.
            const LayoutObject& parent = doc.objects[open.back().second];
            // Every object is put on the stack, not just dummies, so a line indented under an
            // image is caught here rather than given to a dummy further out.
            if (parent.kind != Kind::Dummy)
                fail(line.where,
                     "`" + object.name + "` is indented under `" + parent.name + "`, which is " +
                         (parent.kind == Kind::Image ? "an image"
                                                     : std::string("a ") + kindName(parent.kind)) +
                         "; only a dummy holds children");
            object.parent = open.back().second;
            object.depth = parent.depth + 1;
            // The parent's name is already full, so `c` inside `b` inside `a` becomes `a_b_c`, at
            // depth 2.
            object.name = parent.name + "_" + object.name;
        } else if (!open.empty() || line.indent != 0) {
            fail(line.where, "unexpected indentation");
        }
        doc.objects.push_back(std::move(object));
        open.emplace_back(line.indent, static_cast<int>(doc.objects.size()) - 1);
        ++n;
    }
    if (doc.name.empty()) fail({file, 1}, "the layout has no `document NAME` line");
    // A flag is needed because packageKind starts as Swf and so can't show that the line is
    // absent.
    if (!sawPackage) fail(doc.where, "the layout needs a `package` line (swf PATH, vep PATH.vep or embed)");
    std::string stem = std::filesystem::path(file).stem().string();
    if (stem != doc.name) fail(doc.where, "document `" + doc.name + "` must live in " + doc.name + ".layout");
    // Has to come before the lookups below, which count on names being unique.
    checkDocument(doc);
    // `asset r8_r1`: the picture an image of this document draws.
    for (LayoutObject& o : doc.objects) {
        if (o.reusedAsset.empty()) continue;
        int named = doc.find(o.reusedAsset);
        // In document Room2, `asset r8_r1` becomes `Room2_r8_r1`. A name that is no drawing image
        // here is left as written: it may be a full id already or have the `Document.object` form
        // that resolveAssetNames handles.
        if (named >= 0 && doc.objects[named].kind == Kind::Image && !doc.objects[named].picture.empty())
            o.reusedAsset = doc.assetId(doc.objects[named]);
    }
    return doc;
}

// Backdrops covering a whole canvas are continued past its sides, so screens up to 21:9
// (2560 x 1080) show scenery there: rooms' 1036 x 720 canvas around the frame, whose scenes show
// 1196 units across beside the item column there, and the menus' 1136 x 720 one, 1278 across.
void widenBackdrops(Content& content) {
    // Answers the units to add on each side, or 0. 1036 + 2 x 84 is 1204, enough for 1196, and
    // 1136 + 2 x 76 is 1288, enough for 1278. Comparing doubles exactly works because whole
    // numbers of this size are read without rounding.
    auto margin = [](const Document& doc, const LayoutObject& o) -> double {
        if (o.kind != Kind::Image || !o.hasSize || o.picture.empty()) return 0;
        if (o.x == -88 && o.y == -90 && o.width == 1036 && o.height == 720) return 84;
        if (doc.width == 1136 && doc.height == 720 && o.x == 0 && o.y == 0 && o.width == 1136 &&
            o.height == 720)
            return 76;
        return 0;
    };
    // The package path is part of the key, so a picture widens its users in the same package and
    // no others.
    std::map<std::string, double> widened; // by asset id
    // The margins are gathered in a pass of their own because a reusing object may come before the
    // one that draws the picture.
    for (Document& doc : content.documents)
        for (LayoutObject& o : doc.objects)
            if (double m = margin(doc, o); m > 0) {
                o.widen = m;
                widened[doc.packagePath + "|" + doc.assetId(o)] = m;
            }
    for (Document& doc : content.documents)
        for (LayoutObject& o : doc.objects) {
            if (o.kind != Kind::Image) continue;
            // An image that reuses a widened picture gets the same margin wherever it stands,
            // since the picture itself has grown.
            if (o.widen == 0 && !o.reusedAsset.empty())
                if (auto w = widened.find(doc.packagePath + "|" + o.reusedAsset); w != widened.end())
                    o.widen = w->second;
            // Moves the left edge out so the original part stays in place: -88 - 84 gives -172.
            // The width stays as written. A second run would shift the objects again, so this must
            // run once per content.
            o.x -= o.widen;
        }
}

void resolveAssetNames(Content& content) {
    // `asset Room2Safe.r8_r1`: the picture an image of another document of the same package draws.
    for (Document& doc : content.documents)
        for (LayoutObject& o : doc.objects) {
            auto dot = o.reusedAsset.find('.');
            // Without a dot the name is a plain id, either written so or already resolved by
            // parseLayout.
            if (dot == std::string::npos) continue;
            // Copies, because reusedAsset is overwritten further down while the loop still
            // compares owner.
            const std::string owner = o.reusedAsset.substr(0, dot), object = o.reusedAsset.substr(dot + 1);
            for (const Document& other : content.documents) {
                // When no document has this name, the dotted text stays. Ids made from identifiers
                // hold no dot, so validateContent then refuses it.
                if (other.name != owner) continue;
                // Embedded pictures belong to a single document, so there the dotted form is
                // refused even when it names the document itself.
                if (other.packageKind != doc.packageKind || other.packagePath != doc.packagePath ||
                    doc.packageKind == PackageKind::Embed)
                    fail(o.where,
                         "asset `" + o.reusedAsset + "`: `" + owner + "` is not in " +
                             (doc.packageKind == PackageKind::Embed ? "this document" : doc.packagePath));
                int named = other.find(object);
                if (named < 0 || other.objects[named].kind != Kind::Image ||
                    other.objects[named].picture.empty())
                    fail(o.where, "asset `" + o.reusedAsset + "`: `" + owner + "` has no image `" + object +
                                      "` that draws its picture");
                o.reusedAsset = other.assetId(other.objects[named]);
            }
        }
}

// Adds to maps that all props files share, so a picture name used in two of them is refused by
// readPicture.
void parseProps(const std::string& text, const std::string& file, Content& content) {
    auto lines = readLines(text, file);
    for (size_t n = 0; n < lines.size();) {
        const LayoutLine& line = lines[n];
        if (line.indent > 0) fail(line.where, "unexpected indented line");
        if (line.tokens[0] == "picture") {
            n = readPicture(lines, n, content.props, nullptr);
            continue;
        }
        if (line.tokens[0] != "color")
            fail(line.where, "a props file holds `color` and `picture` lines only");
        readColor(line, content.palette);
        ++n;
    }
}

PictureFileList parsePictureFiles(const std::string& text, const std::string& file) {
    PictureFileList list;
    list.where = {file, 1};
    auto lines = readLines(text, file);
    for (size_t n = 0; n < lines.size();) {
        const LayoutLine& line = lines[n];
        if (line.indent > 0) fail(line.where, "unexpected indented line");
        const auto& t = line.tokens;
        if (t[0] == "picture") {
            n = readPicture(lines, n, list.scope.pictures, nullptr);
            continue;
        }
        // Moves on here because the branches below leave through continue; the picture branch
        // above has set n itself.
        ++n;
        if (t[0] == "color") {
            readColor(line, list.scope.palette);
            continue;
        }
        if (t[0] != "file") fail(line.where, "a files list holds `file`, `color` and `picture` lines only");
        if (t.size() < 2) fail(line.where, "expected `file PATH size W H draw PICTURE [k=v ...]`");
        PictureFile f;
        f.where = line.where;
        f.path = t[1];
        const std::filesystem::path path(f.path);
        // A backslash separates folders on Windows but is an ordinary character elsewhere, so it
        // is refused everywhere.
        bool plain = path.is_relative() && !f.path.empty() && f.path.find('\\') == std::string::npos;
        for (const auto& part : path)
            plain = plain && !part.empty() && part != "." && part != "..";
        // `a/../b.png` fails on its middle part, `./b.png` on its first, and `a/` on the empty
        // part after the slash.
        if (!plain) fail(line.where, "`" + f.path + "` is not a relative path inside the data directory");
        const std::string ext = path.extension().string();
        // The comparison is case-sensitive, so `.PNG` is refused.
        if (ext != ".jpg" && ext != ".jpeg" && ext != ".png")
            fail(line.where, "a picture file ends in .jpg, .jpeg or .png, got `" + f.path + "`");
        std::set<std::string> seen;
        for (size_t i = 2; i < t.size();) {
            const std::string key = t[i++];
            if (!seen.insert(key).second) fail(line.where, "`" + key + "` is given twice");
            if (key == "size") {
                f.width = number(t, i, line.where, key);
                f.height = number(t, i, line.where, key);
                if (f.width <= 0 || f.height <= 0) fail(line.where, "a size must be positive");
            } else if (key == "draw") {
                f.picture = word(t, i, line.where, key);
                while (i < t.size() && t[i].find('=') != std::string::npos && t[i].find('=') > 0) {
                    auto eq = t[i].find('=');
                    f.args[t[i].substr(0, eq)] = t[i].substr(eq + 1);
                    ++i;
                }
            } else {
                fail(line.where, "unknown attribute `" + key + "`");
            }
        }
        // A written size is positive, so 0 means that the attribute is absent.
        if (f.width <= 0) fail(line.where, "a picture file needs `size W H`");
        if (f.picture.empty()) fail(line.where, "a picture file needs `draw PICTURE`");
        list.files.push_back(std::move(f));
    }
    return list;
}

// Checks what needs the whole content: reuse between documents, views, text keys, recipes and
// output paths. Reused names must be full ids by now, so resolveAssetNames has to run first.
void validateContent(const Content& content) {
    // The ids each package's objects make: reuse stays within the package (the level).
    std::map<std::string, std::set<std::string>> made;
    std::set<std::string> documentNames;
    // Finishes for all documents before any reuse is checked, as a picture may come from a
    // document later in the list.
    for (const Document& doc : content.documents) {
        if (!documentNames.insert(doc.name).second) fail(doc.where, "a second document `" + doc.name + "`");
        // An embedded document gets a key of its own and so shares with nobody; documents with the
        // same package path share one set of ids.
        std::string key = doc.packageKind == PackageKind::Embed ? "embed:" + doc.name : doc.packagePath;
        for (const LayoutObject& o : doc.objects)
            if (o.kind == Kind::Image && !o.picture.empty()) made[key].insert(doc.assetId(o));
    }
    for (const Document& doc : content.documents) {
        std::string key = doc.packageKind == PackageKind::Embed ? "embed:" + doc.name : doc.packagePath;
        for (const LayoutObject& o : doc.objects) {
            if (o.kind == Kind::Image && !o.picture.empty() && !doc.pictures.count(o.picture) &&
                !content.props.count(o.picture))
                fail(o.where, "no picture or prop named `" + o.picture + "`");
            if (!o.view.empty()) {
                const Document* viewed = nullptr;
                for (const Document& d : content.documents)
                    if (d.name == o.view) viewed = &d;
                if (!viewed) fail(o.where, "view `" + o.view + "`: no document of that name");
                // Views go one level deep. This also stops a document from viewing itself, because
                // its own view object is found in the list.
                for (const LayoutObject& inner : viewed->objects)
                    if (!inner.view.empty())
                        fail(o.where, "view `" + o.view + "` shows views itself (line " +
                                          std::to_string(inner.where.line) + ")");
            }
            // For a package that makes no pictures, made[key] adds an empty set, so the id counts
            // as not found.
            if (o.kind == Kind::Image && !o.reusedAsset.empty() && !made[key].count(o.reusedAsset))
                fail(o.where, "asset `" + o.reusedAsset + "` is made by no object " +
                                  (doc.packageKind == PackageKind::Embed ? "of this document"
                                                                         : "of " + doc.packagePath));
            // Inventory items are tapped in their cells: a level's items must be shown and clickable.
            bool itemsDocument = doc.name.size() > 5 &&
                                 doc.name.compare(doc.name.size() - 5, 5, "Items") == 0 &&
                                 doc.name.rfind("Room", 0) == 0;
            // The rule covers images in documents named like `Room2Items`, starting with `Room`
            // and ending with `Items`; `MenuItems` is left alone, and so are areas and dummies.
            if (itemsDocument && o.kind == Kind::Image && (!o.visible || !o.interactive))
                fail(o.where, "item `" + o.name + "` must be shown and clickable");
            // Texts that are no key (a number on a button) are shown as they are; keys start with "m".
            bool looksLikeKey =
                o.text.size() > 1 && o.text[0] == 'm' && std::isupper(static_cast<unsigned char>(o.text[1]));
            // `mPlay` is looked up, while `12` and `menu` are not, as the second letter must be a
            // capital. Without an English text file the test is skipped.
            if (o.kind == Kind::Text && looksLikeKey && content.englishText &&
                !content.englishText->count(o.text))
                fail(o.where, "text key `" + o.text + "` is not in content/text/English.yaml");
        }
    }
    // Every picture read as painting reads it: with each use's values, and unused ones with their defaults.
    for (const Document& doc : content.documents) {
        // One scope per document, since two documents may give the same picture or colour name
        // different contents.
        PictureScope scope(content, &doc);
        for (const LayoutObject& o : doc.objects)
            if (o.kind == Kind::Image && !o.picture.empty()) scope.check(o.picture, o.args, o.where);
        for (const auto& [name, picture] : doc.pictures)
            scope.check(name, {}, picture.where);
    }
    // The null document means that props are checked apart from any document, as they are shared
    // by all of them.
    PictureScope shared(content, nullptr);
    for (const auto& [name, picture] : content.props)
        shared.check(name, {}, picture.where);
    for (const PictureFileList& list : content.pictureFiles) {
        PictureScope scope(content, &list.scope);
        for (const auto& [name, picture] : list.scope.pictures)
            scope.check(name, {}, picture.where);
    }
    // Spans all lists, because they write into the same data directory and two entries with one
    // path would overwrite each other.
    std::map<std::string, Where> written;
    for (const PictureFileList& list : content.pictureFiles)
        for (const PictureFile& f : list.files) {
            if (!list.scope.pictures.count(f.picture) && !content.props.count(f.picture))
                fail(f.where, "no picture or prop named `" + f.picture + "`");
            PictureScope(content, &list.scope).check(f.picture, f.args, f.where);
            auto [first, fresh] = written.emplace(f.path, f.where);
            if (!fresh)
                fail(f.where, "`" + f.path + "` is already written by " + first->second.file + ":" +
                                  std::to_string(first->second.line));
        }
}

// Reads flat `key: value` lines. Indents are trimmed away, so there is no nesting, and lines
// without a colon or without a key are skipped in silence instead of raising an error.
std::map<std::string, std::string> parseSimpleYaml(const std::string& text) {
    std::map<std::string, std::string> values;
    auto trim = [](std::string s) {
        // Covers the blank and the control characters from tab to carriage return. Bytes of UTF-8
        // letters fall outside the range whether char is signed or not, so they are kept.
        auto blank = [](char c) { return c == ' ' || (c >= 9 && c <= 13); };
        while (!s.empty() && blank(s.back()))
            s.pop_back();
        size_t b = 0;
        while (b < s.size() && blank(s[b]))
            ++b;
        return s.substr(b);
    };
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // The first colon separates, so `mTime: 10:30` gives the value `10:30`.
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = trim(line.substr(0, colon));
        if (key.empty()) continue;
        std::string value = trim(line.substr(colon + 1));
        // A value that opens with a quote loses its first and last characters, and a lone quote
        // gives an empty text. Escapes inside are kept as written.
        if (!value.empty() && value[0] == '"')
            value = value.size() >= 2 ? value.substr(1, value.size() - 2) : "";
        // A group {a|b} in a key stands for each alternative in turn.
        std::vector<std::string> keys = {key};
        // Each round opens the first group of every key and the loop ends after a round that finds
        // none. `m{A|B}{1|2}` becomes `mA{1|2}` and `mB{1|2}`, then `mA1`, `mA2`, `mB1` and `mB2`.
        for (bool grouped = true; grouped;) {
            grouped = false;
            std::vector<std::string> next;
            for (const std::string& k : keys) {
                // The closing brace is looked for after the opening one, so a stray `}` in front
                // does no harm; a group that never closes stays in the key as text.
                auto open = k.find('{'), close = k.find('}', open == std::string::npos ? 0 : open);
                if (open == std::string::npos || close == std::string::npos) {
                    next.push_back(k);
                    continue;
                }
                grouped = true;
                std::stringstream alternatives(k.substr(open + 1, close - open - 1));
                std::string a;
                // getline gives an empty alternative at the front or in the middle but none after
                // a final `|`, so `{|a}` makes two keys and `{a|}` one. With `{}` the key
                // vanishes.
                while (std::getline(alternatives, a, '|'))
                    next.push_back(k.substr(0, open) + a + k.substr(close + 1));
            }
            keys = std::move(next);
        }
        for (const std::string& k : keys)
            values[k] = value;
    }
    return values;
}

Content loadContent(const std::filesystem::path& contentPath) {
    namespace fs = std::filesystem;
    // Made absolute and normalised so that parent_path gives the real parent folder, which the
    // shown paths below are measured from.
    const fs::path contentDir = fs::weakly_canonical(fs::absolute(contentPath));
    Content content;
    std::vector<fs::path> props, layouts, fileLists;
    // Folders that don't exist are skipped, so partial content still loads. Props are taken from
    // their folder alone, layouts from subfolders too, and `.files` lists from anywhere under the
    // content.
    if (fs::is_directory(contentDir / "props"))
        for (auto& e : fs::directory_iterator(contentDir / "props"))
            if (e.path().extension() == ".props") props.push_back(e.path());
    if (fs::is_directory(contentDir / "layouts"))
        for (auto& e : fs::recursive_directory_iterator(contentDir / "layouts"))
            if (e.path().extension() == ".layout") layouts.push_back(e.path());
    if (fs::is_directory(contentDir))
        for (auto& e : fs::recursive_directory_iterator(contentDir))
            if (e.path().extension() == ".files") fileLists.push_back(e.path());
    // The order in which directories are listed is unspecified. Sorting keeps the order of
    // documents, and which repeated colour wins, the same on every machine.
    std::sort(fileLists.begin(), fileLists.end());
    std::sort(props.begin(), props.end());
    std::sort(layouts.begin(), layouts.end());
    auto shown = [&](const fs::path& p) {
        // Gives paths that start with the content folder and use forward slashes, so complaints
        // read the same on every platform.
        return fs::relative(p, contentDir.parent_path()).generic_string();
    };
    for (auto& p : props)
        parseProps(readFile(p), shown(p), content);
    for (auto& p : layouts)
        content.documents.push_back(parseLayout(readFile(p), shown(p), p.parent_path().filename().string()));
    for (auto& p : fileLists)
        content.pictureFiles.push_back(parsePictureFiles(readFile(p), shown(p)));
    fs::path english = contentDir / "text" / "English.yaml";
    // Has to be read before validateContent, which looks text keys up in it; without the file
    // englishText stays empty.
    if (fs::exists(english)) content.englishText = parseSimpleYaml(readFile(english));
    // Resolving comes first because the two calls after it compare full asset ids.
    resolveAssetNames(content);
    validateContent(content);
    widenBackdrops(content);
    return content;
}

// Groups objects whose names differ just in the number at the end: `r8_r1` and `r8_r2` give the
// stem `r8_r` with members 1 and 2. A single numbered object makes a family too.
std::vector<Family> families(const Document& doc) {
    std::map<std::string, std::vector<std::pair<long long, int>>> byStem;
    for (size_t i = 0; i < doc.objects.size(); ++i) {
        const std::string& n = doc.objects[i].name;
        size_t digits = n.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(n[digits - 1])))
            --digits;
        // Skips names without a final number. Fifteen digits always fit a long long, so stoll
        // can't overflow here.
        if (digits == n.size() || digits == 0 || n.size() - digits > 15) continue;
        byStem[n.substr(0, digits)].emplace_back(std::stoll(n.substr(digits)), static_cast<int>(i));
    }
    std::vector<Family> out;
    for (auto& [stem, members] : byStem) {
        // Sorts by value, so `r2` comes before `r10`. The sort is stable, so `r1` and `r01`, both
        // number 1, keep their order in the document.
        std::stable_sort(members.begin(), members.end(), [](auto& a, auto& b) { return a.first < b.first; });
        Family f{stem, {}};
        for (auto& m : members)
            f.members.push_back(m.second);
        out.push_back(std::move(f));
    }
    // Fields follow the first member's place in the document, so generated code reads in creation order.
    std::sort(out.begin(), out.end(), [](const Family& a, const Family& b) {
        // Members are sorted by number, so the first one is not necessarily the earliest in the
        // document and the smallest index has to be searched for. An object is in one family at
        // most, so two families never tie.
        return *std::min_element(a.members.begin(), a.members.end()) <
               *std::min_element(b.members.begin(), b.members.end());
    });
    return out;
}

// Finds families whose members are all dummies with a like-named family inside. With `r1` and `r2`
// each holding `c1` and `c2`, the field is `rCollection_cCollection` and lists `r1_cCollection`
// and `r2_cCollection`.
std::vector<FamilyOfFamilies> familiesOfFamilies(const Document& doc, const std::vector<Family>& fams) {
    std::vector<FamilyOfFamilies> out;
    for (const Family& f : fams) {
        std::set<std::string> childStems;
        std::vector<std::string> collections;
        bool containers = true;
        for (int m : f.members) {
            const LayoutObject& member = doc.objects[m];
            if (member.kind != Kind::Dummy) containers = false;
            std::set<std::string> local;
            for (const Family& g : fams) {
                const LayoutObject& first = doc.objects[g.members.front()];
                if (first.parent != m) continue;
                // The first member's parent is not enough: `b_c3` inside `a` and `c1` inside `a_b`
                // share the stem `a_b_c` but have different parents.
                bool allChildren = std::all_of(g.members.begin(), g.members.end(),
                                               [&](int c) { return doc.objects[c].parent == m; });
                // Cuts off the parent's name and its underscore: `r1_c` inside `r1` leaves `c`,
                // which can be compared between parents.
                if (allChildren) local.insert(g.stem.substr(member.name.size() + 1));
            }
            // Two child families in one member leave no single choice, so the whole family is
            // dropped. A member with none adds nothing and doesn't rule out the rest.
            if (local.size() > 1) containers = false;
            if (local.size() == 1) {
                childStems.insert(*local.begin());
                collections.push_back(member.name + "_" + *local.begin() + "Collection");
            }
        }
        // All members that hold a child family must agree on its stem; `r1_c` beside `r2_d` gives
        // no field.
        if (!containers || childStems.size() != 1) continue;
        out.push_back({f.stem + "Collection_" + *childStems.begin() + "Collection", collections});
    }
    return out;
}

} // namespace scenegen
