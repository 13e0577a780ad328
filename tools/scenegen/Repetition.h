#pragma once
#include "scenegen/Layout.h"

#include <vector>

namespace scenegen {

// Writes out each `repeat` block of a layout: its lines once per copy, in the order the copies run,
// with `$name` and `$(expression)` replaced by the copy's values and `if A=B WORD [else WORD]` decided.
// Lines outside any repeat come back as they are. Throws LayoutError at the line at fault.
std::vector<LayoutLine> expandRepetitions(const std::vector<LayoutLine>& lines);

} // namespace scenegen
