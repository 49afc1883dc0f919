#pragma once
// Pixel tests: a hidden SDL window with a GL context, a renderer and a test
// runtime at a small screen size. Without a DISPLAY the process starts its
// own Xvfb (Mesa's software GL draws the frames), so `make test` works on a
// machine without a desktop.
#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/DriverLeaks.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Gui.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {

// Starts Xvfb once per process when there is no display; kills it at exit.
class PrivateDisplay {
public:
    static bool ensure(std::string& error) {
        static PrivateDisplay instance;
        if (!instance.error_.empty()) error = instance.error_;
        return instance.error_.empty();
    }

private:
    PrivateDisplay() {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return;
        int fds[2];
        if (pipe(fds) != 0) {
            error_ = "pipe failed";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // Goes with the test process even when that one crashes.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) dup2(devnull, STDERR_FILENO), dup2(devnull, STDOUT_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the display number it took once it accepts clients.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (pid_ < 0 || number.empty()) {
            error_ = "no DISPLAY and Xvfb could not be started (scripts/deps installs it)";
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~PrivateDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid_ = -1;
    std::string error_;
};

struct Rgba {
    int r, g, b, a;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A rendered frame, addressed from the bottom-left corner like the screen.
struct Frame {
    std::vector<uint8_t> rgba;  // top row first
    int width = 0, height = 0;
    Rgba at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline bool near(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 200;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(PrivateDisplay::ensure(error)) << error;
        platform::WindowOptions wo;
        wo.width = kWidth;
        wo.height = kHeight;
        wo.hidden = true;
        wo.vsync = false;
        wo.depth = windowDepth_;
        window_ = platform::Window::open(wo, error);
        ASSERT_TRUE(window_) << error;
        platform::keepDriverLibrariesLoaded();
        renderer_ = std::make_shared<render::Renderer>();
        ASSERT_TRUE(renderer_->init(error)) << error;
        rt_->setScreenSize(kWidth, kHeight);
        rt_->addSubsystem(std::make_unique<GuiLayer>());
        rt_->addSubsystem(std::make_unique<render::RenderLayer>(renderer_));
    }
    // A fixture may open its window without a depth buffer.
    bool windowDepth_ = true;

    void TearDown() override {
        renderer_.reset();  // GL objects go while the context lives
        window_.reset();
    }

    // Loads the scene, runs a frame (which renders it) and reads it back.
    Frame draw(const std::string& sceneJson) {
        rt_.loadScene(sceneJson);
        rt_.frames(1);
        Frame f;
        EXPECT_TRUE(renderer_->readPixels(f.rgba, f.width, f.height));
        return f;
    }

    // Writes an image to the test's content folder as textures/<name>.png.
    void writeTexture(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) {
        std::filesystem::create_directories(rt_.contentDir() / "textures");
        ASSERT_TRUE(render::writePng((rt_.contentDir() / "textures" / (name + ".png")).string(), rgba, w, h));
    }
    void writeSolidTexture(const std::string& name, Rgba c) {
        std::vector<uint8_t> px;
        for (int i = 0; i < 16; ++i)
            px.insert(px.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b),
                                 static_cast<uint8_t>(c.a)});
        writeTexture(name, 4, 4, px);
    }

    TestRuntime rt_;
    std::unique_ptr<platform::Window> window_;
    std::shared_ptr<render::Renderer> renderer_;
};

}  // namespace fl::test
