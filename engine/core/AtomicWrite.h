#pragma once
// Writes a file under a temporary name beside it, then renames it into
// place: a run killed while writing leaves the old file or none, never half
// of one.
#include <functional>
#include <string>

namespace fl {

// `write` fills the temporary file it is given and says whether it worked.
bool writeAtomically(const std::string& path, const std::function<bool(const std::string& temporary)>& write);
// The same for a text.
bool writeTextAtomically(const std::string& path, const std::string& text);

}  // namespace fl
