/*
 * Counts log entries equal to the whole given text, unit included.
 */
#include "platform/ads/ScriptedMediation.h"
#include <algorithm>

namespace platform {

size_t ScriptedMediation::Count(const std::string& call) const {
    return size_t(std::count(calls.begin(), calls.end(), call));
}

}  // namespace platform
