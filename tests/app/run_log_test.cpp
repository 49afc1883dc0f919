// Each run leaves its log (the newest few kept); a crash leaves a report
// beside it and tells the player where.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;

// Runs the built game as a separate process and checks the files it leaves under a temporary state
// directory. Both tests point XDG_STATE_HOME at their own TempDir, let the program end, then list
// fletcher/logs by extension and search the text. The first goes through the shell and an ordinary
// exit; the second forks, so that it can signal the child by its process id and read its stderr
// through a pipe.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A missing directory sets the error code and gives an empty list, so the caller's size check
// fails rather than an exception ending the test. The order of the paths is unspecified.
std::vector<fs::path> withExtension(const fs::path& dir, const char* ext) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ext) out.push_back(e.path());
    return out;
}

TEST(RunLog, EachRunKeepsItsLogAndOnlyTheNewestFiveStay) {
    fl::test::TempDir state;
    const fs::path logs = state.path() / "fletcher" / "logs";
    for (int i = 0; i < 7; ++i) {
        // The dump path cannot be written, so each run must end with status 1 and log the same
        // error. That is why the test may read whichever kept log is listed first.
        const std::string cmd = "XDG_STATE_HOME=" + state.path().string() + " " + FLETCHER_BINARY +
                                " --headless --save :memory: --frames 3 --dump /nonexistent-dir/d.json >/dev/null 2>&1";
        ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 1);
    }
    const auto kept = withExtension(logs, ".log");
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(withExtension(logs, ".input").size(), 5u) << "each run's input goes with its log";
    EXPECT_NE(slurp(kept.front()).find("error: dump: cannot write /nonexistent-dir/d.json"), std::string::npos)
        << slurp(kept.front());
}

TEST(RunLog, ACrashWritesAReportAndSaysWhere) {
    fl::test::TempDir state;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        setenv("XDG_STATE_HOME", state.path().c_str(), 1);
        execl(FLETCHER_BINARY, FLETCHER_BINARY, "--headless", "--save", ":memory:", "--scene", "InGame", "--set",
              "Level=2", "--autoplay", static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit ends the forked copy without the test program's exit
        // handlers.
        _exit(127);
    }
    // While the parent holds a write end, the read loop below would never see end of file.
    close(out[1]);
    usleep(800000);
    kill(pid, SIGSEGV);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string said;
    char buf[1024];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    close(out[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "it still ends as the crash it was";
    const auto reports = withExtension(state.path() / "fletcher" / "logs", ".crash");
    ASSERT_EQ(reports.size(), 1u) << said;
    const std::string report = slurp(reports.front());
    for (const char* part : {"fletcher 0.", "options: --headless --save :memory: --scene InGame --set Level=2 --autoplay",
                             "reason: crashed (SIGSEGV)", "input so far: ", ".input"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    EXPECT_NE(said.find("a report for the developers is in " + reports.front().string()), std::string::npos) << said;
}

}  // namespace
