// Whole files read in one go.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/FileBytes.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

TEST(FileBytes, ReadsTheWholeFileOrNothing) {
    TempDir dir;
    std::vector<uint8_t> big(300000);
    // The i / 251 term keeps the pattern from repeating after 256 bytes: byte 0 is 0, byte 256 is
    // 1. A block read twice or out of place therefore shows.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + i / 251);
    std::ofstream(dir.path() / "big", std::ios::binary).write(reinterpret_cast<const char*>(big.data()),
                                                              static_cast<std::streamsize>(big.size()));
    // Opening the stream creates the file with no bytes. It must read as an empty vector, not as
    // nullopt.
    std::ofstream(dir.path() / "empty", std::ios::binary).flush();
    EXPECT_EQ(readFileBytes(dir.path() / "big"), big);
    EXPECT_EQ(readFileBytes(dir.path() / "empty"), std::vector<uint8_t>{});
    EXPECT_EQ(readFileBytes(dir.path() / "missing"), std::nullopt);
    EXPECT_EQ(readFileBytes(dir.path()), std::nullopt) << "a folder is not a file";
}

}  // namespace
}  // namespace fl::test
