#pragma once
#include "runtime/DisplayObject.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

// Debug list of the latest gameplay messages; a tap on a line's tag copies it.
class SoundLogs : public rt::Sprite {
  public:
    static constexpr int SOUND_LINES = 14;

    SoundLogs();

    void add(const std::string& text, bool matched = false);
    // Puts every message logged so far on the clipboard, one per line.
    void copySoundLog();

    const std::vector<std::string>& history() const { return _history; }
    // Newest first.
    std::vector<std::string> shownLines() const;

  private:
    class SoundLogLine;
    void layout();

    std::vector<std::shared_ptr<SoundLogLine>> _lines;
    std::vector<std::string> _history;
};

} // namespace velmora
