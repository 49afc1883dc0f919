/*
 * Sends each log line of level Info or above to stderr, to the run's file and to a ring of recent
 * lines in memory. The constructor fills the header and the paths, opens the file, removes old
 * runs, and only then installs the log sink and the signal handlers. A crash or a reported fault
 * goes through writeReport, which puts the header, the reason and the ring into one report. The
 * buffers and the file handle are globals because a signal handler gets no object, so one RunLog
 * at a time can own them.
 */
#include "app/RunLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "app/DataFolders.h"
#include "engine/core/Log.h"
#include "engine/platform/XdgDirs.h"

namespace fl::app {

namespace fs = std::filesystem;

namespace {
// What a crash report needs, kept in plain arrays: the signal handler may
// only write bytes it already has.
constexpr size_t kLineBytes = 240;
constexpr size_t kLinesKept = 40;
// A ring: gNextLine is the slot to write next, and gLineCount grows to kLinesKept and stays there.
std::array<std::array<char, kLineBytes>, kLinesKept> gLines{};
size_t gNextLine = 0, gLineCount = 0;
std::array<char, 2048> gHeader{};
std::array<char, 1024> gReportPath{}, gInputPath{};
std::FILE* gFile = nullptr;

// Text longer than a slot is cut to 239 bytes and a terminator, so put() can always find the end.
void keepLine(const char* text) {
    auto& slot = gLines[gNextLine];
    std::snprintf(slot.data(), slot.size(), "%s", text);
    gNextLine = (gNextLine + 1) % kLinesKept;
    gLineCount = std::min(gLineCount + 1, kLinesKept);
}

// write may take only part of the bytes, so the loop goes on from where it stopped and gives up on
// an error.
void put(int fd, const char* s) {
    for (size_t n = std::strlen(s); n > 0;) {
        const ssize_t w = ::write(fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

// Async-signal-safe: open, write and close only.
void writeReport(const char* reason) {
    // A second report in the same run replaces the first. With no log folder the path is empty,
    // open fails and only stderr gets the message.
    const int fd = ::open(gReportPath.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        put(fd, gHeader.data());
        put(fd, "reason: ");
        put(fd, reason);
        put(fd, "\ninput so far: ");
        put(fd, gInputPath[0] ? gInputPath.data() : "(not recorded)");
        put(fd, "\nlast log lines:\n");
        for (size_t i = 0; i < gLineCount; ++i) {
            put(fd, "  ");
            // Oldest line first. After 43 lines gNextLine is 3 and the count 40, so i = 0 reads
            // slot 3; after 5 lines it reads (5 + 40 - 5) % 40 = slot 0.
            put(fd, gLines[(gNextLine + kLinesKept - gLineCount + i) % kLinesKept].data());
            put(fd, "\n");
        }
        ::close(fd);
    }
    put(STDERR_FILENO, "fletcher: ");
    put(STDERR_FILENO, reason);
    put(STDERR_FILENO, fd >= 0 ? "; a report for the developers is in " : "; no report could be written to ");
    put(STDERR_FILENO, gReportPath.data());
    put(STDERR_FILENO, "\n");
}

// The log file is flushed line by line, so nothing is left to flush here
// (stdio is not safe inside a signal handler).
extern "C" void onCrash(int sig) {
    const char* name = sig == SIGSEGV ? "crashed (SIGSEGV)"
                       : sig == SIGABRT ? "crashed (SIGABRT)"
                       : sig == SIGBUS ? "crashed (SIGBUS)"
                       : sig == SIGFPE ? "crashed (SIGFPE)"
                                       : "crashed (SIGILL)";
    writeReport(name);
    // With the default action back, raising the signal again ends the process by that same signal,
    // so its parent still sees a crash.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

std::string stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return std::string(buf) + "-" + std::to_string(::getpid());
}

// Keeps the newest runs' files (log, input, crash report share a stem).
void prune(const fs::path& dir) {
    std::vector<std::string> stems;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".log") stems.push_back(e.path().stem().string());
    // The stamp runs from year down to second, so sorting by name is sorting by age. With 7 stems
    // and 5 kept, indexes 0 and 1 are removed.
    std::sort(stems.begin(), stems.end());
    if (stems.size() <= static_cast<size_t>(RunLog::kRunsKept)) return;
    for (size_t i = 0; i + RunLog::kRunsKept < stems.size(); ++i)
        for (const char* ext : {".log", ".input", ".crash"}) fs::remove(dir / (stems[i] + ext), ec);
}
}  // namespace

std::string RunLog::folder() { return platform::xdgPath("XDG_STATE_HOME", ".local/state", "fletcher/logs"); }

RunLog::RunLog(const std::vector<std::string>& args) {
    std::string header = versionLine() + "\noptions:";
    for (const auto& a : args) header += " " + a;
    header += "\n";
    std::snprintf(gHeader.data(), gHeader.size(), "%s", header.c_str());

    const std::string dir = folder();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    // Without a folder the paths stay empty and gFile null; the sink below still feeds stderr and
    // the ring.
    if (!dir.empty() && fs::is_directory(dir, ec)) {
        const std::string stem = (fs::path(dir) / ("fletcher-" + stamp())).string();
        logPath_ = stem + ".log";
        inputPath_ = stem + ".input";
        std::snprintf(gReportPath.data(), gReportPath.size(), "%s.crash", stem.c_str());
        std::snprintf(gInputPath.data(), gInputPath.size(), "%s", inputPath_.c_str());
        gFile = std::fopen(logPath_.c_str(), "w");
        // Runs after the fopen so that this run's log counts among those kept.
        prune(dir);
    }
    log::setSink([](log::Level level, const std::string& message) {
        if (level < log::Level::Info) return;
        char line[kLineBytes];
        std::snprintf(line, sizeof line, "%s: %s", log::levelName(level), message.c_str());
        keepLine(line);
        std::fprintf(stderr, "fletcher %s\n", line);
        if (gFile) {
            std::fprintf(gFile, "%s\n", line);
            std::fflush(gFile);
        }
    });
    // Comes last, when the buffers the handler reads are filled.
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, onCrash);
}

RunLog::~RunLog() {
    // The reverse of the setup: the sink goes before the file is closed, so no line is written to
    // a closed file.
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, SIG_DFL);
    log::setSink(nullptr);
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
}

void RunLog::inputRecordedAt(const std::string& path) {
    // Empties inputPath(), while the report names the other file.
    inputPath_.clear();
    std::snprintf(gInputPath.data(), gInputPath.size(), "%s", path.c_str());
}

void RunLog::reportFault(const std::string& what) {
    if (gFile) std::fflush(gFile);
    writeReport(("stopped by a fault: " + what).c_str());
}

}  // namespace fl::app
