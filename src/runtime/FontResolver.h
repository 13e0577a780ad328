#pragma once
#include "runtime/Font.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

struct _FcConfig;

namespace velmora::rt {

// A font file found by fontconfig. `index` is the face within a collection (.ttc).
// The synthetic flags ask the renderer to embolden or slant when the family has no such face.
struct FontFace {
    std::string path;
    int index = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;

    bool valid() const { return !path.empty(); }
    bool operator<(const FontFace& o) const {
        return std::tie(path, index, syntheticBold, syntheticItalic) <
               std::tie(o.path, o.index, o.syntheticBold, o.syntheticItalic);
    }
    bool operator==(const FontFace& o) const { return !(*this < o) && !(o < *this); }
};

// Family names to font files (through fontconfig) and opened fonts, both cached for the run.
// One thread only, like the rest of the runtime.
class FontResolver {
  public:
    static FontResolver& shared();

    FontResolver() = default;
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // An empty family or a generic name ("sans-serif", "serif", "monospace") gives fontconfig's choice
    // for it. A family fontconfig knows neither by name nor by alias gives the default sans font,
    // with one trace per family. Invalid only when fontconfig finds no font at all.
    FontFace resolve(const std::string& family, bool bold = false, bool italic = false);
    // The face for the default sans font.
    FontFace defaultFace(bool bold = false, bool italic = false);

    // Opened font at a pixel size (em height), cached by (face, size); nullptr with a trace when the
    // file cannot be opened.
    Font* font(const FontFace& face, int pixelSize);
    Font* font(const std::string& family, int pixelSize, bool bold = false, bool italic = false) {
        return font(resolve(family, bold, italic), pixelSize);
    }

    // Closes every opened font (the resolved paths stay cached).
    void closeFonts();

  private:
    FontFace match(const std::string& family, bool bold, bool italic, bool& known);
    _FcConfig* config();
    const std::string& genericSansHead();

    // Our own configuration, so that everything fontconfig loads is freed with the resolver.
    _FcConfig* _config = nullptr;
    bool _configTried = false;
    std::string _genericSansHead;
    bool _genericSansKnown = false;

    std::map<std::tuple<std::string, bool, bool>, FontFace> _faces;
    std::map<std::pair<FontFace, int>, std::unique_ptr<Font>> _fonts;
    std::map<FontFace, bool> _failedFiles;
};

} // namespace velmora::rt
