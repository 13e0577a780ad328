#pragma once
#include "runtime/DisplayObject.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace velmora {

// Lays display objects out by name path: a hook runs on every object below the root whose path
// (".root.child.grandchild") ends with its pattern, when the object comes onto the display.
class Skin {
  public:
    using Hook = std::function<void(rt::DisplayObject&)>;

    Skin() = default;
    virtual ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    void registerHook(const std::string& pattern, Hook skinning);
    void attach(const std::shared_ptr<rt::DisplayObject>& object);
    void detach();
    // Runs again the hook last run on each hooked object still alive.
    void refresh();

    rt::DisplayObject* root() const { return _root.lock().get(); }

    // Screen measures shared by every skin and by the shell's own layout.
    static double calculateGeneralScale();
    static double adsSizeNoScale();
    static double calculateAdsSize();
    static double fullScreenWithAdsOffset(double scale);

  private:
    struct Hooked {
        std::weak_ptr<rt::DisplayObject> object;
        std::string pattern;
    };

    void scan(rt::DisplayObject& object, const std::string& parentPath);
    void resolve(rt::DisplayObject& object, const std::string& path);
    void onAdded(rt::Event& event);

    std::map<std::string, Hook> _hooks;
    std::weak_ptr<rt::DisplayObject> _root;
    rt::ListenerId _addedListener = 0;
    // Held weakly; std::nullopt before the first attach, so refresh does nothing.
    std::optional<std::map<const rt::DisplayObject*, Hooked>> _hooked;
};

} // namespace velmora
