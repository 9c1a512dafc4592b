/*
 * Tests the engine's XML parser through its stream of events. parse feeds a string through
 * MemoryInputStream and InputStreamReader into parseXml, and a RecordingDocHandler writes down
 * each callback as a line of text. Two parameterised tables pin down the dialect: one gives the
 * exact events for accepted input, the other the exact message, with line and column, for rejected
 * input. Further tests check how far into the stream the parser reads, how handler exceptions are
 * wrapped with the location, and that errors also reach the engine's log.
 */
#include "engine/Exception.h"
#include "engine/InputStreamReader.h"
#include "engine/MemoryInputStream.h"
#include "engine/XmlReader.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDocHandler.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testsupport::RecordingDocHandler;
using Events = std::vector<std::string>;

struct ParseResult {
    Events events;
    std::string error;  // empty when the parse succeeded
    // The stream position after parsing, which shows how many bytes the parser pulled.
    int32_t bytesConsumed = 0;
};

ParseResult parse(const std::string& xml, RecordingDocHandler* handler = nullptr)
{
    // The RefPtr takes ownership of a handler passed in, so callers hand over a new object and
    // never release it themselves.
    RefPtr<RecordingDocHandler> own = handler ? handler : new RecordingDocHandler;
    RefPtr<engine::MemoryInputStream> stream = new engine::MemoryInputStream(xml);
    RefPtr<engine::InputStreamReader> reader = new engine::InputStreamReader(stream.get());
    ParseResult result;
    try {
        // A failure arrives as an engine::Exception; its message is kept, and the events recorded
        // before the throw are still returned.
        EXPECT_TRUE(engine::parseXml(own.get(), reader.get()));
    } catch (const engine::Exception& e) {
        result.error = e.getMessage();
    }
    result.events = own->events;
    result.bytesConsumed = stream->tell();
    return result;
}

struct EventCase {
    const char* name;
    std::string xml;
    Events events;
};

// Gives gtest the case name for its messages instead of a byte dump of the struct.
void PrintTo(const EventCase& c, std::ostream* os)
{
    *os << c.name;
}

class XmlEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(XmlEvents, ExactSequence)
{
    const EventCase& c = GetParam();
    const ParseResult result = parse(c.xml);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.events, c.events);
}

// Events read "start name k=v", "chars text" and "end name". Attribute names are lower-cased, and
// line breaks and tabs inside values are dropped. A numeric reference keeps 8 bits, so &#300; is
// 300-256=44, a comma. CDATA stays raw and forms its own chars event. End-tag names are not
// compared with the start tag. Text after a processing instruction is skipped up to the next tag,
// and text after the root is never reported.
const EventCase kEventCases[] = {
    {"EmptyRoot", "<root/>", {"startDocument", "start root", "end root", "endDocument"}},
    {"AttributesAndEntity", "<a x='1' Y=\"2\">t&amp;u</a>",
     {"startDocument", "start a x=1 y=2", "chars t&u", "end a", "endDocument"}},
    {"DecimalReference", "<a>&#65;</a>", {"startDocument", "start a", "chars A", "end a", "endDocument"}},
    {"ReferenceCutTo8Bits", "<a>&#300;&#x41;</a>",
     {"startDocument", "start a", std::string("chars ,") + std::string(1, '\0'), "end a", "endDocument"}},
    {"NamedEntitiesInAttribute", "<a v=\"&lt;&gt;&quot;&apos;&amp;\"/>",
     {"startDocument", "start a v=<>\"'&", "end a", "endDocument"}},
    {"ValueOverLineBreaksAndTabs", "<a v=\"p\nq\r\nr\rs\tt\"/>",
     {"startDocument", "start a v=pqrst", "end a", "endDocument"}},
    {"OtherQuoteAndAnglesInValue", "<a v=\"it's <b>\" w='say \"x\"'/>",
     {"startDocument", "start a v=it's <b> w=say \"x\"", "end a", "endDocument"}},
    {"RepeatedAttributeOverwrites", "<a x=\"1\" X=\"2\"/>", {"startDocument", "start a x=2", "end a", "endDocument"}},
    {"BlanksAroundEquals", "<a v = \"1\" />", {"startDocument", "start a v=1", "end a", "endDocument"}},
    {"CommentIsSkipped", "<a><!-- x --><b/></a>",
     {"startDocument", "start a", "start b", "end b", "end a", "endDocument"}},
    {"CommentHoldingTags", "<a><!-- <b>x</b> -- --><c/></a>",
     {"startDocument", "start a", "start c", "end c", "end a", "endDocument"}},
    {"CDataIsRaw", "<a><![CDATA[<x>&amp;]]></a>",
     {"startDocument", "start a", "chars <x>&amp;", "end a", "endDocument"}},
    {"CDataIsNotMerged", "<a>x<![CDATA[y]]>z</a>",
     {"startDocument", "start a", "chars x", "chars y", "chars z", "end a", "endDocument"}},
    {"EndNameNotCompared", "<a></b>", {"startDocument", "start a", "end b", "endDocument"}},
    {"BlankInEndTagIsPartOfName", "<a >x</a >",
     {"startDocument", "start a", "chars x", "end a ", "endDocument"}},
    {"WhitespaceTextReported", "<a> <b/>\n</a>",
     {"startDocument", "start a", "chars  ", "start b", "end b", "chars \n", "end a", "endDocument"}},
    {"TrailingTextNeverReported", "<a>t</a>\n\nmore", {"startDocument", "start a", "chars t", "end a", "endDocument"}},
    {"DeclarationAndDoctypeSkipped", "<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<a/>",
     {"startDocument", "start a", "end a", "endDocument"}},
    {"ProcessingInstructionSkipsFollowingText", "<a><?pi x?>skipped<b/>kept</a>",
     {"startDocument", "start a", "start b", "end b", "chars kept", "end a", "endDocument"}},
    {"HighBytesPassThrough", "<a n=\"\xe9\">\xff\x80</a>",
     {"startDocument", "start a n=\xe9", "chars \xff\x80", "end a", "endDocument"}},
    {"NestedElements", "<r><a k=\"v\"><b>t</b></a><c/></r>",
     {"startDocument", "start r", "start a k=v", "start b", "chars t", "end b", "end a", "start c",
      "end c", "end r", "endDocument"}},
};

// The generator uses each case's name, so a failure reads as
// Dialect/XmlEvents.ExactSequence/EmptyRoot.
INSTANTIATE_TEST_SUITE_P(Dialect, XmlEvents, ::testing::ValuesIn(kEventCases),
                         [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

TEST(XmlReader, EmptyRootStopsReadingAtItsEnd)
{
    const ParseResult result = parse("<root/>garbage that is never read");
    // "<root/>" is 7 bytes; the parser stops right after an empty root and never reads the text
    // that follows.
    EXPECT_EQ(result.bytesConsumed, 7);
}

TEST(XmlReader, ClosedRootReadsOneMoreByte)
{
    const ParseResult result = parse("<a></a><<<");
    EXPECT_EQ(result.error, "");
    // "<a></a>" is 7 bytes, yet 8 are consumed: after a closing root tag the parser reads one more
    // byte, and that '<' raises no error.
    EXPECT_EQ(result.bytesConsumed, 8);
}

struct ErrorCase {
    const char* name;
    std::string xml;
    std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class XmlErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(XmlErrors, ExactMessage)
{
    const ErrorCase& c = GetParam();
    const ParseResult result = parse(c.xml);
    EXPECT_EQ(result.error, c.message);
    // Whether or not any events were recorded, a failed parse never reaches endDocument.
    EXPECT_TRUE(result.events.empty() || result.events.back() != "endDocument");
}

// Lines count from 1, and the column is the number of bytes read on the current line, so it points
// just past the byte that failed. "\r\n" and a lone "\r" each count as one line break. A bare '&'
// takes everything up to the next ';' as the entity name, so "& y;" ends at column 9.
const ErrorCase kErrorCases[] = {
    {"EmptyInput", "", "missing end tag\nXML Location: near line 1, column 0"},
    {"OnlyDeclaration", "<?xml version=\"1.0\"?>", "missing end tag\nXML Location: near line 1, column 21"},
    {"UnclosedChild", "<a><b></a>", "missing end tag\nXML Location: near line 1, column 10"},
    {"UnknownEntity", "<a>&foo;</a>", "Unknown entity: &foo;\nXML Location: near line 1, column 8"},
    {"EntityNamesAreCaseSensitive", "<a>&LT;</a>", "Unknown entity: &LT;\nXML Location: near line 1, column 7"},
    {"SubTagInsideTag", "<a <b>",
     "Error in tag processing. Can't open sub tag without closing tag first!\nXML Location: near line 1, column 4"},
    {"AttributeWithoutValue", "<a x y=\"1\"/>", "Error in attribute\tprocessing.\nXML Location: near line 1, column 6"},
    {"UnquotedValue", "<a x=1/>", "Error in attribute\tprocessing\nXML Location: near line 1, column 6"},
    {"BrokenEmptyTag", "<a/ >", "Expected >\tfor\ttag: <a/>\nXML Location: near line 1, column 4"},
    {"LineFeeds", "<r>\n\n<a x y/>", "Error in attribute\tprocessing.\nXML Location: near line 3, column 6"},
    {"CarriageReturnLineFeeds", "<r>\r\n\r\n<a x y/>",
     "Error in attribute\tprocessing.\nXML Location: near line 3, column 6"},
    {"CarriageReturns", "<r>\r\r<a x y/>", "Error in attribute\tprocessing.\nXML Location: near line 3, column 6"},
    {"FirstByteOfALineIsColumnOne", "<a x\ny/>", "Error in attribute\tprocessing.\nXML Location: near line 2, column 1"},
    {"BareAmpersandSwallowsToSemicolon", "<a>x & y;z</a>", "Unknown entity: & y;\nXML Location: near line 1, column 9"},
};

// Named the same way as the event cases, for example Dialect/XmlErrors.ExactMessage/EmptyInput.
INSTANTIATE_TEST_SUITE_P(Dialect, XmlErrors, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

class ThrowingHandler : public RecordingDocHandler {
public:
    enum Kind { ENGINE, STANDARD, OTHER };
    explicit ThrowingHandler(Kind kind) : kind_(kind) {}
    void startElement(const std::string& name, const engine::Params& attributes) override
    {
        // The element is recorded before the throw, so the event list ends with "start b".
        RecordingDocHandler::startElement(name, attributes);
        if (name != "b")
            return;
        switch (kind_) {
        case ENGINE: throw engine::Exception("handler refused b");
        case STANDARD: throw std::runtime_error("standard failure");
        // The third kind throws a plain int, which carries no message.
        case OTHER: throw 42;
        }
    }

private:
    Kind kind_;
};

TEST(XmlReader, HandlerExceptionsGetTheLocation)
{
    const struct {
        ThrowingHandler::Kind kind;
        const char* message;
    } cases[] = {
        {ThrowingHandler::ENGINE, "handler refused b\nXML Location: near line 2, column 4"},
        {ThrowingHandler::STANDARD, "standard failure\nXML Location: near line 2, column 4"},
        {ThrowingHandler::OTHER, "UNSPECIFIED ERROR\nXML Location: near line 2, column 4"},
    };
    for (const auto& c : cases) {
        const ParseResult result = parse("<a>\n<b/></a>", new ThrowingHandler(c.kind));
        EXPECT_EQ(result.error, c.message);
        // Events recorded before the throw remain, and no "end b" follows.
        EXPECT_EQ(result.events, (Events{"startDocument", "start a", "chars \n", "start b"}));
    }
}

// HeadlessEngineTest provides a running engine whose log the test can read.
class XmlReaderWithEngine : public testsupport::HeadlessEngineTest {};

TEST_F(XmlReaderWithEngine, ErrorsAreWrittenToTheDebugOutput)
{
    parse("<a>\n &bad;</a>");
    // In the log the location follows the message on the same line after a space, not in the
    // "\nXML Location:" form of the thrown message.
    EXPECT_TRUE(engine().logContains("Unknown entity: &bad; near line 2, column 6\n")) << engine().getLog();
}

} // namespace
