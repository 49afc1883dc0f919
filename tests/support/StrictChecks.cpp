// The whole suite runs with strict checks: a stale handle reached through,
// a wrong down-cast or a misspelt operation name fails the test that hit it.
#include "engine/core/Handle.h"

namespace {
[[maybe_unused]] const bool strictForTests = [] {
    fl::setStrictChecks(true);
    return true;
}();
}  // namespace
