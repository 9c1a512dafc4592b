// Dataset files: namespace prefixes, includes read in place, the include
// element's rules, data paths that leave the game data, include cycles and
// the file-level errors, each with its exact message and the file it is in.

#include "engine/MasterDocHandler.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSetFileHandler.h"
#include "source/data/VornhelmMasterDocHandler.h"
#include "tests/source/data/DataFileTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using datatest::inFile;
using testsupport::errorOf;

class DataSetFiles : public datatest::DataFileTest {
protected:
    // Looks the name up under the testwidget class prefix in the given set, bypassing the stack.
    bool has(DataSet* set, const std::string& name) { return set->findItem("testwidgetclass / " + name) != nullptr; }
};

TEST_F(DataSetFiles, NamespacesPrefixTheItemsInsideThem)
{
    // The root's namespace attribute prefixes everything inside. A nameless or empty-named
    // namespace adds nothing, so y and z land in "a".
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata namespace="a">
        <namespace name="b"><testwidget name="X"/></namespace>
        <testwidget name="x"/>
        <namespace><testwidget name="y"/></namespace>
        <namespace name=""><testwidget name="z"/></namespace>
        <testwidget name="w"/>
    </vornhelmdata>)");
    for (const char* name : {"a.b.x", "a.x", "a.y", "a.z", "a.w"})
        EXPECT_TRUE(has(set.get(), name)) << name;
}

// Closing a namespace cut the prefix at its last dot, so a nameless one
// took the root's namespace with it and a dotted name left half behind.
TEST_F(DataSetFiles, ClosingANamespaceRestoresThePrefixItFound)
{
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata namespace="root">
        <namespace><testwidget name="in"/></namespace>
        <testwidget name="afternameless"/>
        <namespace name="p.q"><testwidget name="deep"/></namespace>
        <testwidget name="afterdotted"/>
    </vornhelmdata>)");
    // After a dotted namespace closes, the prefix is "root" again, not "root.p".
    for (const char* name : {"root.in", "root.afternameless", "root.p.q.deep", "root.afterdotted"})
        EXPECT_TRUE(has(set.get(), name)) << name;
}

TEST_F(DataSetFiles, AnIncludedFileIsReadInPlaceWithThePrefixOfItsPlace)
{
    // Three include shapes: an xmlincluded wrapper with several elements, a single class element
    // as the root, and content included inside a class element.
    write("parts/two.xml", R"(<xmlincluded><testwidget name="one"/><testwidget name="two"/></xmlincluded>)");
    write("parts/single.xml", R"(<testwidget name="alone"/>)");
    write("parts/into.xml", R"(<xmlincluded><note text="included"/></xmlincluded>)");
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata>
        <namespace name="n"><xmlinclude xmlpath="parts/two.xml"/></namespace>
        <xmlinclude xmlpath="parts/single.xml"/>
        <testwidget name="host"><xmlinclude xmlpath="parts/into.xml"/></testwidget>
    </vornhelmdata>)");
    // "n.one" shows an included file takes the prefix of the place it is included from.
    for (const char* name : {"n.one", "n.two", "alone", "host"})
        EXPECT_TRUE(has(set.get(), name)) << name;
    // The note read from into.xml becomes a child of the host element.
    EXPECT_EQ(findDataItemAs<TestWidgetClass>("host", set.get())->notes, (std::vector<std::string>{"included"}));
}

TEST_F(DataSetFiles, AMissingIncludeFileIsSkippedWithOneLogLine)
{
    // A missing include is no error, and the element after it is still read.
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata><xmlinclude xmlpath="parts/none.xml"/><testwidget name="after"/>
        </vornhelmdata>)");
    EXPECT_TRUE(has(set.get(), "after"));
    EXPECT_TRUE(engine().logContains("XML include file not found: parts/none.xml"));
}

TEST_F(DataSetFiles, AMissingDatasetFileAddsNothingAndTheNextFileIsRead)
{
    write("real.xml", R"(<vornhelmdata><testwidget name="real"/></vornhelmdata>)");
    // The missing first file adds nothing, and the load goes on to real.xml.
    RefPtr<DataSet> set = load({"missing.xml", "real.xml"});
    EXPECT_TRUE(has(set.get(), "real"));
    EXPECT_TRUE(engine().logContains("Dataset file not found: missing.xml"));
}

TEST_F(DataSetFiles, FileErrorsNameTheMessageAndTheFile)
{
    // Files for the included-file errors below; each cycle or misplaced root sits inside an
    // include.
    write("self.xml", R"(<xmlincluded><xmlinclude xmlpath="self.xml"/></xmlincluded>)");
    write("ping.xml", R"(<xmlincluded><xmlinclude xmlpath="pong.xml"/></xmlincluded>)");
    write("pong.xml", R"(<xmlincluded><xmlinclude xmlpath="ping.xml"/></xmlincluded>)");
    write("nested.xml", R"(<xmlincluded><vornhelmdata/></xmlincluded>)");
    write("empty.xml", "<xmlincluded/>");
    write("asroot.xml", R"(<vornhelmdata><testwidget name="x"/></vornhelmdata>)");
    struct Case {
        const char* name;
        const char* xml;
        std::string message;
    };
    // Each file the error passed through on its way out is appended after this marker.
    const std::string from = "\n------ from ------\nXML File: data.xml";
    const Case cases[] = {
        {"an include with a child", R"(<vornhelmdata><xmlinclude xmlpath="empty.xml"><testwidget/></xmlinclude>)"
                                    R"(</vornhelmdata>)",
         "CAN'T START AN ELEMENT INSIDE AN INCLUDE TAG (trying to open testwidget)"},
        {"an include without a path", R"(<vornhelmdata><xmlinclude/></vornhelmdata>)",
         "Cannot find xml include file \"\"! Make sure xmlpath attribute specifies a valid xml file!"},
        {"an include with an empty path", R"(<vornhelmdata><xmlinclude xmlpath=""/></vornhelmdata>)",
         "Cannot find xml include file \"\"! Make sure xmlpath attribute specifies a valid xml file!"},
        {"an absolute include", R"(<vornhelmdata><xmlinclude xmlpath="/etc/passwd"/></vornhelmdata>)",
         "DATA PATH \"/etc/passwd\" IS NOT INSIDE THE GAME DATA"},
        {"an include leaving the data", R"(<vornhelmdata><xmlinclude xmlpath="parts/../../x.xml"/></vornhelmdata>)",
         "DATA PATH \"parts/../../x.xml\" IS NOT INSIDE THE GAME DATA"},
        {"a drive", R"(<vornhelmdata><xmlinclude xmlpath="c:\x.xml"/></vornhelmdata>)",
         "DATA PATH \"c:\\x.xml\" IS NOT INSIDE THE GAME DATA"},
        {"an unknown top-level tag", R"(<vornhelmdata><namespace name="a"><gizmo name="x"/></namespace></vornhelmdata>)",
         "\"gizmo\" is not a recognized top level tag!"},
        {"vornhelmdata below the root", R"(<vornhelmdata><namespace><vornhelmdata/></namespace></vornhelmdata>)",
         "\"vornhelmdata\" MAY ONLY BE THE ROOT OF A DATASET FILE"},
    };
    // These errors arise in data.xml itself, so the message names only that file.
    for (const Case& c : cases)
        EXPECT_EQ(loadTextError(c.xml), inFile(c.message, "data.xml")) << c.name;

    // Errors in included files name the chain of files.
    EXPECT_EQ(loadTextError(R"(<vornhelmdata><xmlinclude xmlpath="asroot.xml"/></vornhelmdata>)"),
              "\"vornhelmdata\" MAY ONLY BE THE ROOT OF A DATASET FILE\nXML File: asroot.xml" + from);
    EXPECT_EQ(loadTextError(R"(<vornhelmdata><xmlinclude xmlpath="nested.xml"/></vornhelmdata>)"),
              "\"vornhelmdata\" MAY ONLY BE THE ROOT OF A DATASET FILE\nXML File: nested.xml" + from);
    // The cycle path ends with the repeated file, and the error is placed in self.xml, where the
    // repeating include sits.
    EXPECT_EQ(loadTextError(R"(<vornhelmdata><xmlinclude xmlpath="self.xml"/></vornhelmdata>)"),
              "XML include cycle: data.xml -> self.xml -> self.xml\nXML File: self.xml" + from);
    // Two levels deep: the innermost file pong.xml is named first, then ping.xml, then data.xml.
    EXPECT_EQ(loadTextError(R"(<vornhelmdata><xmlinclude xmlpath="ping.xml"/></vornhelmdata>)"),
              "XML include cycle: data.xml -> ping.xml -> pong.xml -> ping.xml\nXML File: pong.xml"
              "\n------ from ------\nXML File: ping.xml" +
                  from);
}

TEST_F(DataSetFiles, ADatasetFileThatIncludesItselfIsRefused)
{
    write("loop.xml", R"(<vornhelmdata><xmlinclude xmlpath="loop.xml"/></vornhelmdata>)");
    // A top-level dataset file that includes itself gives a cycle path of just itself twice.
    EXPECT_EQ(loadError({"loop.xml"}), "XML include cycle: loop.xml -> loop.xml\nXML File: loop.xml");
}

TEST_F(DataSetFiles, AFileWhoseRootIsAClassElementIsReadAsThatElement)
{
    write("single.xml", R"(<testwidget name="Solo" colour="blue"/>)");
    RefPtr<DataSet> set = load({"single.xml"});
    // The root element is read as an ordinary class element, and "Solo" is found as "solo".
    EXPECT_EQ(findDataItemAs<TestWidgetClass>("solo", set.get())->colour, "blue");
}

TEST_F(DataSetFiles, EmptyTagNamesAreRefusedOpeningAndClosing)
{
    // The handler is driven directly, with no file, to reach the empty-tag checks.
    RefPtr<VornhelmMasterDocHandler> master = new VornhelmMasterDocHandler;
    EXPECT_EQ(errorOf([&] { master->startElement("", engine::Params()); }), "TRIED TO OPEN EMPTY TAG!");
    EXPECT_EQ(errorOf([&] { master->endElement(""); }), "TRIED TO CLOSE EMPTY TAG!");
}

} // namespace
