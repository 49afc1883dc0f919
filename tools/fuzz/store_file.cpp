// Saved progress: any file at the store's path opens (loaded, or set aside
// as damaged) and takes a write, never crashing.
#include <filesystem>

#include "engine/store/SqliteStore.h"
#include "tools/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fl::fuzz::writeInput(data, size, ".db");
    {
        auto store = fl::SqliteStore::open(path, [](const std::string&) {});
        for (const auto& [key, value] : store->all()) (void)key;
        (void)store->getInt("Level");
        (void)store->getString("Sound");
        store->setInt("Level", 3);
    }
    // What the store left beside it: the side files, the lock and any damaged copy.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fl::fuzz::inputFolder(), ec))
        std::filesystem::remove(e.path(), ec);
    return 0;
}
