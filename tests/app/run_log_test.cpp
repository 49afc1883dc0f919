// Each run leaves its log (the newest few kept); a crash leaves a report
// beside it and tells the player where.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <set>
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

// Pruned by when each run's files were written, not by the date in their
// names; only the game's own names, and never the run that prunes.
TEST(RunLog, PruningKeepsTheNewestRunsByTheirTimesAndTouchesNothingElse) {
    fl::test::TempDir state;
    const fs::path logs = state.path() / "fletcher" / "logs";
    fs::create_directories(logs);
    const auto now = fs::file_time_type::clock::now();
    auto make = [&](const std::string& name, std::chrono::minutes age) {
        std::ofstream(logs / name) << "x\n";
        fs::last_write_time(logs / name, now - age);
    };
    for (const char* foreign : {"other.log", "fletcher.log", "fletcher-notes.log"}) make(foreign, std::chrono::hours(24 * 30));
    // Dated ahead by a clock once wrong, though written an hour ago.
    make("fletcher-29991231-235959-1.log", std::chrono::hours(1));
    make("fletcher-29991231-235959-1.input", std::chrono::hours(1));
    // Crash reports whose logs are gone, older still.
    for (int i = 0; i < 10; ++i)
        make("fletcher-20200101-0000" + std::to_string(10 + i) + "-5.crash", std::chrono::hours(48) - std::chrono::minutes(i));
    const std::string cmd = "XDG_STATE_HOME=" + state.path().string() + " " + FLETCHER_BINARY +
                            " --headless --save :memory: --frames 3 >/dev/null 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(logs)) left.insert(e.path().filename().string());
    for (const char* foreign : {"other.log", "fletcher.log", "fletcher-notes.log"}) EXPECT_TRUE(left.count(foreign)) << foreign;
    EXPECT_TRUE(left.count("fletcher-29991231-235959-1.log"));
    EXPECT_TRUE(left.count("fletcher-29991231-235959-1.input")) << "a run's files go together";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(left.count("fletcher-20200101-0000" + std::to_string(10 + i) + "-5.crash"), i >= 7 ? 1u : 0u) << i;
    const auto own = withExtension(logs, ".log");
    EXPECT_EQ(own.size(), 5u) << "three foreign, the dated-ahead run, and this run's own";
}

// A log reader that goes away (stderr a closed pipe) does not end the run:
// the warning at frame 300 (no screenshots headless) meets the closed pipe.
TEST(RunLog, AClosedStderrPipeEndsNothing) {
    fl::test::TempDir dir;
    const std::string dump = (dir.path() / "d.json").string(), input = (dir.path() / "in.txt").string();
    std::ofstream(input) << "300 screenshot " << (dir.path() / "s.png").string() << "\n";
    const std::string cmd = "XDG_STATE_HOME=" + dir.path().string() + " " + FLETCHER_BINARY +
                            " --headless --save :memory: --input " + input + " --frames 600 --dump " + dump +
                            " 2>&1 >/dev/null | true";
    // The shell reports the game's own status through PIPESTATUS.
    const std::string wrapped = "bash -c '" + cmd + "; exit ${PIPESTATUS[0]}'";
    const int raw = std::system(wrapped.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << WEXITSTATUS(raw);
    EXPECT_TRUE(fs::is_regular_file(dump));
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
        _exit(127);
    }
    close(out[1]);
    usleep(800000);
    kill(pid, SIGSEGV);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string said;
    char buf[1024];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    close(out[0]);
    // It still ends as the crash it was: by the signal, or, in the sanitizer
    // build, by the sanitizer's own report, which the handler hands it on to.
    const bool bySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV;
    const bool bySanitizer = WIFEXITED(status) && WEXITSTATUS(status) != 0 &&
                             said.find("AddressSanitizer: SEGV") != std::string::npos;
    EXPECT_TRUE(bySignal || bySanitizer) << said;
    const auto reports = withExtension(state.path() / "fletcher" / "logs", ".crash");
    ASSERT_EQ(reports.size(), 1u) << said;
    const std::string report = slurp(reports.front());
    for (const char* part : {"fletcher 0.", "options: --headless --save :memory: --scene InGame --set Level=2 --autoplay",
                             "reason: crashed (SIGSEGV)", "input so far: ", ".input"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    EXPECT_NE(said.find("a report for the developers is in " + reports.front().string()), std::string::npos) << said;
}

}  // namespace
