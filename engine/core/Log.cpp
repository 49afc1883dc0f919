/*
 * Sends log lines to an installed sink or, while none is set, to stderr. The sink and the minimum
 * level are globals shared by the whole process.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace fl::log {
namespace {
Level gMinimum = Level::Info;
Sink gSink;
}  // namespace

const char* levelName(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

Sink setSink(Sink sink) {
    Sink old = std::move(gSink);
    gSink = std::move(sink);
    return old;
}

void setMinimumLevel(Level level) { gMinimum = level; }

void write(Level level, const std::string& message) {
    // The minimum level does not apply to a sink: at the default Info, a debug line still reaches
    // it.
    if (gSink) {
        gSink(level, message);
        return;
    }
    if (level < gMinimum) return;
    std::fprintf(stderr, "fletcher %s: %s\n", levelName(level), message.c_str());
}

}  // namespace fl::log
