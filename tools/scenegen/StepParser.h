#pragma once
#include "scenegen/Step.h"

#include <map>
#include <string>
#include <vector>

namespace scenegen {

// Reads one drawing step, written without parameters; throws LayoutError at the step's line on an unknown
// word, a missing or extra number, a bad colour or a style that does not fit the geometry.
Step parseStep(const std::vector<std::string>& tokens, const Where& where);

// True when a token of the step names a parameter (`$angle`): such steps are read once their values are
// known.
bool namesParameters(const std::vector<std::string>& tokens);

// Replaces each `$name` by its value; an unknown name stops.
std::vector<std::string> substituteParameters(const std::vector<std::string>& tokens,
                                              const std::map<std::string, std::string>& values,
                                              const Where& where);

// `#rgb`, `#rrggbb`, `#rrggbbaa` without the `#`.
bool parseHex(const std::string& hex, Rgba& out);

// `NAME`, `#rrggbb`, with an optional `+N`/`-N` shade and `/N` opacity in percent.
ColorRef parseColor(const std::string& text, const Where& where);

} // namespace scenegen
