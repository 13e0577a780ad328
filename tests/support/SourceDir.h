#pragma once
#include <cstdlib>
#include <string>

namespace velmora::test {

// The source tree: the environment's VELMORA_SOURCE_DIR when set, else where the build was configured,
// so `ctest --test-dir <build>` works outside the preset too.
inline std::string sourceDir() {
    if (const char* source = std::getenv("VELMORA_SOURCE_DIR"); source && *source) return source;
    return VELMORA_SOURCE_TREE;
}

} // namespace velmora::test
