#pragma once
// Test fixtures: a runtime over an in-memory store and a private content
// folder that a test fills with scene and template files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/ContentPaths.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/store/MemoryStore.h"

namespace fl::test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fletcher-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A runtime whose content is a fresh folder first, then the game's content.
// It starts from fresh run state (its own), as a new process would.
class TestRuntime {
public:
    TestRuntime()
        : rt_(std::make_unique<MemoryStore>(),
              ContentPaths({content_.path(), FLETCHER_CONTENT_DIR, FLETCHER_GENERATED_DIR})) {}

    Runtime& rt() { return rt_; }
    Runtime* operator->() { return &rt_; }

    // Writes content/<folder>/<name>.json for this test.
    void write(const std::string& folder, const std::string& name, const std::string& json) {
        std::filesystem::create_directories(content_.path() / folder);
        std::ofstream(content_.path() / folder / (name + ".json")) << json;
    }
    void writeScene(const std::string& name, const std::string& json) { write("scenes", name, json); }
    void writeTemplate(const std::string& name, const std::string& json) { write("templates", name, json); }

    // Loads a scene given as JSON text under the name "Test" (or another).
    void loadScene(const std::string& json, const std::string& name = "Test") {
        writeScene(name, json);
        rt_.loadSceneNow(name);
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) rt_.frame(dt);
    }
    const std::filesystem::path& contentDir() const { return content_.path(); }

private:
    TempDir content_;  // declared first: outlives the runtime
    Runtime rt_;
};

}  // namespace fl::test
