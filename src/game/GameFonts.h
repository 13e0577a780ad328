#pragma once

namespace velmora {

// The game's text styles for the text objects of scene documents.
class GameFonts {
  public:
    // Registers the seven styles with ExporterSupport; the last registration of a name wins.
    static void init();
};

} // namespace velmora
