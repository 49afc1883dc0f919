#pragma once
// The XDG base directories: where the game keeps its progress, settings,
// logs and screenshots on a desktop.
#include <string>

namespace fl::platform {

// $variable/rest when the variable holds an absolute path, else
// $HOME/homeDefault/rest; empty when neither is set.
std::string xdgPath(const char* variable, const char* homeDefault, const std::string& rest);

}  // namespace fl::platform
