/*
 * Looks up pictures and colours for a document and walks a picture's steps to find faults before
 * anything is drawn. Names are searched in the document first when there is one, then in the
 * shared content, so a local entry hides a shared one. The check merges the arguments into the
 * defaults, reads each step with those values, resolves its colours and recurses into the props it
 * uses. Both sources are held by reference or pointer, so they must outlive this object.
 */
#include "scenegen/PictureScope.h"
#include "scenegen/StepParser.h"

namespace scenegen {

namespace {

[[noreturn]] void fail(const Where& where, const std::string& message) {
    throw LayoutError(where.file, where.line, message);
}

// The outermost picture is depth 0 and the test is `>`, so thirteen levels pass and the fourteenth
// fails.
constexpr int deepestProp = 12;

} // namespace

PictureScope::PictureScope(const Content& content, const Document* document)
    : _content(content), _document(document) {}

const Picture& PictureScope::find(const std::string& name, const Where& usedAt) const {
    if (_document) {
        auto local = _document->pictures.find(name);
        if (local != _document->pictures.end()) return local->second;
    }
    auto prop = _content.props.find(name);
    if (prop == _content.props.end()) fail(usedAt, "no picture or prop named `" + name + "`");
    return prop->second;
}

// Follows palette names until the text starts with `#`, then applies shade and alpha. With a
// palette of door=wood and wood=#842, `door` takes two steps to reach #842.
Rgba PictureScope::color(const ColorRef& ref, const Where& where) const {
    static const std::string black = "#16130f", white = "#f5f1e8";
    std::string base = ref.base;
    std::set<std::string> seen;
    while (!base.empty() && base[0] != '#') {
        // Palette entries may name one another, so a name met twice means a ring that would
        // otherwise loop forever.
        if (!seen.insert(base).second) fail(where, "colour `" + base + "` refers to itself");
        const std::string* next = nullptr;
        // The built-in black and white come last, so either palette can redefine them.
        if (_document && _document->palette.count(base))
            next = &_document->palette.at(base);
        else if (_content.palette.count(base))
            next = &_content.palette.at(base);
        else if (base == "black")
            next = &black;
        else if (base == "white")
            next = &white;
        if (!next) fail(where, "unknown colour `" + base + "`");
        base = *next;
    }
    Rgba c;
    // The empty test must come first, because substr(1) throws on an empty string.
    if (base.empty() || !parseHex(base.substr(1), c))
        fail(where, "colour `" + ref.written + "` is not #rgb, #rrggbb or #rrggbbaa");
    if (ref.shade > 0) c = lighter(c, ref.shade);
    if (ref.shade < 0) c = darker(c, -ref.shade);
    // A negative alpha keeps the one from the hex text, while 0 is a real value and makes the
    // colour fully transparent.
    if (ref.alpha >= 0) c.a = ref.alpha;
    return c;
}

std::map<std::string, std::string> PictureScope::values(const Picture& picture,
                                                        const std::map<std::string, std::string>& args,
                                                        const Where& usedAt) const {
    std::map<std::string, std::string> out = picture.defaults;
    for (auto& [k, v] : args) {
        if (!picture.defaults.count(k))
            fail(usedAt, "picture `" + picture.name + "` has no parameter `" + k + "`");
        out[k] = v;
    }
    return out;
}

std::shared_ptr<const Step> PictureScope::step(const Op& op,
                                               const std::map<std::string, std::string>& values) const {
    // A step already read is shared as it stands and `values` goes unused; otherwise a new step is
    // built at each call.
    if (op.step) return op.step;
    return std::make_shared<const Step>(
        parseStep(substituteParameters(op.tokens, values, op.where), op.where));
}

void PictureScope::check(const std::string& name, const std::map<std::string, std::string>& args,
                         const Where& usedAt, int depth) const {
    if (depth > deepestProp) fail(usedAt, "pictures nest too deep (does `" + name + "` use itself?)");
    const Picture& picture = find(name, usedAt);
    const auto values = this->values(picture, args, usedAt);
    // The key holds the merged values in the map's sorted order, so passing a default explicitly
    // gives the same key as leaving it out.
    std::string key = name;
    for (auto& [k, v] : values)
        key += " " + k + "=" + v;
    if (_checked.count(key)) return;
    for (const Op& op : picture.ops) {
        auto s = step(op, values);
        const StepStyle& style = s->style;
        if (style.fill.kind != FillSpec::Kind::None) color(style.fill.from, s->where);
        if (style.fill.hasTo) color(style.fill.to, s->where);
        if (style.stroke) color(*style.stroke, s->where);
        if (style.glow) color(*style.glow, s->where);
        if (s->kind == Step::Kind::Prop) {
            const Picture& used = find(s->text, s->where);
            if (!s->propSized && used.width <= 0)
                fail(s->where, "prop `" + s->text + "` has no size of its own: give W H");
            check(s->text, s->propArgs, s->where, depth + 1);
        }
    }
    // Recorded only after the whole picture has passed. A picture that uses itself is therefore
    // not found here while still in progress; the depth limit is what stops it.
    _checked.insert(key);
}

} // namespace scenegen
