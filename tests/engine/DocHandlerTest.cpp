/*
 * Drives engine::parseXmlWithReport and the engine's own parse calls over XML files written into a
 * temporary folder, then compares what the handlers saw. Each test builds a MasterDocHandler whose
 * root handler is a RecordingSub. Every sub handler appends tagged strings to the fixture's single
 * events list, so the order across handler changes is checked as one sequence. The error tests
 * check the exact message text, including the location lines and the "------ from ------" chain
 * through includes. They also check whether the error reached the fatal error signal and the
 * message boxes, which depends on which thread parses.
 */
#include "engine/Exception.h"
#include "engine/FatalError.h"
#include "engine/MasterDocHandler.h"
#include "engine/SubDocHandler.h"
#include "engine/XmlParse.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDocHandler.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using Events = std::vector<std::string>;

// Records its events into a shared list, each prefixed with its name. It hands
// the elements named in delegate to a new handler of that name.
class RecordingSub : public engine::SubDocHandler {
public:
    // events is held by reference, so the list must outlive every handler that records into it.
    RecordingSub(std::string name, Events& events, std::vector<std::string> delegate = {})
        : name_(std::move(name)), events_(events), delegate_(std::move(delegate))
    {
    }

    // begin receives the attributes of the element that started this handler, as in "child:begin
    // x=2", so that element never shows up as a ":start" line of its own.
    void begin(const engine::Params& attributes) override { events_.push_back(name_ + ":begin" + attrs(attributes)); }
    void startElement(const std::string& name, const engine::Params& attributes) override
    {
        // On a matching name, a fresh RecordingSub takes over that element and its subtree. It is
        // built without a delegate list, so delegation goes only one level deep, and this handler
        // records nothing for the element.
        for (const std::string& d : delegate_)
            if (d == name) {
                getMaster()->pushAndStart(name, new RecordingSub(name, events_), attributes);
                return;
            }
        events_.push_back(name_ + ":start " + name + attrs(attributes));
    }
    void endElement(const std::string& name) override { events_.push_back(name_ + ":end " + name); }
    void startDocument() override { events_.push_back(name_ + ":startDocument"); }
    void endDocument() override { events_.push_back(name_ + ":endDocument"); }
    void characters(const std::string& text) override { events_.push_back(name_ + ":chars " + text); }

private:
    // Each entry becomes " key=value" in the order entries() yields them. No attributes gives an
    // empty string, so the event reads "doc:begin" with no trailing space.
    static std::string attrs(const engine::Params& attributes)
    {
        std::string out;
        for (const auto& [key, value] : attributes.entries())
            out += " " + key + "=" + value;
        return out;
    }

    std::string name_;
    // Shared with every delegated handler, so one list shows the interleaving of all of them.
    Events& events_;
    std::vector<std::string> delegate_;
};

// Keeps the text of every fatal error reported while it lives.
class ErrorTextListener : public sigslot::HasSlots {
public:
    // The slot ignores the source location and the action and keeps only the message text, so
    // tests can compare it with the thrown text.
    ErrorTextListener() { engine::fatalErrorSignal().connect(this, &ErrorTextListener::onError); }
    void onError(const char*, unsigned int, engine::ERROR_ACTION, const std::string& text) { texts.push_back(text); }
    std::vector<std::string> texts;
};

class Documents : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        // Relative names such as "doc.xml" resolve against the temporary folder that dir.write
        // fills.
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
    }

    RefPtr<engine::MasterDocHandler> masterWith(const std::string& rootTag, std::vector<std::string> delegate = {})
    {
        // The root handler is named "doc", which prefixes its events; handlers made by delegation
        // use the element name instead.
        RefPtr<engine::MasterDocHandler> master = new engine::MasterDocHandler;
        master->pushHandler(rootTag, new RecordingSub("doc", events, std::move(delegate)));
        return master;
    }

    // The text of the engine::Exception that the call throws.
    template <class F>
    std::string thrownText(F&& call)
    {
        try {
            call();
        } catch (const engine::Exception& e) {
            return e.getMessage();
        }
        // ADD_FAILURE does not stop the test, and the empty string it returns makes the caller's
        // comparison fail as well.
        ADD_FAILURE() << "no engine::Exception";
        return std::string();
    }

    testsupport::TempDir dir;
    Events events;
};

// Traced order: the root element reaches "doc" as begin. <child> is handed to a new handler, which
// sees leaf and the text "t" and then its own end. Control returns to "doc" for the second <item>.
// Once the document ends, no handler is left on the master and the parse depth is back to 0.
TEST_F(Documents, MasterRoutesEachSubtreeToItsHandler)
{
    dir.write("doc.xml", "<root a='1'><item/><child x='2'><leaf/>t</child><item/></root>\n");
    RefPtr<engine::MasterDocHandler> master = masterWith("root", {"child"});
    EXPECT_TRUE(engine::parseXmlWithReport("doc.xml", master.get()));
    EXPECT_EQ(events, (Events{"doc:startDocument", "doc:begin a=1", "doc:start item", "doc:end item",
                              "child:begin x=2", "child:start leaf", "child:end leaf", "child:chars t",
                              "child:end child", "doc:start item", "doc:end item", "doc:end root",
                              "doc:endDocument"}));
    EXPECT_EQ(master->getHandlerCount(), 0u);
    EXPECT_EQ(engine::getXmlParseDepth(), 0);
}

// The inner <list/> begins "doc" a second time instead of arriving as startElement, and its end
// pops the handler. <x/> and the outer </list> are then recorded by no handler, so only one
// "doc:end list" appears.
TEST_F(Documents, HandlerWhoseRootTagRepeatsInsideIsPoppedAtTheInnerEnd)
{
    dir.write("doc.xml", "<list><list/><x/></list>");
    RefPtr<engine::MasterDocHandler> master = masterWith("list");
    EXPECT_TRUE(engine::parseXmlWithReport("doc.xml", master.get()));
    EXPECT_EQ(events, (Events{"doc:startDocument", "doc:begin", "doc:begin", "doc:end list", "doc:endDocument"}));
    EXPECT_EQ(master->getHandlerCount(), 0u);
}

TEST_F(Documents, EmptyTagNamesAreRefused)
{
    RefPtr<engine::MasterDocHandler> master = masterWith("root");
    RefPtr<engine::Params> none = new engine::Params;
    // An empty name is refused for both calls; endElement throws the same text as startElement.
    EXPECT_EQ(thrownText([&] { master->startElement("", *none); }), "TRIED TO OPEN EMPTY TAG!");
    EXPECT_EQ(thrownText([&] { master->endElement(""); }), "TRIED TO OPEN EMPTY TAG!");
}

TEST_F(Documents, IncludedFileStandsInPlaceOfTheIncludeElement)
{
    // In the C++ source "Inc\\Part.XML" is Inc\Part.XML, yet it loads inc/part.xml, so the
    // separator and the letter case of the include path do not stop the match. The include element
    // may be self-closed or have its own end tag.
    dir.write("main.xml", "<root><xmlinclude xmlpath='Inc\\Part.XML'/><mid/><xmlinclude xmlpath=\"inc/part.xml\">"
                          "</xmlinclude><after/></root>");
    dir.write("inc/part.xml", "<?xml version=\"1.0\"?>\n<xmlincluded>\n  <x/>\n</xmlincluded>\n");
    RefPtr<engine::MasterDocHandler> master = masterWith("root");
    EXPECT_TRUE(engine::parseXmlWithReport("main.xml", master.get()));
    // The <xmlincluded> wrapper itself gives no events; only its whitespace text and <x/> reach
    // "doc", once for each include. Text outside it, such as the line after the XML declaration,
    // is not reported.
    EXPECT_EQ(events, (Events{"doc:startDocument", "doc:begin", "doc:chars \n  ", "doc:start x", "doc:end x",
                              "doc:chars \n", "doc:start mid", "doc:end mid", "doc:chars \n  ", "doc:start x",
                              "doc:end x", "doc:chars \n", "doc:start after", "doc:end after", "doc:end root",
                              "doc:endDocument"}));
    EXPECT_EQ(master->getIncludeDepth(), 0);
    EXPECT_FALSE(master->isInsideInclude());
}

TEST_F(Documents, ElementInsideAnIncludeElementIsFatal)
{
    ErrorTextListener listener;
    dir.write("main.xml", "<root><xmlinclude xmlpath='part.xml'><bad/></xmlinclude></root>");
    dir.write("part.xml", "<xmlincluded/>");
    RefPtr<engine::MasterDocHandler> master = masterWith("root");
    const std::string text = thrownText([&] { engine::parseXmlWithReport("main.xml", master.get()); });
    // Column 43 is just past <bad/>: 6 for <root>, 31 for the opening include tag, 6 for <bad/>.
    EXPECT_EQ(text, "Can't start an element inside an include tag!\nXML Location: near line 1, column 43\n"
                    "XML File: main.xml");
    // The one error is thrown, sent once through the fatal error signal and shown in exactly one
    // message box, and the parse depth still unwinds to 0.
    EXPECT_EQ(listener.texts, (std::vector<std::string>{text}));
    EXPECT_EQ(engine().getMessageBoxes().size(), 1u);
    EXPECT_EQ(engine::getXmlParseDepth(), 0);
}

const char* kMainWithInclude = "<root>\n<xmlinclude xmlpath='part.xml'/></root>";
const char* kBrokenPart = "<xmlincluded>\n\n<a x y/></xmlincluded>";
const char* kChainedError = "Error in attribute\tprocessing.\nXML Location: near line 3, column 6\n"
                            "XML File: part.xml\n------ from ------\n"
                            "XML Location: near line 2, column 32\nXML File: main.xml";

// The chain from both files arrives as one report, not as one report per file.
TEST_F(Documents, ErrorInAnIncludedFileIsOneFatalErrorWithTheChain)
{
    ErrorTextListener listener;
    dir.write("main.xml", kMainWithInclude);
    dir.write("part.xml", kBrokenPart);
    RefPtr<engine::MasterDocHandler> master = masterWith("root");
    EXPECT_EQ(thrownText([&] { engine::parseXmlWithReport("main.xml", master.get()); }), kChainedError);
    EXPECT_EQ(listener.texts, (std::vector<std::string>{kChainedError}));
    const auto boxes = engine().getMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kChainedError);
}

// Parsing on a thread other than the test's main thread gives the loader the same chained
// exception, with no fatal error signal and no message box.
TEST_F(Documents, ErrorOnALoaderThreadIsRethrownToTheLoader)
{
    ErrorTextListener listener;
    dir.write("main.xml", kMainWithInclude);
    dir.write("part.xml", kBrokenPart);
    std::string text;
    std::thread loader([&] {
        RefPtr<engine::MasterDocHandler> master = masterWith("root");
        try {
            engine::parseXmlWithReport("main.xml", master.get());
        } catch (const engine::Exception& e) {
            text = e.getMessage();
        }
    });
    loader.join();
    EXPECT_EQ(text, kChainedError);
    EXPECT_TRUE(listener.texts.empty());
    EXPECT_TRUE(engine().getMessageBoxes().empty());
}

TEST_F(Documents, IncludePathLeavingTheDataFolderIsRefusedEvenWhenTheFileExists)
{
    dir.write("part.xml", "<xmlincluded/>");
    // folderName is the last part of the temporary path, so each "../folder/part.xml" points back
    // at the real part.xml. The absolute path and the "c:" name are the other refused forms.
    const std::string folderName = dir.path().substr(dir.path().find_last_of('/') + 1);
    const std::string paths[] = {dir.file("part.xml"), "../" + folderName + "/part.xml",
                                 "..\\" + folderName + "\\part.xml", "c:part.xml"};
    for (const std::string& path : paths) {
        dir.write("main.xml", "<root><xmlinclude xmlpath='" + path + "'/></root>");
        RefPtr<engine::MasterDocHandler> master = masterWith("root");
        const std::string text = thrownText([&] { engine::parseXmlWithReport("main.xml", master.get()); });
        // rfind(..., 0) == 0 is a starts-with test: the message begins with the refused path in
        // quotes, and its location still names main.xml.
        EXPECT_EQ(text.rfind("Refused XML include path \"" + path + "\"", 0), 0u) << text;
        EXPECT_NE(text.find("XML File: main.xml"), std::string::npos) << text;
    }
}

TEST_F(Documents, MissingIncludeFileIsAnError)
{
    dir.write("main.xml", "<root><xmlinclude xmlpath='gone.xml'/></root>");
    RefPtr<engine::MasterDocHandler> master = masterWith("root");
    // Column 38 is the end of the self-closed include element after <root>: 6 + 11 + 1 + 8 + 10 +
    // 2.
    EXPECT_EQ(thrownText([&] { engine::parseXmlWithReport("main.xml", master.get()); }),
              "Unable to open XML include file: gone.xml\nXML Location: near line 1, column 38\nXML File: main.xml");

    // On a loader thread it reaches the loader instead.
    std::string text;
    std::thread loader([&] {
        RefPtr<engine::MasterDocHandler> other = masterWith("root");
        try {
            engine::parseXmlWithReport("main.xml", other.get());
        } catch (const engine::Exception& e) {
            text = e.getMessage();
        }
    });
    loader.join();
    EXPECT_EQ(text.rfind("Unable to open XML include file: gone.xml", 0), 0u) << text;
    // The single message box is the one left by the earlier main-thread run; the loader-thread run
    // adds none.
    EXPECT_EQ(engine().getMessageBoxes().size(), 1u);
}

TEST_F(Documents, IncludeCycleIsReportedWithTheChain)
{
    // a.xml spells its include "B.xml". The cycle chain names the file as b.xml, while the
    // location line keeps the spelling written in the attribute.
    dir.write("a.xml", "<root><xmlinclude xmlpath='B.xml'/></root>");
    dir.write("b.xml", "<xmlincluded><xmlinclude xmlpath='a.xml'/></xmlincluded>");
    RefPtr<engine::MasterDocHandler> master = masterWith("root");
    const std::string text = thrownText([&] { engine::parseXmlWithReport("a.xml", master.get()); });
    EXPECT_EQ(text.rfind("XML include cycle: a.xml -> b.xml -> a.xml\nXML Location:", 0), 0u) << text;
    EXPECT_NE(text.find("XML File: B.xml\n------ from ------\n"), std::string::npos) << text;
    EXPECT_EQ(engine::getXmlParseDepth(), 0);

    dir.write("self.xml", "<root><xmlinclude xmlpath='self.xml'/></root>");
    RefPtr<engine::MasterDocHandler> again = masterWith("root");
    // A file that includes itself is a cycle of length one.
    EXPECT_EQ(thrownText([&] { engine::parseXmlWithReport("self.xml", again.get()); })
                  .rfind("XML include cycle: self.xml -> self.xml", 0),
              0u);
}

TEST_F(Documents, IncludesNestAtMost32Deep)
{
    // f0 includes f1, and every later file includes the next one. With 40 files, the include that
    // would open f33 is refused, since f1 through f32 already make 32 levels.
    const int files = 40;
    dir.write("f0.xml", "<root><xmlinclude xmlpath='f1.xml'/></root>");
    for (int i = 1; i < files; ++i)
        dir.write("f" + std::to_string(i) + ".xml",
                  "<xmlincluded><xmlinclude xmlpath='f" + std::to_string(i + 1) + ".xml'/></xmlincluded>");
    RefPtr<engine::MasterDocHandler> master = masterWith("root");
    const std::string text = thrownText([&] { engine::parseXmlWithReport("f0.xml", master.get()); });
    EXPECT_EQ(text.rfind("XML includes nested deeper than 32: f0.xml -> f1.xml -> ", 0), 0u) << text.substr(0, 200);
    EXPECT_NE(text.find("f32.xml -> f33.xml\nXML Location"), std::string::npos);

    // 32 levels are fine.
    dir.write("f32.xml", "<xmlincluded><leaf/></xmlincluded>");
    events.clear();
    RefPtr<engine::MasterDocHandler> fits = masterWith("root");
    EXPECT_TRUE(engine::parseXmlWithReport("f0.xml", fits.get()));
    EXPECT_NE(std::find(events.begin(), events.end(), "doc:start leaf"), events.end());
}

TEST_F(Documents, MissingTopFileGivesFalse)
{
    RefPtr<engine::MasterDocHandler> master = masterWith("root");
    // A top file that cannot be opened gives false rather than an exception, and no message box.
    EXPECT_FALSE(engine::parseXmlWithReport("nothing.xml", master.get()));
    EXPECT_TRUE(engine().getMessageBoxes().empty());
    EXPECT_EQ(engine::getXmlParseDepth(), 0);
}

TEST_F(Documents, EngineParseAddsTheFileName)
{
    dir.write("bad.xml", "<a>&nope;</a>");
    RefPtr<testsupport::RecordingDocHandler> handler = new testsupport::RecordingDocHandler;
    // parseXmlResource names the file as it was passed, while parseXmlFile names the full path.
    // Both throw without adding a message box, and both return false for a missing file.
    EXPECT_EQ(thrownText([&] { engine().parseXmlResource("bad.xml", handler.get()); }),
              "Unknown entity: &nope;\nXML Location: near line 1, column 9\nXML File: bad.xml");
    EXPECT_EQ(thrownText([&] { engine().parseXmlFile(dir.file("bad.xml"), handler.get()); }),
              "Unknown entity: &nope;\nXML Location: near line 1, column 9\nXML File: " + dir.file("bad.xml"));
    EXPECT_FALSE(engine().parseXmlResource("missing.xml", handler.get()));
    EXPECT_FALSE(engine().parseXmlFile(dir.file("missing.xml"), handler.get()));
    EXPECT_TRUE(engine().getMessageBoxes().empty());
}

} // namespace
