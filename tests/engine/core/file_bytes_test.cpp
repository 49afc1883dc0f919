// Whole files read in one go.
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "engine/core/FileBytes.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

TEST(FileBytes, ReadsTheWholeFileOrNothing) {
    TempDir dir;
    std::vector<uint8_t> big(300000);
    // The plain i * 7 pattern repeats every 256 bytes; the added i / 251 shifts it, so a block
    // read twice or put in the wrong place shows up. Byte 0 is 0, while byte 256 is 1792 + 1,
    // which wraps to 1.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + i / 251);
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before they are read back.
    std::ofstream(dir.path() / "big", std::ios::binary).write(reinterpret_cast<const char*>(big.data()),
                                                              static_cast<std::streamsize>(big.size()));
    std::ofstream(dir.path() / "empty", std::ios::binary).flush();
    EXPECT_EQ(readFileBytes(dir.path() / "big"), big);
    // An empty file gives a present but empty vector, distinct from the nullopt of a missing one.
    EXPECT_EQ(readFileBytes(dir.path() / "empty"), std::vector<uint8_t>{});
    EXPECT_EQ(readFileBytes(dir.path() / "missing"), std::nullopt);
    EXPECT_EQ(readFileBytes(dir.path()), std::nullopt) << "a folder is not a file";
}

TEST(FileBytes, RefusesWhatIsNotARegularFileOrIsTooLargeWithoutBlocking) {
    TempDir dir;
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(dir.path() / "ten", std::ios::binary) << "0123456789";
    struct Case {
        std::filesystem::path path;
        size_t limit;
        ReadFault fault;
    };
    // The limit is inclusive: the ten-byte file passes with 10 and is too large with 9.
    const Case cases[] = {
        {fifo, kNoLimit, ReadFault::NotRegular},  // would block a plain open forever
        {"/dev/zero", kNoLimit, ReadFault::NotRegular},
        {dir.path(), kNoLimit, ReadFault::NotRegular},
        {dir.path() / "ten", 9, ReadFault::TooLarge},
        {dir.path() / "ten", 10, ReadFault::None},
        {dir.path() / "missing", kNoLimit, ReadFault::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const FileRead r = readRegularFile(c.path, c.limit);
        EXPECT_EQ(r.fault, c.fault) << r.why();
        EXPECT_EQ(r.bytes.has_value(), c.fault == ReadFault::None);
    }
}

}  // namespace
}  // namespace fl::test
