#pragma once
// Diagnostic log lines. Not part of game behaviour; tests may capture them.
#include <functional>
#include <sstream>
#include <string>

namespace fl::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };

using Sink = std::function<void(Level, const std::string&)>;

// "debug", "info", "warning" or "error", as lines are labelled.
const char* levelName(Level level);

// Replaces the sink (stderr by default); returns the previous one.
Sink setSink(Sink sink);
void setMinimumLevel(Level level);
void write(Level level, const std::string& message);

template <class... Args>
std::string concat(Args&&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

template <class... Args> void debug(Args&&... a) { write(Level::Debug, concat(a...)); }
template <class... Args> void info(Args&&... a) { write(Level::Info, concat(a...)); }
template <class... Args> void warn(Args&&... a) { write(Level::Warning, concat(a...)); }
template <class... Args> void error(Args&&... a) { write(Level::Error, concat(a...)); }

}  // namespace fl::log
