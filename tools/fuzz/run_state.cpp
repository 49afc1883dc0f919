// Run-state assignments (--state Class.field=VALUE): any text is taken or refused.
#include <string>

#include "engine/core/RunState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t eq = text.find('=');
    auto& registry = fl::RunStateRegistry::instance();
    fl::RunState state;  // fresh for each input, as a new run's
    (void)registry.set(state, text.substr(0, eq), eq == std::string::npos ? std::string() : text.substr(eq + 1));
    (void)registry.dump(state);
    return 0;
}
