#include "engine/core/Log.h"

#include <cstdio>

namespace fl::log {
namespace {
Level gMinimum = Level::Info;
Sink gSink;

const char* label(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}
}  // namespace

Sink setSink(Sink sink) {
    Sink old = std::move(gSink);
    gSink = std::move(sink);
    return old;
}

void setMinimumLevel(Level level) { gMinimum = level; }

void write(Level level, const std::string& message) {
    if (gSink) {
        gSink(level, message);
        return;
    }
    if (level < gMinimum) return;
    std::fprintf(stderr, "fletcher %s: %s\n", label(level), message.c_str());
}

}  // namespace fl::log
