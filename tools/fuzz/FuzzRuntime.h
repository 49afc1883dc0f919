#pragma once
// A runtime for the loader fuzzers: the game's classes and content, plus a
// private content folder that each input is written into.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/ContentPaths.h"
#include "engine/core/Runtime.h"
#include "engine/store/MemoryStore.h"

namespace fl::fuzz {

class FuzzRuntime {
public:
    FuzzRuntime()
        : dir_(makeDir()),
          rt_(std::make_unique<MemoryStore>(), ContentPaths({dir_, FLETCHER_CONTENT_DIR, FLETCHER_GENERATED_DIR})) {}
    ~FuzzRuntime() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    Runtime& rt() { return rt_; }
    // content/<folder>/Fuzz.json holds the input.
    void write(const std::string& folder, const uint8_t* data, size_t size) {
        std::filesystem::create_directories(dir_ / folder);
        std::ofstream out(dir_ / folder / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    static std::filesystem::path makeDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fletcher-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }
    std::filesystem::path dir_;
    Runtime rt_;
};

inline FuzzRuntime& runtime() {
    static FuzzRuntime r;
    return r;
}

}  // namespace fl::fuzz
