#include "app/RunLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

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
std::array<std::array<char, kLineBytes>, kLinesKept> gLines{};
size_t gNextLine = 0, gLineCount = 0;
std::array<char, 2048> gHeader{};
std::array<char, 1024> gReportPath{}, gInputPath{};
std::FILE* gFile = nullptr;
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// What handled each signal before us (a sanitizer's reporter, say): the
// crash goes on to it once the report is written.
struct sigaction gPrevious[std::size(kCrashSignals)];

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
// (stdio is not safe inside a signal handler). The handler that was there
// before is put back: a real fault then strikes again as the handler
// returns and reaches it with its own details (a sanitizer prints its
// report); a signal sent or raised is raised again.
extern "C" void onCrash(int sig, siginfo_t* info, void*) {
    const char* name = sig == SIGSEGV ? "crashed (SIGSEGV)"
                       : sig == SIGABRT ? "crashed (SIGABRT)"
                       : sig == SIGBUS ? "crashed (SIGBUS)"
                       : sig == SIGFPE ? "crashed (SIGFPE)"
                                       : "crashed (SIGILL)";
    writeReport(name);
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) ::sigaction(sig, &gPrevious[i], nullptr);
    if (sig != SIGABRT && info && info->si_code > 0) return;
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

// A run's files share a stem the game made: "fletcher-<date>-<time>-<pid>".
bool isRunStem(const std::string& stem) {
    static constexpr std::string_view kShape = "fletcher-dddddddd-dddddd-";
    if (stem.size() <= kShape.size()) return false;
    for (size_t i = 0; i < stem.size(); ++i) {
        const char want = i < kShape.size() ? kShape[i] : 'd';
        if (want == 'd' ? !std::isdigit(static_cast<unsigned char>(stem[i])) : stem[i] != want) return false;
    }
    return true;
}

constexpr const char* kRunFiles[] = {".log", ".input", ".crash"};

// Keeps the newest runs' files (log, input, crash report), newest by when
// they were last written, not by the date in their names (a clock once
// wrong would otherwise have each new run delete its own log). Files the
// game did not name are never touched, nor the current run's.
void prune(const fs::path& dir, const std::string& current) {
    std::map<std::string, fs::file_time_type> runs;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string ext = e.path().extension().string();
        const std::string stem = e.path().stem().string();
        if (std::find(std::begin(kRunFiles), std::end(kRunFiles), ext) == std::end(kRunFiles) || !isRunStem(stem) ||
            stem == current || !e.is_regular_file(ec))
            continue;
        const auto written = e.last_write_time(ec);
        auto [it, added] = runs.emplace(stem, written);
        if (!added) it->second = std::max(it->second, written);
    }
    std::vector<std::pair<fs::file_time_type, std::string>> byAge;
    for (const auto& [stem, written] : runs) byAge.emplace_back(written, stem);
    std::sort(byAge.begin(), byAge.end(), std::greater<>());
    // The current run is one of those kept.
    for (size_t i = RunLog::kRunsKept - 1; i < byAge.size(); ++i)
        for (const char* ext : kRunFiles) fs::remove(dir / (byAge[i].second + ext), ec);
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
    if (!dir.empty() && fs::is_directory(dir, ec)) {
        const std::string name = "fletcher-" + stamp();
        const std::string stem = (fs::path(dir) / name).string();
        logPath_ = stem + ".log";
        inputPath_ = stem + ".input";
        std::snprintf(gReportPath.data(), gReportPath.size(), "%s.crash", stem.c_str());
        std::snprintf(gInputPath.data(), gInputPath.size(), "%s", inputPath_.c_str());
        gFile = std::fopen(logPath_.c_str(), "w");
        prune(dir, name);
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
    struct sigaction ours{};
    ours.sa_sigaction = onCrash;
    ours.sa_flags = SA_SIGINFO;
    sigemptyset(&ours.sa_mask);
    for (size_t i = 0; i < std::size(kCrashSignals); ++i) ::sigaction(kCrashSignals[i], &ours, &gPrevious[i]);
}

RunLog::~RunLog() {
    for (size_t i = 0; i < std::size(kCrashSignals); ++i) ::sigaction(kCrashSignals[i], &gPrevious[i], nullptr);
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
