#pragma once
// Loaders that take a path get the fuzzer's bytes through a file in a
// folder of the process's own.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fl::fuzz {

inline std::filesystem::path inputFolder() {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("fletcher-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

inline std::string writeInput(const uint8_t* data, size_t size, const char* extension) {
    const std::string path = (inputFolder() / (std::string("input") + extension)).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fl::fuzz
