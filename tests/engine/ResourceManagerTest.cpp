/*
 * Mounts archives built with safpack in a temporary base directory that also holds a loose file,
 * and checks resource lookup through the engine. Names match ignoring case, with backslashes read
 * as slashes, and archives are searched in mount order. Archive mode and files-only mode never
 * fall back to each other. The two archives share one name with different contents, so the
 * returned text shows which archive answered, and resource() gives "<null>" for a missing stream
 * so that absence differs from an empty file.
 */
#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/ResourceManager.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ReadAll.h"
#include "tests/support/TempDir.h"
#include "tools/safpack/ArchiveBuilder.h"

#include <gtest/gtest.h>

namespace {

using testsupport::readAll;

class Resources : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        engine().setBaseDirectory(dir.path());
        writeArchive("first.saf", {{"data/levels/one.xml", "<one/>"}, {"shared.txt", "from first"}});
        writeArchive("second.saf", {{"shared.txt", "from second"}, {"only/second.txt", "2"}});
        // The file is written with a capital F but looked up in lower case, so the lookups below
        // pass only if file names match ignoring case.
        dir.write("loose/File.txt", "loose");
    }

    void writeArchive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        safpack::ArchiveBuilder builder;
        for (const auto& [entry, data] : entries)
            builder.addData(entry, data);
        std::string bytes;
        ASSERT_TRUE(builder.build(bytes));
        dir.write(name, bytes);
    }

    std::string resource(const std::string& name)
    {
        RefPtr<engine::RandomAccessInputStream> stream = engine().openResource(name);
        return stream ? readAll(stream.get()) : "<null>";
    }

    testsupport::TempDir dir;
};

TEST_F(Resources, ArchiveNamesIgnoreCaseAndBackslashes)
{
    ASSERT_TRUE(engine().addArchive("first.saf"));
    EXPECT_EQ(resource("Data\\Levels\\One.xml"), "<one/>");
    EXPECT_TRUE(engine().resourceExists("DATA/levels/ONE.XML"));
}

TEST_F(Resources, ArchivesAreSearchedInMountOrder)
{
    ASSERT_TRUE(engine().addArchive("first.saf"));
    ASSERT_TRUE(engine().addArchive("second.saf"));
    EXPECT_EQ(resource("shared.txt"), "from first");
    EXPECT_EQ(resource("only/second.txt"), "2");
}

TEST_F(Resources, ArchiveModeNeverFallsBackToLooseFiles)
{
    ASSERT_TRUE(engine().addArchive("first.saf"));
    EXPECT_FALSE(engine().resourceExists("loose/file.txt"));
    EXPECT_EQ(resource("loose\\file.txt"), "<null>");
    // The log names the file with forward slashes, although it was asked for with backslashes.
    EXPECT_TRUE(engine().logContains("Unable to find file in archive: loose/file.txt\n"));
    // Loose files stay reachable through the file operations.
    RefPtr<engine::Reader> reader = engine().openFileReader("loose/file.txt");
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->read(), 'l');
}

TEST_F(Resources, FileModeNeverFallsBackToArchives)
{
    ASSERT_TRUE(engine().addArchive("first.saf"));
    engine().setFilesOnly(true);
    EXPECT_FALSE(engine().resourceExists("data/levels/one.xml"));
    EXPECT_EQ(resource("data/levels/one.xml"), "<null>");
    EXPECT_TRUE(engine().resourceExists("LOOSE\\FILE.TXT"));
    EXPECT_EQ(resource("loose/file.txt"), "loose");

    engine().setFilesOnly(false);
    EXPECT_EQ(resource("data/levels/one.xml"), "<one/>");
}

TEST_F(Resources, FileModeOpenedPathsOutsideTheDataFolder)
{
    engine().setFilesOnly(true);
    // folder is the last path component of the temporary directory, used to step out through its
    // parent and back in.
    const std::string folder = dir.path().substr(dir.path().find_last_of('/') + 1);
    // Each name reaches the same existing file, but only the relative one
    // stays inside the data folder.
    for (const std::string& outside : {dir.path() + "/loose/file.txt", "../" + folder + "/loose/file.txt",
                                       std::string("loose/../loose/file.txt"), "..\\" + folder + "\\loose\\file.txt"}) {
        SCOPED_TRACE(outside);
        // loose/../loose/file.txt would land inside the folder yet is refused as well, so the
        // refusal goes by the form of the name rather than by where it resolves.
        EXPECT_FALSE(engine().resourceExists(outside));
        EXPECT_EQ(resource(outside), "<null>");
        EXPECT_TRUE(engine().logContains("Refused data file"));
    }
    // The plain relative name still opens after all the refusals.
    EXPECT_EQ(resource("loose/file.txt"), "loose");
}

TEST_F(Resources, NoArchiveMountedFindsNothing)
{
    EXPECT_FALSE(engine().resourceExists("shared.txt"));
    EXPECT_EQ(resource("shared.txt"), "<null>");
}

TEST_F(Resources, FailedMountLeavesNothingBehind)
{
    dir.write("broken.saf", "FFAS but not really an archive");
    EXPECT_FALSE(engine().addArchive("missing.saf"));
    EXPECT_FALSE(engine().addArchive("broken.saf"));
    // Neither the missing file nor the bytes that are not an archive left an entry behind, so
    // second.saf is then the only archive searched.
    EXPECT_EQ(engine().getResourceManager()->getArchiveCount(), 0u);
    ASSERT_TRUE(engine().addArchive("second.saf"));
    EXPECT_EQ(resource("shared.txt"), "from second");
}

TEST_F(Resources, ReadersWrapTheStreams)
{
    ASSERT_TRUE(engine().addArchive("first.saf"));
    RefPtr<engine::Reader> reader = engine().openResourceReader("shared.txt");
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->read(), 'f');
    EXPECT_EQ(engine().openResourceReader("nothing"), nullptr);
    EXPECT_EQ(engine().openFileReader("nothing"), nullptr);
}

TEST_F(Resources, ChecksCanBeSwitchedOff)
{
    // An archive whose entry data was changed after packing.
    safpack::ArchiveBuilder builder;
    builder.addData("a.txt", "original");
    std::string bytes;
    ASSERT_TRUE(builder.build(bytes));
    // One changed byte makes the stored entry read "Original"; the archive still mounts, so the
    // check happens when the entry is read, and with checks on again that read throws.
    bytes[12] = 'O';
    dir.write("changed.saf", bytes);
    ASSERT_TRUE(engine().addArchive("changed.saf"));

    engine().disableArchiveChecks();
    EXPECT_EQ(resource("a.txt"), "Original");
    engine().enableArchiveChecks();
    EXPECT_THROW(resource("a.txt"), engine::Exception);
}

} // namespace
