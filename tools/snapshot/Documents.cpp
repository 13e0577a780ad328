// Every generated scene document as a snapshot scene, by its class name, fitted into the screen.
#include "SnapshotScenes.h"
#include "documents/DocumentRegistry.h"
#include "game/GameFonts.h"
#include "language/Language.h"
#include "util/Platform.h"
#include "util/packageFormats/SwfPackage.h"
#include "util/packageFormats/VelmEscapePackage.h"

#include <algorithm>

using namespace velmora;

namespace {

// Runs its setup on the first call only. A missing English text file is skipped, and the fonts are
// still initialised.
void prepareFoundation() {
    static bool done = false;
    if (done) return;
    done = true;
    Platform::init(Platform::GOOGLE_PLAY);
    std::string english = Platform::resolvePath("Text/English.yaml");
    if (Platform::fileExists("Text/English.yaml")) {
        Language::shared().loadLanguage("English", english);
        Language::shared().setActiveLanguage("English");
    }
    GameFonts::init();
}

// Answers null when no document is created for the name or when it is not a Sprite. An empty
// package path is no error: the document is then created with a null package.
rt::DisplayObjectPtr buildDocument(const std::string& name, double w, double h) {
    prepareFoundation();
    std::shared_ptr<IPackage> package;
    std::string path = generatedDocumentPackage(name);
    if (!path.empty()) {
        if (path.size() > 4 && path.substr(path.size() - 4) == ".vep")
            package = std::make_shared<VelmEscapePackage>();
        else
            package = std::make_shared<SwfPackage>();
        package->load(Platform::resolvePath(path));
    }
    auto document = createGeneratedDocument(name, package);
    if (!document) return nullptr;
    auto view = std::dynamic_pointer_cast<rt::Sprite>(document);
    if (!view) return nullptr;
    // Measured in the view's own coordinates, so the scale and position set below can be worked
    // out from it.
    rt::Rect b = view->getBounds(view.get());
    auto holder = rt::make<rt::Sprite>();
    holder->addChild(view);
    if (b.width > 0 && b.height > 0) {
        // The smaller ratio makes both sides fit. For 800 by 600 and bounds of 400 by 200 starting
        // at x -100, s is 2 and X is 200, which puts the left edge at 0. Empty bounds skip this
        // and avoid a division by zero.
        double s = std::min(w / b.width, h / b.height);
        view->setScale(s);
        view->setX((w - b.width * s) / 2 - b.x * s);
        view->setY((h - b.height * s) / 2 - b.y * s);
    }
    return holder;
}

// Its constructor registers the scenes during static initialisation. The lambda copies the name
// because it outlives the loop, and building waits until it is called.
struct RegisterDocuments {
    RegisterDocuments() {
        for (const auto& name : generatedDocumentNames())
            snapshot::registerSnapshotScene(
                name, [name](double w, double h) { return buildDocument(name, w, h); }, {}, 50);
    }
} registerDocuments;

} // namespace
