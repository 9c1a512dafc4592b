// "datasetloader" elements: the file list with its inherited part first, the
// job names and flags of "load", entries without a file, paths that leave
// the game data, and a missing base.

#include "source/data/DataAccess.h"
#include "source/data/DataSetLoaderClass.h"
#include "tests/source/data/DataFileTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datatest::inFile;

// The fixture adds two shorthands over the data set: a typed lookup by key, and the file names of
// a list.
class DataSetLists : public datatest::DataFileTest {
protected:
    DataSetLoaderClass* list(DataSet* set, const std::string& name)
    {
        return findDataItemAs<DataSetLoaderClass>(name, set);
    }
    // File names are collected in list order, so the comparisons below check both which files are
    // present and their order.
    static std::vector<std::string> files(const DataSetLoaderClass* list)
    {
        std::vector<std::string> names;
        for (const DataSetFileEntry& entry : list->files)
            names.push_back(entry.file);
        return names;
    }
};

TEST_F(DataSetLists, ADerivedListHasTheBaseFilesFirstThenItsOwn)
{
    // The bases are named "Base" but referred to as "base", so base lookups ignore case. "plain"
    // inherits the files but sets its own report flag.
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata>
        <datasetloader name="Base" reportunusedonshutdown="true">
            <load file="a.xml" description="First"/><load file="b.xml" theme="true"/>
        </datasetloader>
        <datasetloader name="Derived" baseclass="base"><load file="c.xml"/></datasetloader>
        <datasetloader name="plain" baseclass="base" reportunusedonshutdown="false"/>
    </vornhelmdata>)");
    const DataSetLoaderClass* derived = list(set.get(), "derived");
    ASSERT_NE(derived, nullptr);
    // The inherited files come first, in the base's order, and the list's own c.xml follows them.
    EXPECT_EQ(files(derived), (std::vector<std::string>{"a.xml", "b.xml", "c.xml"}));
    EXPECT_EQ(derived->name, "derived");
    // The report flag is inherited from the base when the derived list does not set it. "plain"
    // sets it to false, and that value wins.
    EXPECT_TRUE(derived->reportUnusedOnShutdown);
    EXPECT_EQ(derived->files[0].description, "First");
    EXPECT_TRUE(derived->files[1].theme);
    // Deriving from "Base" leaves the base's own file list unchanged.
    EXPECT_EQ(files(list(set.get(), "base")), (std::vector<std::string>{"a.xml", "b.xml"}));
    EXPECT_FALSE(list(set.get(), "plain")->reportUnusedOnShutdown);
}

TEST_F(DataSetLists, LoadEntriesTakeTheirNameAndFlags)
{
    // Of the five load entries, the one without a file and the one with an empty file are dropped,
    // which leaves three.
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata><datasetloader name="l">
        <load file="plain.xml"/>
        <load file="both.xml" noupdate="true" wait="true"/>
        <load file="wait.xml" wait="true" noupdate="TRUE"/>
        <load description="no file"/>
        <load file=""/>
    </datasetloader></vornhelmdata>)");
    const DataSetLoaderClass* loaded = list(set.get(), "l");
    ASSERT_EQ(files(loaded), (std::vector<std::string>{"plain.xml", "both.xml", "wait.xml"}));
    // An entry without a description gets "Data", no flags and no theme mark.
    EXPECT_EQ(loaded->files[0].description, "Data");
    EXPECT_EQ(loaded->files[0].flags, 0u);
    EXPECT_FALSE(loaded->files[0].theme);
    // noupdate and wait together give 3. In wait.xml the value "TRUE" adds nothing, so its flags
    // equal kWait alone.
    EXPECT_EQ(loaded->files[1].flags, 3u);
    EXPECT_EQ(loaded->files[2].flags, DataSetFileEntry::kWait);
}

TEST_F(DataSetLists, AMissingBaseIsReportedAsAMissingItemOrWithTheListsMessage)
{
    const std::string xml = R"(<vornhelmdata><datasetloader name="Child" baseclass="Nobody"/></vornhelmdata>)";
    // Without suppression, a missing base is reported as a missing "datasetloaderclass" item with
    // its error location. Under DataErrorSuppression the list's own message is used instead, with
    // the child's name lowercased.
    EXPECT_EQ(loadTextError(xml), inFile("COULD NOT LOAD REQUESTED ITEM \"datasetloaderclass / Nobody\"\n\n"
                                         "ERROR LOCATION:   source/data/DataAccess(21)",
                                         "data.xml"));
    DataErrorSuppression quiet;
    EXPECT_EQ(loadTextError(xml), inFile("DATASETLOADER CLASS child CANNOT FIND BASE CLASS Nobody", "data.xml"));
}

TEST_F(DataSetLists, AFileOutsideTheGameDataIsRefused)
{
    // Four paths are refused: an absolute Unix path, a step up, a step down followed by two up,
    // and a drive-letter path. The message quotes each path exactly as written.
    for (const char* path : {"/etc/passwd", "../outside.xml", "data/../../x.xml", "d:\\data.xml"})
        EXPECT_EQ(loadTextError(std::string(R"(<vornhelmdata><datasetloader name="l"><load file=")") + path +
                                R"("/></datasetloader></vornhelmdata>)"),
                  inFile(std::string("DATA PATH \"") + path + "\" IS NOT INSIDE THE GAME DATA", "data.xml"))
            << path;
}

TEST_F(DataSetLists, NothingButLoadMayBeNested)
{
    write("data.xml", R"(<vornhelmdata><datasetloader name="l"><load file="a.xml"><load/></load>)"
                      R"(</datasetloader></vornhelmdata>)");
    // The file is written first and then loaded by name, since it is not passed as inline text.
    EXPECT_EQ(testsupport::errorOf([&] { load({"data.xml"}); }),
              "COULD NOT FIND OPENTAG HANDLER FOR NEWTAG load AND CURRENTTAG load while loading "
              "datasetloaderclass / l\nXML Location: near line 1, column 64\nXML File: data.xml");
}

} // namespace
