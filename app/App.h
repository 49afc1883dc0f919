#pragma once
#include <string>
#include <vector>

namespace fl::app {

// Runs the game with these command-line arguments; returns the exit status
// (0 done, 1 the content or platform failed, 2 an option or input line did
// not parse).
int run(const std::vector<std::string>& args);

}  // namespace fl::app
