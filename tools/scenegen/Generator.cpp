/*
 * Turns the described scene documents into C++ sources and picture packages, and draws previews of
 * them. generate() walks the documents, gets each needed picture from picture(), writes a class
 * per document, then the registry, the packages and the separate picture files. picture() paints
 * an object through Painter or, for an object that shows another document, through view(), which
 * scales a preview() whose images come from picture() again. Finished pictures are cached by asset
 * id, and sheet() lays the previews of one level side by side.
 */
#include "scenegen/Generator.h"
#include "scenegen/DocumentWriter.h"
#include "scenegen/Packages.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace scenegen {

namespace fs = std::filesystem;

namespace {

// The picture with `margin` more on each side, each filled with its own edge mirrored.
Surface mirrorSides(const Surface& inner, int margin) {
    const int w = cairo_image_surface_get_width(inner.get()), h = cairo_image_surface_get_height(inner.get());
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w + 2 * margin, h));
    cairo_t* cr = cairo_create(out.get());
    cairo_set_source_surface(cr, inner.get(), margin, 0);
    cairo_paint(cr);
    // Side 0 is the left strip, side 1 the right. With w = 100 and margin = 10 the left strip
    // shows inner columns 10 down to 0 and the right one columns 100 down to 90, so both meet the
    // picture at its own edge. A margin wider than the picture would leave the outermost part
    // transparent.
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        cairo_rectangle(cr, side ? margin + w : 0, 0, margin, h);
        // Without the clip the mirrored copy would also cover the picture in the middle.
        cairo_clip(cr);
        cairo_translate(cr, side ? margin + w : margin, 0);
        cairo_scale(cr, -1, 1);
        cairo_set_source_surface(cr, inner.get(), side ? -w : 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Drawing must be completed on the surface before code outside cairo reads its pixels.
    cairo_surface_flush(out.get());
    return out;
}

} // namespace

Generator::Generator(const Content& content) : _content(content) {}

const Surface& Generator::picture(const Document& doc, const std::string& assetId) {
    // The id alone is the key, so an id must stand for the same picture in every package that uses
    // it.
    auto cached = _pictures.find(assetId);
    if (cached != _pictures.end()) return cached->second;
    for (const Document& owner : _content.documents) {
        // The asset may be made by another document, as long as that one shares the same package.
        // The first match wins, and the painter then works with the owner, not with the document
        // that asked.
        if (owner.packagePath != doc.packagePath || owner.packageKind != doc.packageKind) continue;
        for (const LayoutObject& o : owner.objects) {
            if (o.kind != Kind::Image || (o.picture.empty() && o.view.empty()) || owner.assetId(o) != assetId)
                continue;
            auto w = static_cast<int>(std::ceil(o.width)), h = static_cast<int>(std::ceil(o.height));
            // A view takes precedence over a painted picture. Views must not lead back to their
            // own document: nothing is cached until the drawing is finished, so such a loop would
            // never end.
            if (!o.view.empty()) {
                Surface drawn = view(o.view, w, h);
                return _pictures[assetId] = std::move(drawn);
            }
            Painter painter(_content, &owner);
            Surface drawn = painter.render(o.picture, o.args, w, h, o.where);
            // The widened picture is 2 * widen broader than the object's own width. Views are
            // returned before this point and are not widened.
            return _pictures[assetId] =
                       o.widen > 0 ? mirrorSides(drawn, static_cast<int>(o.widen)) : std::move(drawn);
        }
    }
    throw std::runtime_error("no object makes the picture " + assetId);
}

int Generator::generate(const fs::path& codeDir, const fs::path& dataDir) {
    int written = 0;
    // Own-format packages number their assets in order of first use.
    std::map<std::string, std::vector<std::string>> vepOrder;
    std::map<std::string, std::map<std::string, int>> vepIds;
    std::map<std::string, std::vector<std::pair<std::string, Bytes>>> libraries;
    for (const Document& doc : _content.documents) {
        std::map<std::string, EmbeddedPicture> embedded;
        // Every declared package is written, even one without pictures of its own.
        if (doc.packageKind == PackageKind::Swf) libraries[doc.packagePath];
        if (doc.packageKind == PackageKind::Vep) vepOrder[doc.packagePath];
        for (const LayoutObject& o : doc.objects) {
            if (o.kind != Kind::Image) continue;
            const bool own = o.reusedAsset.empty();
            const std::string id = own ? doc.assetId(o) : o.reusedAsset;
            switch (doc.packageKind) {
            case PackageKind::Swf:
                if (own)
                    libraries[doc.packagePath].emplace_back(id + ".png", encodePng(picture(doc, id).get()));
                break;
            case PackageKind::Vep:
                // An id gets the next free number at its first use, reused assets included: the
                // first id is 0, the second 1. Later documents of the package only append, so
                // numbers already written into a source stay valid.
                if (!vepIds[doc.packagePath].count(id)) {
                    vepIds[doc.packagePath][id] = static_cast<int>(vepOrder[doc.packagePath].size());
                    vepOrder[doc.packagePath].push_back(id);
                }
                break;
            case PackageKind::Embed:
                // A reused asset is not embedded again. JPEG carries no transparency, so that goes
                // into a separate mask, left empty for objects marked noMask.
                if (own) {
                    const Surface& s = picture(doc, id);
                    embedded[o.name] = {encodeColorJpeg(s.get()),
                                        o.noMask ? Bytes{} : encodeMaskPng(s.get())};
                }
                break;
            }
        }
        std::string layout = "content/layouts/" + doc.level + "/" + doc.name + ".layout";
        static const std::map<std::string, int> none;
        // Looked up only after the object loop, when this document's ids have all been numbered. A
        // package without numbered assets gets the empty map.
        auto ids = vepIds.find(doc.packagePath);
        GeneratedSource src = writeDocument(doc, layout, ids == vepIds.end() ? none : ids->second, embedded);
        written += writeIfChanged(codeDir / "documents" / doc.level / (doc.name + ".h"), src.header);
        written += writeIfChanged(codeDir / "documents" / doc.level / (doc.name + ".cpp"), src.source);
    }
    GeneratedSource registry = writeRegistry(_content.documents);
    written += writeIfChanged(codeDir / "documents" / "DocumentRegistry.h", registry.header);
    written += writeIfChanged(codeDir / "documents" / "DocumentRegistry.cpp", registry.source);

    for (auto& [path, entries] : libraries)
        written += writeIfChanged(dataDir / path, zipArchive(entries));
    for (auto& [path, order] : vepOrder) {
        std::vector<VepAsset> assets;
        // Which document is taken makes no difference, as picture() searches all that share its
        // package. One is always found, because vepOrder gets its paths from such documents only.
        const Document* any = nullptr;
        for (const Document& d : _content.documents)
            if (d.packageKind == PackageKind::Vep && d.packagePath == path) any = &d;
        // Follows the order of numbering, so a picture's place in the package equals the id in the
        // sources. A reused id must be made by some document of this package, or picture() throws.
        for (const std::string& id : order) {
            const Surface& s = picture(*any, id);
            assets.push_back({encodeColorJpeg(s.get()), encodeMaskPng(s.get())});
        }
        written += writeIfChanged(dataDir / path, vepPackage(assets));
    }
    // These pictures are painted directly, without the cache, using the scope of their list.
    for (const PictureFileList& list : _content.pictureFiles)
        for (const PictureFile& f : list.files) {
            Painter painter(_content, &list.scope);
            auto w = static_cast<int>(std::ceil(f.width)), h = static_cast<int>(std::ceil(f.height));
            Surface s = painter.render(f.picture, f.args, w, h, f.where);
            // Only the exact extension ".png" keeps transparency; any other name gets a JPEG.
            const std::string ext = fs::path(f.path).extension().string();
            written += writeIfChanged(dataDir / f.path,
                                      ext == ".png" ? encodePng(s.get()) : encodeColorJpeg(s.get()));
        }
    return written;
}

Surface Generator::preview(const std::string& documentName, const PreviewOptions& options) {
    const Document* doc = nullptr;
    // The search runs to the end, so among equal names the last document counts.
    for (const Document& d : _content.documents)
        if (d.name == documentName) doc = &d;
    if (!doc) throw std::runtime_error("no document named " + documentName);
    Surface canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(doc->width),
                                              static_cast<int>(doc->height)));
    cairo_t* cr = cairo_create(canvas.get());
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_paint(cr);
    // Both lists are filled in object order and read through the parent's index, so a parent has
    // to come before its children. A child at (10, 5) in a parent at (100, 50) starts at (110,
    // 55).
    std::vector<std::pair<double, double>> origin(doc->objects.size());
    std::vector<bool> shown(doc->objects.size());
    for (size_t i = 0; i < doc->objects.size(); ++i) {
        const LayoutObject& o = doc->objects[i];
        bool visible = o.visible;
        if (options.show.count(o.name)) visible = true;
        // Checked after show, so a name in both sets ends up hidden.
        if (options.hide.count(o.name)) visible = false;
        double px = 0, py = 0;
        if (o.parent >= 0) {
            px = origin[o.parent].first;
            py = origin[o.parent].second;
            // A hidden parent hides everything below it, even a child named in show.
            visible = visible && shown[o.parent];
        }
        shown[i] = visible;
        origin[i] = {px + o.x, py + o.y};
        if (o.kind == Kind::Image && visible) {
            const Surface& s = picture(*doc, o.reusedAsset.empty() ? doc->assetId(o) : o.reusedAsset);
            cairo_save(cr);
            // Other blend modes keep cairo's normal drawing; the restore below ends the special
            // operator before the next object.
            if (o.blendMode == "add") cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            if (o.blendMode == "multiply") cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
            cairo_set_source_surface(cr, s.get(), px + o.x, py + o.y);
            cairo_paint_with_alpha(cr, o.alpha / 255.0);
            cairo_restore(cr);
        }
        // Outlines do not depend on visibility, so hidden areas are drawn as well. They are drawn
        // in object order, and a later image can cover them.
        if (options.areas && (o.kind == Kind::Area || o.kind == Kind::Shape)) {
            cairo_save(cr);
            cairo_translate(cr, px + o.x - o.pivotX, py + o.y - o.pivotY);
            if (o.kind == Kind::Area)
                cairo_rectangle(cr, 0, 0, o.width, o.height);
            else {
                // Points are a flat list of x, y pairs, so a shape needs at least one pair and an
                // even count.
                cairo_move_to(cr, o.points[0], o.points[1]);
                for (size_t k = 2; k < o.points.size(); k += 2)
                    cairo_line_to(cr, o.points[k], o.points[k + 1]);
                cairo_close_path(cr);
            }
            cairo_set_source_rgba(cr, 1, 0.2, 0.6, 0.9);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(canvas.get());
    return canvas;
}

Surface Generator::view(const std::string& documentName, int width, int height) {
    // Empty options show the document with the visibility it declares.
    Surface full = preview(documentName, {});
    const double w = cairo_image_surface_get_width(full.get()),
                 h = cairo_image_surface_get_height(full.get());
    // The larger ratio fills the whole target and crops the rest. For 800 x 600 into 400 x 400 the
    // ratios are 0.5 and 0.667; at 0.667 the picture is about 533 wide and loses some 67 on each
    // side.
    const double scale = std::max(width / w, height / h);
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(out.get());
    // Moved before scaling, so the centring offset counts in target pixels.
    cairo_translate(cr, (width - w * scale) / 2, (height - h * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, full.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

Surface Generator::sheet(const std::string& level, const PreviewOptions& options) {
    std::vector<const Document*> documents;
    for (const Document& d : _content.documents)
        if (d.level == level) documents.push_back(&d);
    if (documents.empty()) throw std::runtime_error("no documents in layouts/" + level);
    // Three views to a row, each scaled to a cell's width and labelled with its name and size.
    constexpr int columns = 3, cellWidth = 430, label = 26, gap = 14;
    struct Cell {
        Surface picture;
        double scale;
        int height;
    };
    std::vector<Cell> cells;
    for (const Document* d : documents) {
        // Shrinks only: a document 860 wide gets 0.5, one 400 wide stays at 1.
        double scale = std::min(1.0, cellWidth / d->width);
        cells.push_back({preview(d->name, options), scale, static_cast<int>(std::ceil(d->height * scale))});
    }
    // With fewer than three documents the sheet is only as wide as needed: two give 14 + 2 * 444 =
    // 902.
    const int used = std::min<int>(columns, static_cast<int>(cells.size()));
    // Holds the top of each row plus one more entry, which becomes the sheet's height. A first row
    // whose tallest picture is 200 puts the next top at 14 + 26 + 200 + 14 = 254.
    std::vector<int> rowTop = {gap};
    for (size_t start = 0; start < cells.size(); start += columns) {
        int tallest = 0;
        for (size_t k = start; k < std::min(cells.size(), start + columns); ++k)
            tallest = std::max(tallest, cells[k].height);
        rowTop.push_back(rowTop.back() + label + tallest + gap);
    }
    Surface canvas(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, gap + used * (cellWidth + gap), rowTop.back()));
    cairo_t* cr = cairo_create(canvas.get());
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.17);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 15);
    for (size_t k = 0; k < cells.size(); ++k) {
        const Document& d = *documents[k];
        // Cell 4 falls in column 1 of row 1, so its x is 14 + 444 = 458.
        const double x = gap + static_cast<double>(k % columns) * (cellWidth + gap), y = rowTop[k / columns];
        std::string caption = d.name + "   " + formatNumber(d.width) + " x " + formatNumber(d.height);
        cairo_set_source_rgb(cr, 0.92, 0.9, 0.85);
        // Text is placed by its baseline, here 8 above the picture, so descending letters stay in
        // the label strip.
        cairo_move_to(cr, x, y + label - 8);
        cairo_show_text(cr, caption.c_str());
        cairo_save(cr);
        cairo_translate(cr, x, y + label);
        cairo_scale(cr, cells[k].scale, cells[k].scale);
        cairo_set_source_surface(cr, cells[k].picture.get(), 0, 0);
        // The filter belongs to the source pattern, so it has to be set again after each new
        // source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(canvas.get());
    return canvas;
}

} // namespace scenegen
