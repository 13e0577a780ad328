#pragma once
#include "scenegen/Layout.h"
#include "scenegen/Packages.h"

#include <map>
#include <string>
#include <vector>

namespace scenegen {

// The encoded pictures of an embedding document, by object name.
struct EmbeddedPicture {
    Bytes color; // JPEG
    Bytes mask;  // PNG
};

struct GeneratedSource {
    std::string header, source;
};

// The C++ class of one scene document. vepIds: asset id -> place in its own-format package.
GeneratedSource writeDocument(const Document& document, const std::string& layoutPath,
                              const std::map<std::string, int>& vepIds,
                              const std::map<std::string, EmbeddedPicture>& embedded);

GeneratedSource writeRegistry(const std::vector<Document>& documents);

// Shortest text that reads back as the same number.
std::string formatNumber(double value);
// Alphas as written by the export tool: n/255 with twelve decimals.
std::string formatAlpha(int alpha255);

} // namespace scenegen
