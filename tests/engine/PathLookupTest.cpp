/*
 * Checks findPathIgnoringCase, which matches each part of a path against what is on disk
 * regardless of case. It returns the path as spelled on disk, or an empty string when any part is
 * missing. TempDir writes files under a fresh directory, and its file() builds paths below it.
 * Backslashes are accepted as separators, an exact spelling beats other case variants, and
 * wildcards are honoured only when the second argument is true.
 */
#include "engine/PathLookup.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;

TEST(PathLookup, FindsFilesWhateverTheCaseOnDisk)
{
    TempDir dir;
    dir.write("Data/Themes/Main.XML", "x");
    EXPECT_EQ(engine::findPathIgnoringCase(dir.file("data/themes/main.xml")),
              dir.file("Data/Themes/Main.XML"));
    EXPECT_EQ(engine::findPathIgnoringCase(dir.path() + "\\DATA\\themes\\MAIN.xml"),
              dir.file("Data/Themes/Main.XML"));
    EXPECT_EQ(engine::findPathIgnoringCase(dir.file("data/themes/other.xml")), "");
    // A path that continues below a file does not resolve.
    EXPECT_EQ(engine::findPathIgnoringCase(dir.file("data/themes/main.xml/deeper")), "");
}

TEST(PathLookup, ExactNameWinsAndAmbiguityResolvesInByteOrder)
{
    TempDir dir;
    dir.write("a/File.txt", "1");
    dir.write("a/file.txt", "2");
    dir.write("a/FILE.TXT", "3");
    EXPECT_EQ(engine::findPathIgnoringCase(dir.file("a/file.txt")), dir.file("a/file.txt"));
    // With no exact match, the lowest name in byte order wins. FILE.TXT comes before File.txt
    // because 'I' (73) sorts before 'i' (105).
    EXPECT_EQ(engine::findPathIgnoringCase(dir.file("a/fIle.txt")), dir.file("a/FILE.TXT"));
}

TEST(PathLookup, WildcardsMatchAnyEntry)
{
    TempDir dir;
    dir.write("shots/Shot007.png", "x");
    EXPECT_FALSE(engine::findPathIgnoringCase(dir.file("shots/shot*.png"), true).empty());
    EXPECT_FALSE(engine::findPathIgnoringCase(dir.file("SHOTS/shot00?.PNG"), true).empty());
    // A pattern that matches no entry returns empty. With the flag false, even a pattern that
    // would match finds nothing.
    EXPECT_TRUE(engine::findPathIgnoringCase(dir.file("shots/shot*.jpg"), true).empty());
    EXPECT_TRUE(engine::findPathIgnoringCase(dir.file("shots/shot*.png"), false).empty());
}

} // namespace
