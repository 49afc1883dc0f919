#pragma once
// The game binary run as a player or a tool runs it: its exit status, what
// it printed (stdout and stderr together) and, when asked for, its final
// dump. One helper for every test that drives the whole program.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace fl::test {

struct GameRun {
    int status = -1;     // the exit status; -1 when it did not exit (a signal)
    std::string output;  // stdout and stderr
    nlohmann::json dump;  // the --dump file when one was asked for and written, else null
};

// Runs `FLETCHER_BINARY args`, in English (LANGUAGE=en), with `env`
// ("NAME=value ...") before it.
// With `dump` given, adds --dump dump and reads it after the run.
GameRun runGame(const std::string& args, const std::filesystem::path& dump = {}, const std::string& env = "");

// A JSON file (a dump); null when it is missing.
nlohmann::json readJsonFile(const std::filesystem::path& path);

}  // namespace fl::test
