#pragma once
#include "scenegen/Layout.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace scenegen {

// One level's sound-set table (content/sounds/sets/SoundsRoomN.soundset): the ids it registers, in
// order, and its patterns, each with the ids it may play.
struct SoundSet {
    std::string className; // "SoundsRoom2"
    std::string level;     // "Room2": the layout folder whose documents its patterns may name
    Where where;
    std::vector<std::string> registered;
    struct Pattern {
        Where where;
        std::string pattern;
        std::vector<std::string> ids;
    };
    std::vector<Pattern> patterns;
};

SoundSet parseSoundSet(const std::string& text, const std::string& file, const std::string& className);

// Throws LayoutError on an id without a recipe, a pattern naming a document or object the level lacks,
// an id registered and never played or played and never registered.
void validateSoundSet(const SoundSet& set, const Content& content, const std::set<std::string>& recipeIds);

// content/sounds/sets/*.soundset, checked against content/sounds/*.sound and the layouts.
std::vector<SoundSet> loadSoundSets(const std::filesystem::path& contentDir, const Content& content);

// sounds/<Class>.h/.cpp under codeDir; answers the number of files rewritten.
int writeSoundSets(const std::vector<SoundSet>& sets, const std::filesystem::path& codeDir);

} // namespace scenegen
