/*
 * Runs engine::isSafeDataPath over a table of paths and expects each verdict to match. Accepted:
 * relative names, dot runs that are not a whole segment, and colons that do not make a drive
 * prefix. Refused: empty strings, rooted or drive-prefixed paths, any '..' segment with either
 * separator, and embedded NUL bytes.
 */
#include "engine/DataPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DataPath, AcceptsRelativePathsAndRefusesEverythingThatLeavesTheDataFolder)
{
    using namespace std::string_literals;
    // Rows written with the s suffix keep their embedded NUL; a plain literal would end the
    // std::string at the first NUL.
    const struct {
        std::string path;
        bool safe;
    } cases[] = {
        {"a", true},
        {"images/cell.png", true},
        {"a/./b", true},
        {"a\\b", true},
        {"./a", true},
        {"a//b", true},
        {"a/b/", true},
        {"...", true},
        {"a..b/..c/d..", true},
        {"ab:c", true},  // not a drive
        {"", false},
        {"/a", false},
        {"\\a", false},
        {"//server/share", false},
        {"c:x", false},
        {"C:\\x", false},
        {"z:", false},
        {"a/../b", false},
        {"..\\x", false},
        {"../x", false},
        {"a/..", false},
        {"a\\..", false},
        {"..", false},
        {"a\\b/../../c", false},
        {"a\0b"s, false},
        {"a/b\0"s, false},
    };
    // The path is streamed in quotes so that a failing row shows which input broke, trailing
    // separators included.
    for (const auto& c : cases)
        EXPECT_EQ(engine::isSafeDataPath(c.path), c.safe) << '"' << c.path << '"';
}

} // namespace
