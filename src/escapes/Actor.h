#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Scope.h"
#include "runtime/TextField.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

// The companion's dialog box: one line, a continue prompt and a portrait; the skin draws them.
class Actor : public rt::Sprite {
  public:
    Actor();

    std::string line() const { return _dialogText->text(); }
    void setLine(const std::string& line) { _dialogText->setText(line); }
    bool tapToContinue() const { return _dialogContinue->visible(); }
    void setTapToContinue(bool value) { _dialogContinue->setVisible(value); }

    // With tapToContinue the completion waits for a release on the dialog; otherwise it runs at once.
    void deliverLine(const std::string& line, bool tapToContinue, std::function<void()> onComplete = {});
    // A release on the dialog, as the replay plays it.
    void simulateClick();

    // Counts the releases that completed at least one waiting line.
    std::uint64_t releaseCount() const { return _releaseCount; }
    std::size_t waitingLines() const { return _waiting.size(); }
    rt::Sprite& background() { return *_background; }

    void setOwnerScope(rt::ScopeId owner) { _owner = owner; }

  private:
    void onRelease();

    rt::SpritePtr _background;
    rt::SpritePtr _portrait;
    rt::TextFieldPtr _dialogText;
    rt::TextFieldPtr _dialogContinue;
    std::vector<std::function<void()>> _waiting;
    std::uint64_t _releaseCount = 0;
    rt::ScopeId _owner = 0;
};

} // namespace velmora
