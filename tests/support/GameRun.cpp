#include "tests/support/GameRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

namespace fl::test {

GameRun runGame(const std::string& args, const std::filesystem::path& dump, const std::string& env) {
    // The words the tests read are English, whatever the machine's locale
    // (a test that wants another language names it in `env`).
    std::string cmd = "LANGUAGE=en ";
    if (!env.empty()) cmd += env + " ";
    cmd += std::string(FLETCHER_BINARY) + " " + args;
    if (!dump.empty()) {
        std::error_code ec;
        std::filesystem::remove(dump, ec);  // a dump left by an earlier run would pass for this one's
        cmd += " --dump " + dump.string();
    }
    cmd += " 2>&1";
    GameRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) run.output.append(buf, n);
    const int raw = pclose(p);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (!dump.empty()) run.dump = readJsonFile(dump);
    return run;
}

nlohmann::json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return in ? nlohmann::json::parse(in) : nlohmann::json();
}

}  // namespace fl::test
