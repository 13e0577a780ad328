// scenegen: scene layouts and picture recipes in, document classes and asset packages out.
//
//   scenegen --content DIR --out CODE_DIR --data DATA_DIR [--stamp FILE]
//   scenegen --content DIR --check
//   scenegen --content DIR --preview DOCUMENT OUT.png [--show a,b] [--hide a,b] [--areas]
//   scenegen --content DIR --sheet LEVEL OUT.png [--show a,b] [--hide a,b] [--areas]
#include "scenegen/Generator.h"
#include "scenegen/LayoutParser.h"
#include "scenegen/Packages.h"
#include "scenegen/SoundSets.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace {

// Splits a comma list into a set; empty items and duplicates vanish, so `a,,b,a` gives a and b.
std::set<std::string> names(const std::string& list) {
    std::set<std::string> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.insert(item);
    return out;
}

// Returns 2, so a caller can tell a wrong command line from a failed run, which returns 1.
int usage() {
    std::fprintf(stderr,
                 "usage: scenegen --content DIR (--out CODE_DIR --data DATA_DIR [--stamp FILE] | --check |\n"
                 "                (--preview DOCUMENT | --sheet LEVEL) OUT.png [--show a,b] [--hide a,b] "
                 "[--areas])\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string content, out, data, stamp, previewDoc, previewFile, sheetLevel;
    bool check = false;
    scenegen::Generator::PreviewOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. At the end of
        // the arguments it answers an empty string, which the check after the loop treats like an
        // option that was not given.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) return {};
            return argv[++i];
        };
        if (a == "--content")
            content = next();
        else if (a == "--out")
            out = next();
        else if (a == "--data")
            data = next();
        else if (a == "--stamp")
            stamp = next();
        else if (a == "--check")
            check = true;
        else if (a == "--preview") {
            previewDoc = next();
            previewFile = next();
        } else if (a == "--sheet") {
            sheetLevel = next();
            previewFile = next();
        } else if (a == "--show")
            options.show = names(next());
        else if (a == "--hide")
            options.hide = names(next());
        else if (a == "--areas")
            options.areas = true;
        else
            return usage();
    }
    // Without --check or a picture request, both output folders are required. A picture needs its
    // file name as well, so `--preview Door` alone ends in the usage text.
    const bool picture = !previewDoc.empty() || !sheetLevel.empty();
    if (content.empty() || (!check && !picture && (out.empty() || data.empty())) ||
        (picture && previewFile.empty()))
        return usage();
    try {
        scenegen::Content loaded = scenegen::loadContent(content);
        // Loaded in every mode, so a broken sound set also stops --check and the previews.
        const auto soundSets = scenegen::loadSoundSets(content, loaded);
        scenegen::Generator generator(loaded);
        // Comes after loading and building the generator, so their errors still reach the handlers
        // below and nothing has been written yet. It also takes precedence over a picture request.
        if (check) return 0;
        if (picture) {
            // When both are requested, the sheet wins over the preview.
            scenegen::Surface canvas = sheetLevel.empty() ? generator.preview(previewDoc, options)
                                                          : generator.sheet(sheetLevel, options);
            scenegen::writeIfChanged(previewFile, scenegen::encodePng(canvas.get()));
            return 0;
        }
        int written = generator.generate(out, data);
        written += scenegen::writeSoundSets(soundSets, out);
        // Written last, so a run that throws earlier leaves the old stamp in place.
        if (!stamp.empty())
            scenegen::writeIfChanged(stamp, std::to_string(loaded.documents.size()) + " documents\n");
        std::printf("scenegen: %zu documents, %d files updated\n", loaded.documents.size(), written);
    } catch (const scenegen::LayoutError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scenegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
