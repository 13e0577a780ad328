/*
 * Finds display objects by their name path and runs the matching layout hooks on them. attach
 * scans a tree that is already on display and listens for later additions; both routes end in
 * resolve, which remembers the hooked objects for refresh. The screen measures are computed from
 * Configuration alone.
 */
#include "escapes/Skin.h"

#include "core/Configuration.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <vector>

namespace velmora {

namespace {
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
// "added" arrives before the stage is set on the new subtree: ask the ancestors instead.
bool onDisplay(const rt::DisplayObject& object) {
    for (const rt::DisplayObject* o = &object; o; o = o->parent())
        if (o->stage() || dynamic_cast<const rt::Stage*>(o)) return true;
    return false;
}
} // namespace

Skin::~Skin() {
    // The listener on the root captures this skin, so it must be removed before the skin is gone.
    detach();
}

double Skin::calculateGeneralScale() {
    // The smaller ratio makes a 960 x 640 layout fit both ways: a 1920 x 960 screen gives min(2,
    // 1.5) = 1.5.
    return std::min(Configuration::screenWidth / 960.0, Configuration::screenHeight / 640.0);
}

double Skin::adsSizeNoScale() {
    return Configuration::reserveAdArea ? 100 : 0;
}

double Skin::calculateAdsSize() {
    return adsSizeNoScale() * calculateGeneralScale();
}

double Skin::fullScreenWithAdsOffset(double scale) {
    if (!Configuration::reserveAdArea) return 0;
    // On a 960 x 640 screen with the ad area reserved and scale 1, this is 100 - (720 - 540) * 0.5
    // = 10. The scale must not be zero.
    return adsSizeNoScale() - (720 - (Configuration::screenHeight - calculateAdsSize()) / scale) * 0.5;
}

void Skin::registerHook(const std::string& pattern, Hook skinning) {
    _hooks[pattern] = std::move(skinning);
}

void Skin::attach(const std::shared_ptr<rt::DisplayObject>& object) {
    detach();
    if (!object) return;
    _root = object;
    // A tree that is not on display yet is left alone; its own "added" event starts the scan
    // later.
    if (onDisplay(*object)) scan(*object, "");
    _addedListener = object->addEventListener(rt::events::ADDED, [this](rt::Event& e) { onAdded(e); });
}

void Skin::detach() {
    if (auto root = _root.lock(); root && _addedListener) root->removeEventListener(_addedListener);
    _addedListener = 0;
    _root.reset();
    _hooked.emplace();
}

void Skin::refresh() {
    if (!_hooked) return;
    // Hooks may hook further objects; run over a copy.
    std::vector<std::pair<std::shared_ptr<rt::DisplayObject>, std::string>> todo;
    for (auto it = _hooked->begin(); it != _hooked->end();) {
        if (auto o = it->second.object.lock()) {
            todo.emplace_back(std::move(o), it->second.pattern);
            ++it;
        } else {
            it = _hooked->erase(it);
        }
    }
    for (auto& [object, pattern] : todo) {
        // Looked up again by pattern, so a hook registered since the last run takes effect here.
        auto hook = _hooks.find(pattern);
        if (hook != _hooks.end() && hook->second) hook->second(*object);
    }
}

void Skin::scan(rt::DisplayObject& object, const std::string& parentPath) {
    const std::string path = parentPath + "." + object.name();
    resolve(object, path);
    auto* container = dynamic_cast<rt::Sprite*>(&object);
    if (!container) return;
    const auto children = container->children(); // taken after the hook, which may add some
    for (const auto& child : children)
        scan(*child, path);
}

void Skin::resolve(rt::DisplayObject& object, const std::string& path) {
    if (Configuration::debugSkinWatcher) rt::Trace::debug("skin", path);
    // Hooks run in the sort order of their patterns, and the last match is the one kept for
    // refresh. For ".room.door.key", ".door.key" runs before ".key", so ".key" is kept. A pattern
    // without a leading dot also matches part of a name: "key" fits ".monkey".
    for (const auto& [pattern, hook] : _hooks) {
        if (!endsWith(path, pattern)) continue;
        const Hook run = hook; // a hook may register hooks
        if (run) run(object);
        if (!_hooked) _hooked.emplace();
        auto& entry = (*_hooked)[&object];
        // The map is keyed by address, which a new object can reuse after an old one has died.
        if (entry.object.lock().get() != &object) entry.object = object.weak_from_this();
        entry.pattern = pattern;
    }
}

void Skin::onAdded(rt::Event& event) {
    auto root = _root.lock();
    if (!root || !onDisplay(*root)) return;
    auto* added = dynamic_cast<rt::DisplayObject*>(event.target());
    if (!added) return;
    if (added == root.get()) {
        scan(*root, "");
        return;
    }
    std::string parentPath;
    // Stops at the root, so that paths start there just as they do in a full scan.
    for (rt::DisplayObject* o = added->parent(); o; o = o->parent()) {
        parentPath = "." + o->name() + parentPath;
        if (o == root.get()) break;
    }
    scan(*added, parentPath);
}

} // namespace velmora
