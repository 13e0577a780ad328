/*
 * Turns a family name with bold and italic wishes into a font file through fontconfig, then opens
 * that file at a pixel size. A request tries the face cache, then a fontconfig match, then the
 * default face when the match is only a generic fallback. The resulting face and the size form the
 * key of a second cache, which owns the opened fonts. Faces that fail to open are remembered as
 * well and are not tried again.
 */
#include "runtime/FontResolver.h"

#include "runtime/Trace.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace velmora::rt {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool isGeneric(const std::string& family) {
    std::string f = lower(family);
    return f.empty() || f == "sans-serif" || f == "sans" || f == "serif" || f == "monospace" || f == "mono";
}

// Names come out in lower case, so that the comparisons in match ignore case.
std::vector<std::string> familiesOf(FcPattern* p) {
    std::vector<std::string> out;
    FcChar8* s = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &s) == FcResultMatch; ++i)
        out.push_back(lower(reinterpret_cast<const char*>(s)));
    return out;
}

// The caller owns the pattern and must destroy it. Substitution widens the single family into a
// list of aliases and fallbacks, which match and genericSansHead read back.
FcPattern* makePattern(FcConfig* config, const std::string& family, bool bold, bool italic) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return p;
}

} // namespace

FontResolver& FontResolver::shared() {
    static FontResolver instance;
    return instance;
}

FontResolver::~FontResolver() {
    closeFonts();
    if (_config) FcConfigDestroy(_config);
}

FcConfig* FontResolver::config() {
    // The flag is set before loading, so a failed load is tried and traced only once.
    if (!_configTried) {
        _configTried = true;
        _config = FcInitLoadConfigAndFonts();
        if (!_config) Trace::error("text", "fontconfig could not load its configuration");
    }
    return _config;
}

// The first family fontconfig appends for the generic sans: once a request's list reaches it,
// what follows is the generic fallback rather than an alias of the requested family.
const std::string& FontResolver::genericSansHead() {
    if (!_genericSansKnown) {
        _genericSansKnown = true;
        FcPattern* p = makePattern(config(), "sans-serif", false, false);
        auto f = familiesOf(p);
        FcPatternDestroy(p);
        if (!f.empty()) _genericSansHead = f.front();
    }
    return _genericSansHead;
}

FontFace FontResolver::match(const std::string& family, bool bold, bool italic, bool& known) {
    FontFace face;
    known = false;
    FcConfig* cfg = config();
    if (!cfg) return face;
    FcPattern* request = makePattern(cfg, family, bold, italic);
    FcResult result = FcResultNoMatch;
    FcPattern* m = FcFontMatch(cfg, request, &result);
    if (m) {
        FcChar8* file = nullptr;
        // The string belongs to the pattern, so it is copied before the pattern is destroyed.
        if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file)
            face.path = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(m, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(m, FC_SLANT, 0, &slant);
        // A demibold face already counts as bold. Asking for bold and getting a regular face, 80
        // against 180 on fontconfig's scale, sets the flag.
        face.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
        face.syntheticItalic = italic && slant == FC_SLANT_ROMAN;

        if (isGeneric(family)) {
            known = true;
        } else {
            auto wanted = familiesOf(request);
            // Only names ahead of the generic head count as the requested family. With the list A,
            // B, S, T and the head S, a match on B is known while one on T is a fallback. If the
            // head is not in the list, the whole list counts.
            auto end = std::find(wanted.begin(), wanted.end(), genericSansHead());
            for (const auto& got : familiesOf(m))
                if (std::find(wanted.begin(), end, got) != end) known = true;
        }
        FcPatternDestroy(m);
    }
    FcPatternDestroy(request);
    return face;
}

FontFace FontResolver::resolve(const std::string& family, bool bold, bool italic) {
    auto key = std::make_tuple(family, bold, italic);
    // The key holds the family as spelled, so two spellings that differ in case are resolved
    // separately.
    if (auto it = _faces.find(key); it != _faces.end()) return it->second;
    bool known = false;
    FontFace face = match(family, bold, italic, known);
    if (!known) {
        FontFace fallback = defaultFace(bold, italic);
        // With no usable default either, whatever the first match produced is kept, even if it has
        // no path.
        if (!fallback.valid()) fallback = face;
        Trace::warning("text", "font family \"", family, "\" not found, using ",
                       fallback.valid() ? fallback.path.c_str() : "nothing");
        face = fallback;
    } else if (!face.valid()) {
        Trace::warning("text", "no font file for family \"", family, "\"");
    }
    // Fallbacks and invalid faces are cached too, so the warning appears once per combination of
    // family, bold and italic.
    _faces[key] = face;
    return face;
}

FontFace FontResolver::defaultFace(bool bold, bool italic) {
    // The empty family is the key, so this entry is shared with resolve called with an empty name.
    auto key = std::make_tuple(std::string(), bold, italic);
    if (auto it = _faces.find(key); it != _faces.end()) return it->second;
    bool known = false;
    FontFace face = match({}, bold, italic, known);
    _faces[key] = face;
    return face;
}

Font* FontResolver::font(const FontFace& face, int pixelSize) {
    if (!face.valid()) return nullptr;
    // Clamping comes before the key is built, so sizes 0 and 1 share one font.
    pixelSize = std::clamp(pixelSize, 1, 2048);
    auto key = std::make_pair(face, pixelSize);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second.get();
    // Failure is recorded per face, not per size: a face that failed at 12 pixels is not tried at
    // 20.
    if (_failedFiles.count(face)) return nullptr;
    std::unique_ptr<Font> f = detail::platformOpenFont(face, pixelSize);
    if (!f) {
        _failedFiles[face] = true;
        return nullptr;
    }
    return (_fonts[key] = std::move(f)).get();
}

// Invalidates every pointer that font has handed out. Failed faces stay remembered.
void FontResolver::closeFonts() {
    _fonts.clear();
}

} // namespace velmora::rt
