/*
 * Locates the source tree from the environment, else a compiled-in path.
 */
#include "support/SourceDir.h"

#include <cstdlib>

namespace velmora::test {

std::string sourceDir() {
    // An empty value counts as unset.
    if (const char* source = std::getenv("VELMORA_SOURCE_DIR"); source && *source) return source;
    return VELMORA_SOURCE_TREE;
}

} // namespace velmora::test
