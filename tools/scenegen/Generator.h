#pragma once
#include "scenegen/Layout.h"
#include "scenegen/Painter.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace scenegen {

// Paints every picture of the content once and writes code and packages from them.
class Generator {
  public:
    explicit Generator(const Content& content);

    // documents/<level>/<Name>.h/.cpp and documents/DocumentRegistry.h/.cpp under codeDir;
    // asset libraries and own-format packages under dataDir. Answers the number of files rewritten.
    int generate(const std::filesystem::path& codeDir, const std::filesystem::path& dataDir);

    struct PreviewOptions {
        std::set<std::string> show, hide;
        bool areas = false;
    };
    // The document's pictures composited at their places, as the builders place them.
    Surface preview(const std::string& documentName, const PreviewOptions& options);
    // The document as it first stands, scaled to cover width x height about its centre.
    Surface view(const std::string& documentName, int width, int height);
    // Every document of a level (its layouts folder), each labelled with its name, on one contact sheet.
    Surface sheet(const std::string& level, const PreviewOptions& options);

  private:
    const Surface& picture(const Document& doc, const std::string& assetId);

    const Content& _content;
    std::map<std::string, Surface> _pictures; // by asset id
};

} // namespace scenegen
