#pragma once
// Writes a file under a temporary name beside it, then renames it into
// place: a run killed while writing leaves the old file or none, never half
// of one. Only a regular file (or nothing) at the path is replaced that way.
// A FIFO or a character device there (a pipe a tool reads, /dev/stdout,
// /dev/null) is written in place; a folder, socket or block device is
// refused. A symlink to a regular file keeps pointing at its replacement.
#include <functional>
#include <string>

namespace fl {

enum class Existing { Replace, Keep };

// `write` fills the temporary file it is given and says whether it worked.
// With Existing::Keep a file already at the path is never overwritten: the
// call fails instead. `why`, when given, says what went wrong.
bool writeAtomically(const std::string& path, const std::function<bool(const std::string& temporary)>& write,
                     Existing existing = Existing::Replace, std::string* why = nullptr);
// The same for a text.
bool writeTextAtomically(const std::string& path, const std::string& text, Existing existing = Existing::Replace,
                         std::string* why = nullptr);

}  // namespace fl
