#pragma once
// The JSON picture of a run that headless runs write: time, scene, run state,
// saved progress, objects, screen images, texts and the event log.
#include <string>

#include <nlohmann/json.hpp>

namespace fl {
class Runtime;
}

namespace fl::app {

nlohmann::json makeDump(Runtime& rt);
// False (with a log line) when the file cannot be written.
bool writeDump(Runtime& rt, const std::string& path);

}  // namespace fl::app
