#pragma once
// The run's log, kept: every line goes to stderr and to a file under
// $XDG_STATE_HOME/fletcher/logs (~/.local/state/fletcher/logs), the newest
// few runs kept. Should the game crash, or a fault stop it, a report is
// written beside the log (the version, the options, the last log lines and
// the run's input so far) and the player is told where it is.
#include <string>
#include <vector>

namespace fl::app {

class RunLog {
public:
    static constexpr int kRunsKept = 5;

    // `args`: the command line, for the report. Logs nowhere but stderr when
    // the folder cannot be made.
    explicit RunLog(const std::vector<std::string>& args);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    static std::string folder();
    // Where this run's input is recorded for a report (empty: nowhere).
    const std::string& inputPath() const { return inputPath_; }
    // The input was recorded elsewhere (--record).
    void inputRecordedAt(const std::string& path);
    // Writes the report for a fault that stopped the game.
    void reportFault(const std::string& what);

private:
    std::string logPath_, inputPath_;
};

}  // namespace fl::app
