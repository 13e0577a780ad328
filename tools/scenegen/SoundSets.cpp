/*
 * Reads sound set files, checks them against the layouts and sound recipes, and writes a C++
 * header and source for each set. Loading parses a file and validates it at once, so the sets it
 * returns have passed both steps, and the writer relies on that without checking again. Patterns
 * are expanded and split at dots only for checking; the generated code gets them as written. The
 * first fault throws a LayoutError that carries the file and line.
 */
#include "scenegen/SoundSets.h"

#include "scenegen/LayoutParser.h"
#include "scenegen/Packages.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace scenegen {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const Where& where, const std::string& message) {
    throw LayoutError(where.file, where.line, message);
}

// Ids and class names go unescaped into generated source, and class names into file names as well,
// so only letters, digits and underscores are let through.
bool isId(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// "{a|b}" alternatives written out, as the runtime expands them.
std::vector<std::string> expand(const std::string& pattern) {
    // Handles the first brace group and recurses on what follows, giving every combination:
    // `{a|b}.{c|d}` yields a.c, a.d, b.c and b.d. A pattern with an unclosed brace comes back
    // unchanged.
    const auto open = pattern.find('{');
    if (open == std::string::npos) return {pattern};
    const auto close = pattern.find('}', open);
    if (close == std::string::npos) return {pattern};
    std::vector<std::string> out;
    std::stringstream alternatives(pattern.substr(open + 1, close - open - 1));
    std::string alternative;
    while (std::getline(alternatives, alternative, '|'))
        for (const auto& rest : expand(pattern.substr(close + 1)))
            out.push_back(pattern.substr(0, open) + alternative + rest);
    return out;
}

std::vector<std::string> splitDots(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, '.'))
        out.push_back(part);
    // getline gives no last empty part after a closing dot, so it is added here: `a.b.` has three
    // parts, which matters to the part counts tested later.
    if (!s.empty() && s.back() == '.') out.emplace_back();
    return out;
}

bool literal(const std::string& part) {
    // One of these characters anywhere makes the part a wildcard or expression, which can't be
    // compared with names directly.
    return part.find_first_of("$!^*+?()[]\\|") == std::string::npos;
}

// A part that names objects: literal, or a literal prefix ending in "$".
bool namesSome(const std::string& part, const std::vector<std::string>& names) {
    if (literal(part)) return std::find(names.begin(), names.end(), part) != names.end();
    // `door$` is accepted if some object's name starts with `door`. A lone `$` has no prefix to
    // test and counts as a wildcard.
    if (part.size() > 1 && part.back() == '$' && literal(part.substr(0, part.size() - 1))) {
        const std::string prefix = part.substr(0, part.size() - 1);
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
    }
    return true; // a wildcard or an expression: nothing to check
}

std::vector<std::string> objectNames(const Document& doc) {
    std::vector<std::string> names;
    for (const auto& o : doc.objects)
        names.push_back(o.name);
    return names;
}

} // namespace

SoundSet parseSoundSet(const std::string& text, const std::string& file, const std::string& className) {
    SoundSet set;
    set.className = className;
    set.where = {file, 1};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const Where where{file, number};
        auto tokens = tokenize(line, where);
        if (tokens.empty()) continue;
        const std::string& word = tokens[0];
        if (word == "level") {
            if (tokens.size() != 2 || !isId(tokens[1])) fail(where, "write `level RoomN`");
            set.level = tokens[1];
        } else if (word == "register") {
            if (tokens.size() < 2) fail(where, "`register` needs at least one sound id");
            for (std::size_t k = 1; k < tokens.size(); ++k) {
                if (!isId(tokens[k])) fail(where, "\"" + tokens[k] + "\" is no sound id");
                // An id may be registered once only, though several patterns may play it.
                if (std::find(set.registered.begin(), set.registered.end(), tokens[k]) !=
                    set.registered.end())
                    fail(where, "sound id " + tokens[k] + " is registered twice");
                set.registered.push_back(tokens[k]);
            }
        } else if (word == "sound") {
            if (tokens.size() < 3) fail(where, "write `sound PATTERN ID [ID ...]`");
            // The pattern is later pasted between quotes in a C++ string literal without escaping,
            // and either character would break that literal.
            if (tokens[1].find_first_of("\"\\") != std::string::npos)
                fail(where, "a pattern holds no quotes");
            SoundSet::Pattern pattern{where, tokens[1], {}};
            for (std::size_t k = 2; k < tokens.size(); ++k) {
                if (!isId(tokens[k])) fail(where, "\"" + tokens[k] + "\" is no sound id");
                pattern.ids.push_back(tokens[k]);
            }
            set.patterns.push_back(std::move(pattern));
        } else {
            fail(where, "unknown word \"" + word + "\" (level, register or sound)");
        }
    }
    // Tested after the loop because the `level` line may stand anywhere in the file.
    if (set.level.empty()) fail(set.where, "the sound set names no `level`");
    return set;
}

// Checks both directions: what a pattern plays must have a recipe and be registered, and what is
// registered must have a recipe and be played. Object and document names are checked only where
// the pattern spells them out.
void validateSoundSet(const SoundSet& set, const Content& content, const std::set<std::string>& recipeIds) {
    // Points into content.documents, so that container must not change while the map is in use.
    std::map<std::string, const Document*> documents;
    for (const auto& doc : content.documents)
        if (doc.level == set.level) documents[doc.name] = &doc;
    if (documents.empty())
        fail(set.where, "level " + set.level + " has no layouts in content/layouts/" + set.level);
    // The count test keeps operator[] from adding an empty entry under this name. With no such
    // document `items` is null and Inventory patterns go without a name check.
    const Document* items = documents.count(set.level + "Items") ? documents[set.level + "Items"] : nullptr;

    for (const auto& id : set.registered)
        if (!recipeIds.count(id))
            fail(set.where, "sound id " + id + " has no recipe content/sounds/" + id + ".sound");
    std::set<std::string> played;
    for (const auto& p : set.patterns) {
        for (const auto& id : p.ids) {
            if (!recipeIds.count(id))
                fail(p.where, "sound id " + id + " has no recipe content/sounds/" + id + ".sound");
            if (std::find(set.registered.begin(), set.registered.end(), id) == set.registered.end())
                fail(p.where, "sound id " + id + " is played but not registered by this set");
            played.insert(id);
        }
        // Each alternative is checked by itself, so one wrong name within braces fails the pattern
        // even if the others exist.
        for (const auto& expansion : expand(p.pattern)) {
            const auto parts = splitDots(expansion);
            if (parts.size() < 2) fail(p.where, "pattern \"" + expansion + "\" has no dotted parts");
            const std::string& first = parts[0];
            // Only a first part that begins with the level's name is taken for a document. Other
            // first parts pass, apart from the SceneStack and Inventory cases below.
            if (literal(first) && first.rfind(set.level, 0) == 0) {
                auto doc = documents.find(first);
                if (doc == documents.end())
                    fail(p.where, "pattern names document " + first + ", which " + set.level + " lacks");
                // A swap puzzle's exchange reads Document.swap.selected.tapped.
                const bool swap = parts.size() == 4 && parts[1] == "swap";
                // Normally only part 1 is an object, so `Doc.lamp.tapped` checks `lamp`. In the
                // four-part swap form parts 2 and 3 are both objects, so `Doc.swap.key.coin`
                // checks `key` and `coin`.
                for (std::size_t k = swap ? 2 : 1; k < (swap ? 4 : 2); ++k)
                    if (!namesSome(parts[k], objectNames(*doc->second)))
                        fail(p.where, "pattern names object " + parts[k] + ", which " + first + " lacks");
            } else if (first == "SceneStack" && parts.size() == 3 && literal(parts[2]) &&
                       parts[2].rfind(set.level, 0) == 0 && !documents.count(parts[2])) {
                fail(p.where, "pattern names document " + parts[2] + ", which " + set.level + " lacks");
            } else if (first == "Inventory" && parts.size() == 3 && items &&
                       !namesSome(parts[2], objectNames(*items))) {
                fail(p.where, "pattern names item " + parts[2] + ", which " + items->name + " lacks");
            }
        }
    }
    // Needs the complete `played` set, so it can run only after all patterns have been gone
    // through.
    for (const auto& id : set.registered)
        if (!played.count(id)) fail(set.where, "sound id " + id + " is registered but no pattern plays it");
}

std::vector<SoundSet> loadSoundSets(const fs::path& contentDir, const Content& content) {
    // A recipe's id is its file name without `.sound`; the recipe's content isn't read here. A
    // missing directory simply leaves the list empty.
    std::set<std::string> recipeIds;
    const fs::path soundsDir = contentDir / "sounds";
    if (fs::is_directory(soundsDir))
        for (const auto& entry : fs::directory_iterator(soundsDir))
            if (entry.path().extension() == ".sound") recipeIds.insert(entry.path().stem().string());
    std::vector<fs::path> files;
    if (fs::is_directory(soundsDir / "sets"))
        for (const auto& entry : fs::directory_iterator(soundsDir / "sets"))
            if (entry.path().extension() == ".soundset") files.push_back(entry.path());
    // Directory iteration has no defined order. Sorting keeps the order of the sets, and which
    // fault is reported first, the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<SoundSet> sets;
    for (const auto& path : files) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        // A fixed form of the path for messages and for the generated header, so neither depends
        // on where contentDir lies.
        const std::string shown = "content/sounds/sets/" + path.filename().string();
        const std::string className = path.stem().string();
        if (!isId(className)) fail({shown, 1}, "a sound set's file name is its class name");
        sets.push_back(parseSoundSet(text.str(), shown, className));
        validateSoundSet(sets.back(), content, recipeIds);
    }
    return sets;
}

// Builds each file's text in memory and hands it to writeIfChanged, returning the sum of its
// results. Patterns and ids keep the order of the set file, so an unchanged set gives the same
// text again.
int writeSoundSets(const std::vector<SoundSet>& sets, const fs::path& codeDir) {
    int written = 0;
    auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
    for (const auto& set : sets) {
        std::string h = "#pragma once\n#include \"export/ExporterSupportSound.h\"\n\nnamespace velmora "
                        "{\n\n// Generated from " +
                        set.where.file + ".\nclass " + set.className +
                        " : public ExporterSupportSound {\npublic:\n    " + set.className +
                        "();\n};\n\n} // namespace velmora\n";
        std::string cpp = "#include \"sounds/" + set.className +
                          ".h\"\n\n#include \"sounds/BuiltinSounds.h\"\n\nnamespace velmora {\n\n" +
                          set.className + "::" + set.className + "() {\n    registerBuiltinSounds({";
        // The separator goes before each id but the first, so ids a and b become `"a", "b"` with
        // no trailing comma.
        for (std::size_t k = 0; k < set.registered.size(); ++k)
            cpp += (k ? ", " : "") + quoted(set.registered[k]);
        cpp += "});\n";
        for (const auto& p : set.patterns) {
            cpp += "    defineSounds(" + quoted(p.pattern) + ", {";
            for (std::size_t k = 0; k < p.ids.size(); ++k)
                cpp += (k ? ", " : "") + quoted(p.ids[k]);
            cpp += "});\n";
        }
        cpp += "}\n\n} // namespace velmora\n";
        written += writeIfChanged(codeDir / "sounds" / (set.className + ".h"), h);
        written += writeIfChanged(codeDir / "sounds" / (set.className + ".cpp"), cpp);
    }
    return written;
}

} // namespace scenegen
