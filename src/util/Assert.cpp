/*
 * Turns a failed Assert into a thrown AssertionError carrying the caller's message.
 */
#include "util/Assert.h"

namespace velmora::detail {

void assertionFailed(const std::string& message) {
    throw AssertionError(message);
}

} // namespace velmora::detail
