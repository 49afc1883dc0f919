// Without an audio device the game runs silent and says so in one line.
// The device is made to fail the same way on every machine: OpenAL is held
// to its ALSA backend, and ALSA is given an empty configuration, so it
// finds no output and complains loudly on stderr, as it does on a machine
// without a sound card.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NoDevice : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir.path() / "empty-alsa.conf");
        env = "ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=" + (dir.path() / "empty-alsa.conf").string();
    }
    TempDir dir;
    std::string env;  // for a child process's command line
};

// Everything this process writes to stderr (its fd, so C libraries too)
// while it lives goes to a file.
class CaptureStderr {
public:
    explicit CaptureStderr(const std::filesystem::path& file) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~CaptureStderr() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

TEST_F(NoDevice, TheAudioSystemFallsBackToSilenceWithOneWarningAndStillMixes) {
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", (dir.path() / "empty-alsa.conf").c_str(), 1);
    TestRuntime t;
    writeTone(t.contentDir() / "sounds" / "tone.wav", 0.5);
    const auto errFile = dir.path() / "stderr.txt";
    const auto wavFile = dir.path() / "mix.wav";
    std::string deviceName;
    {
        CaptureStderr capture(errFile);
        audio::AudioConfig config;
        config.useDevice = true;
        config.recordPath = wavFile.string();
        auto system = std::make_unique<audio::AudioSystem>(config);
        deviceName = system->device().name();
        t->addSubsystem(std::move(system));
        t.loadScene(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"class": "Camera"}]},
            {"name": "Speaker", "components": [{"class": "AudioSource", "clip": "tone", "playOnStart": true}]}]})");
        audio::playOneShot(t.rt(), "tone", {0, 0, 0});
        audio::setListenerVolume(t.rt(), 0.5f);
        t.frames(32, 1.0 / 32);
        t->subsystem<audio::AudioSystem>()->flushRecording();
    }
    unsetenv("ALSOFT_DRIVERS");
    unsetenv("ALSA_CONFIG_PATH");
    const auto lines = linesOf(readAll(errFile));
    ASSERT_EQ(lines.size(), 1u) << readAll(errFile);
    EXPECT_NE(lines[0].find("warning"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("silent"), std::string::npos) << lines[0];
    EXPECT_EQ(deviceName, "silent");
    // The game goes on as with a device: the sounds were logged and mixed.
    EXPECT_EQ(t->events().ofKind("sound").size(), 2u);
    const audio::Clip mix = audio::loadWav(wavFile);
    EXPECT_GT(rms(mix, 0, 0.05, 0.45), 0.2);
}

TEST_F(NoDevice, AWindowedRunWithoutADeviceRunsSilentWithOneWarningLine) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (CI starts Xvfb)";
    const auto errFile = dir.path() / "stderr.txt";
    const auto wavFile = dir.path() / "mix.wav";
    const std::string cmd = env + " " + FLETCHER_BINARY + " --scene PressDemo --save :memory: --frames 30 --audio-wav " +
                            wavFile.string() + " >/dev/null 2>" + errFile.string();
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << cmd;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << readAll(errFile);
    const auto lines = linesOf(readAll(errFile));
    ASSERT_EQ(lines.size(), 1u) << readAll(errFile);
    EXPECT_NE(lines[0].find("audio"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("silent"), std::string::npos) << lines[0];
    // Recording works without a device too.
    EXPECT_GT(audio::loadWav(wavFile).frames(), 0u);
}

}  // namespace
}  // namespace fl::test
