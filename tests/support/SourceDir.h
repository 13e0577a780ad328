#pragma once
#include <string>

namespace velmora::test {

// The source tree: the environment's VELMORA_SOURCE_DIR when set, else where the build was configured,
// so `ctest --test-dir <build>` works outside the preset too.
std::string sourceDir();

} // namespace velmora::test
