#pragma once
#include "escapes/ZoomRecord.h"
#include "export/IDocument.h"
#include "runtime/DisplayObject.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The shown scene on top of the path that led to it; pushes and pops animate as zooms and fades.
class SceneStack : public rt::Sprite {
  public:
    static const ZoomRecord NO_ZOOM;

    SceneStack();

    void push(const IDocumentPtr& scene, bool transparent = false,
              std::optional<ZoomRecord> below = std::nullopt, std::function<void()> popCallback = {},
              bool disablesBackButton = false);
    void pushIntro(const IDocumentPtr& scene, const ZoomRecord& initial);
    void pop();
    // While quiet, pops on an empty stack are counted and told in one line when it ends (replays).
    void setQuiet(bool quiet);
    void zoomIn(const ZoomRecord& zoom);

    int sceneRecordCount() const { return static_cast<int>(_sceneRecords.size()); }
    bool topSceneDisablesBackButton() const;
    // Bottom first.
    std::vector<std::string> sceneNames() const;
    IDocumentPtr topScene() const;
    rt::Sprite& container() { return *_container; }

  private:
    struct SceneRecord {
        std::string name;
        ZoomRecord zoom;
        rt::DisplayObjectPtr content;
        std::function<void()> popCallback;
        IDocumentPtr actualContent;
        bool disablesBackButton = false;
    };

    void raise(const std::string& message);
    void removeContent(const rt::DisplayObjectPtr& content);
    bool isStackedContent(const rt::DisplayObject* content) const;

    std::vector<SceneRecord> _sceneRecords;
    bool _quiet = false;
    long _quietEmptyPops = 0;
    rt::SpritePtr _container;
};

} // namespace velmora
