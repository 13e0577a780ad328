#pragma once
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace scenegen {

// Every complaint about the content names the file and line it comes from.
class LayoutError : public std::runtime_error {
  public:
    LayoutError(std::string file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), file(std::move(file)),
          line(line) {}
    std::string file;
    int line;
};

enum class Kind { Image, Area, Shape, Dummy, Text };
const char* kindName(Kind kind);

// How a document gets its pictures.
enum class PackageKind { Swf, Vep, Embed };

struct Where {
    std::string file;
    int line = 0;
};

// A line of a layout, split into tokens.
struct LayoutLine {
    Where where;
    int indent = 0;
    std::vector<std::string> tokens;
};

struct LayoutObject {
    Kind kind = Kind::Image;
    std::string name; // full name: parent names joined with "_"
    Where where;
    double x = 0, y = 0;
    double width = 0, height = 0;
    bool hasSize = false;
    double pivotX = 0, pivotY = 0;
    std::vector<double> points; // shape: x0, y0, x1, y1, ...
    bool visible = true;
    bool interactive = false;
    bool correct = false;
    bool shared = false;
    bool mouseChildren = false;
    bool noMask = false; // built-in picture without a mask: opaque colour only
    double widen = 0;    // a backdrop continued this far on each side by mirroring its edges
    int alpha = 255;     // in 255ths
    std::string blendMode = "normal";
    std::string reusedAsset;                 // "asset": another object's picture
    std::string picture;                     // "draw": the recipe
    std::map<std::string, std::string> args; // arguments of the recipe
    std::string view;                        // "view": another document as it first stands, scaled to cover
    std::string text, style;
    int parent = -1; // index into Document::objects
    int depth = 0;
};

struct Step;

// One drawing step of a picture recipe as written, and typed when it names no parameters.
struct Op {
    Where where;
    std::vector<std::string> tokens;
    std::shared_ptr<const Step> step; // empty: read when painted, with the picture's values
};

struct Picture {
    std::string name;
    Where where;
    double width = 0, height = 0;                // 0: drawn at the object's size as written
    std::map<std::string, std::string> defaults; // parameters and their defaults
    std::vector<Op> ops;
};

using Palette = std::map<std::string, std::string>;

struct Document {
    std::string name;
    std::string level; // the folder the layout sits in: documents/<level>/<name>.h
    Where where;
    PackageKind packageKind = PackageKind::Swf;
    std::string packagePath; // "Rooms/Room2", "Menu/Menu.vep"; empty for embedded pictures
    double width = 860, height = 540;
    std::vector<LayoutObject> objects; // creation order
    std::map<std::string, Picture> pictures;
    Palette palette;

    int find(const std::string& name) const;
    std::string assetId(const LayoutObject& object) const { return name + "_" + object.name; }
};

// A numbered family and its collection field.
struct Family {
    std::string stem;         // "r8_r"
    std::vector<int> members; // object indices in ascending number
};

// A collection of collections: "rCollection_rCollection".
struct FamilyOfFamilies {
    std::string field;
    std::vector<std::string> collections; // the per-parent collection fields in ascending parent number
};

// A picture written as a loose file under the data directory (a line of a `*.files` list).
struct PictureFile {
    Where where;
    std::string path; // relative to the data directory; .jpg/.jpeg are written as JPEG, .png as PNG
    double width = 0, height = 0;
    std::string picture;
    std::map<std::string, std::string> args;
};

struct PictureFileList {
    Where where;
    std::vector<PictureFile> files;
    Document scope; // the list's own colours and pictures, held as a document holds them
};

struct Content {
    std::vector<Document> documents;
    std::vector<PictureFileList> pictureFiles;
    std::map<std::string, Picture> props; // named pictures shared by every document
    Palette palette;
    std::optional<std::map<std::string, std::string>> englishText;
};

} // namespace scenegen
