/*
 * Shows scenes as a stack and animates the way in and out. push adds a scene's view to the
 * container, fades it in and zooms the covered one; pop drops the record at once but leaves the
 * view in the container until its fade ends. The records, not the container's children, therefore
 * tell what is stacked. Running transitions on a view are stopped before new ones start, and both
 * operations finish by raising an event with the scene's name.
 */
#include "escapes/SceneStack.h"

#include "core/Configuration.h"
#include "escapes/GameplayEvent.h"
#include "runtime/Trace.h"
#include "util/Duration.h"
#include "util/Quad.h"
#include "util/Transition.h"
#include "util/Utility.h"

namespace velmora {

const ZoomRecord SceneStack::NO_ZOOM{};

namespace {
rt::DisplayObjectPtr viewOf(const IDocumentPtr& scene) {
    return scene->view().shared_from_this();
}

// Only sprites have children to switch; without the second flag the children of a disabled scene
// could still take taps.
void setTaps(rt::DisplayObject& o, bool on) {
    o.setMouseEnabled(on);
    if (auto* s = dynamic_cast<rt::Sprite*>(&o)) s->setMouseChildren(on);
}
} // namespace

SceneStack::SceneStack() : _container(rt::make<rt::Sprite>()) {
    setName("#sceneStack");
    _container->setName("container");
    // Scenes are laid out in their 860 x 540 frame; the frame sits centred on the 1036 x 720 canvas
    // whose visible part the skin cuts out, so wider screens show the scenery around the frame.
    _container->setX((Configuration::contentWidth - Configuration::sceneWidth) / 2.0);
    // With the sizes above the offsets are 88 and 90.
    _container->setY((Configuration::contentHeight - Configuration::sceneHeight) / 2.0);
    addChild(_container);
}

bool SceneStack::topSceneDisablesBackButton() const {
    return !_sceneRecords.empty() && _sceneRecords.back().disablesBackButton;
}

std::vector<std::string> SceneStack::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& r : _sceneRecords)
        names.push_back(r.name);
    return names;
}

// Gives the scene itself, not the dimming wrapper that a transparent push puts around it.
IDocumentPtr SceneStack::topScene() const {
    return _sceneRecords.empty() ? nullptr : _sceneRecords.back().actualContent;
}

void SceneStack::raise(const std::string& message) {
    GameplayEvent e(message);
    dispatchEvent(e);
}

bool SceneStack::isStackedContent(const rt::DisplayObject* content) const {
    for (const auto& r : _sceneRecords)
        if (r.content.get() == content) return true;
    return false;
}

void SceneStack::removeContent(const rt::DisplayObjectPtr& content) {
    if (content && content->parent() == _container.get()) _container->removeChild(content.get());
}

// `below` is the placement given to the scene being covered, not to the new one. popCallback runs
// when the new scene is popped.
void SceneStack::push(const IDocumentPtr& scene, bool transparent, std::optional<ZoomRecord> below,
                      std::function<void()> popCallback, bool disablesBackButton) {
    if (!scene) return;
    // Pushing an older scene returns to it: drop what lies between it and the top, then pop the top.
    const int count = sceneRecordCount();
    // With A B C D stacked, pushing A erases C and then B, and the pop below removes D. Erasing
    // downwards keeps the lower indexes valid. The records erased here get no popCallback and no
    // pop event; only the old top does.
    for (int i = 0; i + 2 < count; ++i) {
        if (_sceneRecords[i].actualContent != scene) continue;
        for (int j = count - 2; j > i; --j) {
            auto content = _sceneRecords[j].content;
            Transition::stop(content);
            removeContent(content);
            _sceneRecords.erase(_sceneRecords.begin() + j);
        }
        break;
    }
    if (sceneRecordCount() >= 2 && _sceneRecords[_sceneRecords.size() - 2].actualContent == scene) {
        pop();
        return;
    }

    rt::DisplayObjectPtr oldTop = _sceneRecords.empty() ? nullptr : _sceneRecords.back().content;

    SceneRecord record;
    record.name = scene->name();
    record.zoom = below.value_or(NO_ZOOM);
    record.popCallback = std::move(popCallback);
    record.actualContent = scene;
    record.disablesBackButton = disablesBackButton;

    rt::DisplayObjectPtr content;
    if (transparent) {
        auto wrapper = rt::make<rt::Sprite>();
        auto dim = rt::make<Quad>(Configuration::contentWidth, Configuration::contentHeight, 0x000000);
        dim->setAlpha(0.54);
        // The container is shifted to centre the frame, so the layer is shifted back by the same
        // amount to cover the canvas from its corner.
        dim->setX(-_container->x());
        dim->setY(-_container->y());
        wrapper->addChild(dim);
        wrapper->addChild(viewOf(scene));
        content = wrapper;
    } else {
        content = viewOf(scene);
    }
    record.content = content;

    // A scene popped a moment ago may still be fading out, and that fade would work against the
    // new one.
    Transition::stop(content);
    if (oldTop) Transition::stop(oldTop);

    content->setAlpha(0);
    content->setVisible(true);
    setTaps(*content, true);

    double fadeIn = oldTop ? Duration::sceneFade() : Duration::intro();
    if (transparent) fadeIn = Duration::sceneZoomFade();

    std::weak_ptr<rt::DisplayObject> weakOld = oldTop;
    const bool hidesOld = !transparent && oldTop;
    // The target includes position and scale, so a scene placed by pushIntro glides to its resting
    // place. The covered scene is hidden only once the new one is fully shown; under a transparent
    // scene it stays visible.
    Transition::to(content, fadeIn, NO_ZOOM.displayProperties(), [weakOld, hidesOld] {
        if (!hidesOld) return;
        if (auto o = weakOld.lock()) o->setVisible(false);
    });

    if (oldTop) {
        setTaps(*oldTop, false);
        Transition::to(oldTop, Duration::sceneZoom(), record.zoom.displayProperties());
    }

    _container->addChild(content);
    _sceneRecords.push_back(std::move(record));
    // `record` has been moved from, so the name is read from the stored one. Listeners already
    // find the new scene on top.
    raise("SceneStack.push." + _sceneRecords.back().name);
}

void SceneStack::pushIntro(const IDocumentPtr& scene, const ZoomRecord& initial) {
    if (!scene) return;
    // Must come before push, which animates from the placement it finds. The alpha in `initial`
    // has no effect, as push starts from 0.
    Transition::apply(viewOf(scene), initial.displayProperties());
    push(scene);
}

void SceneStack::setQuiet(bool quiet) {
    // The summary appears only when quiet mode is switched off after at least one empty pop: three
    // of them give one line with "(3 times)".
    if (_quiet && !quiet && _quietEmptyPops > 0)
        rt::Trace::info("room", "NOTE(Brannoc): Can't pop scene if there are no scenes! (", _quietEmptyPops,
                        " times)");
    _quiet = quiet;
    _quietEmptyPops = 0;
}

void SceneStack::pop() {
    if (_sceneRecords.empty()) {
        if (_quiet)
            ++_quietEmptyPops;
        else
            rt::Trace::info("room", "NOTE(Brannoc): Can't pop scene if there are no scenes!");
        return;
    }
    // The record leaves the stack before its callback runs, so the callback already sees the scene
    // below as the top.
    SceneRecord removed = std::move(_sceneRecords.back());
    _sceneRecords.pop_back();
    setTaps(*removed.content, false);

    Utility::execute(removed.popCallback);

    // Looked up after the callback, which may have pushed or popped scenes itself.
    rt::DisplayObjectPtr newTop = _sceneRecords.empty() ? nullptr : _sceneRecords.back().content;
    if (newTop) Transition::stop(newTop);
    Transition::stop(removed.content);

    if (newTop) {
        newTop->setVisible(true);
        setTaps(*newTop, true);
        Transition::to(newTop, Duration::sceneZoom(), NO_ZOOM.displayProperties());
    }

    std::weak_ptr<SceneStack> self = std::static_pointer_cast<SceneStack>(shared_from_this());
    std::weak_ptr<rt::DisplayObject> weakContent = removed.content;
    // Weak pointers let the stack or the view go away during the fade. A transparent push makes a
    // new wrapper each time, so the old wrapper is removed even if its scene is back on the stack.
    Transition::to(removed.content, Duration::sceneFadeBack(), {{"alpha", 0.0}}, [self, weakContent] {
        auto stack = self.lock();
        auto content = weakContent.lock();
        // The scene may have been pushed again while it faded out: then it stays.
        if (stack && content && !stack->isStackedContent(content.get())) stack->removeContent(content);
    });

    raise("SceneStack.pop." + removed.name);
}

// Moves the top scene without changing the stack. Its taps go off and are not switched on again
// here.
void SceneStack::zoomIn(const ZoomRecord& zoom) {
    if (_sceneRecords.empty()) return;
    auto content = _sceneRecords.back().content;
    Transition::stop(content);
    setTaps(*content, false);
    Transition::to(content, Duration::outro(), zoom.displayProperties());
}

} // namespace velmora
