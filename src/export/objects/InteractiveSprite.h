#pragma once
#include "export/IFlippable.h"
#include "runtime/DisplayObject.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// One object of a scene document: shown state with a fade, followers in other views, puzzle slot.
class InteractiveSprite : public rt::Sprite, public IFlippable {
  public:
    InteractiveSprite() = default;

    bool enabled() const override { return _enabled; }
    void setEnabled(bool value) override { changeEnabledState(value, true); }
    virtual void changeEnabledState(bool value, bool animated);
    // Shown state and visibility at once: no fade, no followers, clickability untouched.
    void setEnabledStartState(bool enabled);

    double startAlpha() const { return _startAlpha; }
    void setStartAlpha(double alpha);

    // The rotation exactly as last set (not reduced to -180..180).
    double rotation() const override { return _realRotation; }
    void setRotation(double degrees) override;

    std::vector<std::shared_ptr<InteractiveSprite>>& followersInternal() { return _followers; }
    void setFollowersInternal(const std::vector<std::shared_ptr<InteractiveSprite>>& f) { _followers = f; }

    std::any& data() { return _data; }
    void setData(std::any d) { _data = std::move(d); }
    bool isCorrect() const { return _isCorrect; }
    void setIsCorrect(bool v) { _isCorrect = v; }
    int index() const { return _index; }
    void setIndex(int v) { _index = v; }
    const std::string& documentName() const { return _documentName; }
    void setDocumentName(std::string v) { _documentName = std::move(v); }
    bool isDummy() const { return _isDummy; }
    void setIsDummy(bool v) { _isDummy = v; }

    // Frees the pixel data of direct bitmap children, removes all children, drops the followers.
    virtual void dispose();

  protected:
    bool _enabled = false;
    double _startAlpha = 1;
    double _realRotation = 0;
    std::vector<std::shared_ptr<InteractiveSprite>> _followers;
    std::any _data;
    bool _isCorrect = false;
    std::string _documentName;
    int _index = 0;
    bool _isDummy = false;
};

using InteractiveSpritePtr = std::shared_ptr<InteractiveSprite>;

// A text object: its text is a language key, drawn by a named text style.
class ExporterTextField : public InteractiveSprite {
  public:
    const std::string& text() const { return _text; }
    // Dispatches "change" only when the text differs.
    void setText(const std::string& text);

  private:
    std::string _text;
};

using ExporterTextFieldPtr = std::shared_ptr<ExporterTextField>;

} // namespace velmora
