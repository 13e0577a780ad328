#pragma once
#include "scenegen/Layout.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scenegen {

// Splits a line into tokens; double quotes keep spaces, a "#" after a blank starts a comment.
std::vector<std::string> tokenize(const std::string& line, const Where& where);

// One layout file: a document and its local pictures. Throws LayoutError.
Document parseLayout(const std::string& text, const std::string& file, const std::string& level);

// A props file: colours and pictures that every document may use.
void parseProps(const std::string& text, const std::string& file, Content& content);

// A `*.files` list: loose picture files, with the colours and pictures they use. Throws LayoutError.
PictureFileList parsePictureFiles(const std::string& text, const std::string& file);

// Turns `asset Document.object` into the id that object's picture has; `asset object` of the same
// document is turned when the layout is read.
void resolveAssetNames(Content& content);

// Continues whole-canvas backdrops past the canvas sides (rooms and menus), moving them left to match.
void widenBackdrops(Content& content);

// Checks across documents: reused asset ids, text keys.
void validateContent(const Content& content);

// Reads content/layouts/<level>/<Name>.layout, content/props/*.props, content/**/*.files and
// content/text/English.yaml.
Content loadContent(const std::filesystem::path& contentDir);

std::vector<Family> families(const Document& document);
std::vector<FamilyOfFamilies> familiesOfFamilies(const Document& document,
                                                 const std::vector<Family>& families);

// The key/value lines of a language file.
std::map<std::string, std::string> parseSimpleYaml(const std::string& text);

} // namespace scenegen
