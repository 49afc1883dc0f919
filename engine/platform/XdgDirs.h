#pragma once
// The XDG base directories: where the game keeps its progress, settings,
// logs and screenshots on a desktop.
#include <string>

namespace fl::platform {

// $HOME, else the account's home from the password database; empty when
// there is neither.
std::string homeFolder();

// $variable/rest when the variable holds an absolute path, else
// $HOME/homeDefault/rest; empty when neither is set.
std::string xdgPath(const char* variable, const char* homeDefault, const std::string& rest);

// A user folder by its xdg-user-dirs name (XDG_PICTURES_DIR, ...): the
// variable when set to an absolute path, else what the desktop's
// $XDG_CONFIG_HOME/user-dirs.dirs says ("$HOME/Bilder" in a German
// session); empty when neither names one.
std::string xdgUserDir(const char* name);

}  // namespace fl::platform
