/*
 * Tests fatal error reporting: the text is formatted, logged between banner lines, sent to
 * fatalErrorSignal listeners, shown in a message box and thrown as engine::Exception. The
 * ERROR_ACTION bits choose which of these happen, and a missing throw bit ends the process after
 * the listeners. Inside an XML parse, or on a thread other than the main one, reporting shrinks to
 * logging and throwing. ReportListener subscribes on construction and keeps every report, and
 * thrownText turns the expected exception into its message.
 */
#include "engine/Exception.h"
#include "engine/FatalError.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::ERROR_ACTION;

struct Report {
    std::string location;
    unsigned int line;
    ERROR_ACTION actions;
    std::string text;
};

// Keeps every fatal error report; told to, it leaves the signal on the first.
class ReportListener : public sigslot::HasSlots {
public:
    // Subscribing in the constructor means the fixture's listener is connected before each test
    // body runs.
    ReportListener() { engine::fatalErrorSignal().connect(this, &ReportListener::onError); }
    void onError(const char* location, unsigned int line, ERROR_ACTION actions, const std::string& text)
    {
        reports.push_back({location, line, actions, text});
        // Disconnecting from inside the handler is what
        // ListenerLeavingWhileToldDoesNotDisturbOthers exercises.
        if (leaveWhenTold)
            engine::fatalErrorSignal().disconnect(this);
    }

    std::vector<Report> reports;
    bool leaveWhenTold = false;
};

// Runs the call and returns the text of the engine::Exception it throws.
template <class F>
std::string thrownText(F&& call)
{
    try {
        call();
    } catch (const engine::Exception& e) {
        return e.getMessage();
    }
    // Reached only when the call returns normally: the test is marked failed and an empty string
    // is returned.
    ADD_FAILURE() << "no engine::Exception";
    return std::string();
}

const std::string kBannerStart = "\n\n-----------FATAL ERROR-----------\n";
const std::string kBannerEnd = "\n------------------------------------\n";

class FatalError : public testsupport::HeadlessEngineTest {
protected:
    ReportListener listener;
};

TEST_F(FatalError, FormatsLogsTellsShowsAndThrows)
{
    EXPECT_EQ(thrownText([] { engine::fatalError("x %d", 5); }), "x 5");
    EXPECT_EQ(engine().getLog(), kBannerStart + "x 5" + kBannerEnd);
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].location, "unspecified");
    EXPECT_EQ(listener.reports[0].line, 0u);
    EXPECT_EQ(listener.reports[0].actions, engine::ERROR_ACTION_ALL);
    EXPECT_EQ(listener.reports[0].text, "x 5");
    const auto boxes = engine().getMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "FATAL ERROR!");
    EXPECT_EQ(boxes[0].text, "x 5");
}

TEST_F(FatalError, LocationLineFollowsTheText)
{
    // A location adds a second line to the thrown text: "ERROR LOCATION:" followed by the path and
    // the line in brackets.
    EXPECT_EQ(thrownText([] { engine::fatalErrorAt("a/b", 12, "x"); }), "x\nERROR LOCATION:   a/b(12)");
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].location, "a/b");
    EXPECT_EQ(listener.reports[0].line, 12u);
}

TEST_F(FatalError, DataLayerFrontEndShowsNoBox)
{
    EXPECT_EQ(thrownText([] { engine::fatalErrorNoBox("bad %s", "data"); }), "bad data");
    EXPECT_TRUE(engine().logContains(kBannerStart + "bad data" + kBannerEnd));
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].actions, engine::ERROR_ACTION_NO_BOX);
    EXPECT_TRUE(engine().getMessageBoxes().empty());
}

TEST_F(FatalError, WithoutDebugBitNothingIsLogged)
{
    thrownText([] {
        // Without the debug-output bit the log stays empty, yet the listener still hears the
        // report.
        engine::reportFatalError(engine::kUnspecifiedLocation, 0,
                                 engine::ERROR_ACTION_THROW | engine::ERROR_ACTION_NOTIFY, "quiet");
    });
    EXPECT_EQ(engine().getLog(), "");
    EXPECT_EQ(listener.reports.size(), 1u);
}

TEST_F(FatalError, TextWithPercentSignsShowsExactlyAsFormatted)
{
    // The text reaches fatalError as an argument to "%s", so its percent signs come back unchanged
    // in every output. reportFatalError likewise takes its location and text verbatim.
    const char* nasty = "theme %s at 100% %n %d%%";
    EXPECT_EQ(thrownText([&] { engine::fatalError("%s", nasty); }), nasty);
    EXPECT_EQ(engine().getLog(), kBannerStart + nasty + kBannerEnd);
    EXPECT_EQ(engine().getMessageBoxes().at(0).text, nasty);
    EXPECT_EQ(listener.reports.at(0).text, nasty);

    engine().clearLog();
    EXPECT_EQ(thrownText([&] { engine::reportFatalError("file%s.cpp", 3, engine::ERROR_ACTION_ALL, "50%s"); }),
              "50%s\nERROR LOCATION:   file%s.cpp(3)");
    EXPECT_TRUE(engine().logContains("50%s\nERROR LOCATION:   file%s.cpp(3)"));
}

TEST_F(FatalError, InsideAnXmlParseItOnlyThrows)
{
    // While the parse depth is above 0, reporting only logs and throws, and it throws even without
    // the throw bit.
    engine::enterXmlParse();
    EXPECT_EQ(thrownText([] { engine::fatalError("in parse"); }), "in parse");
    // Even without the throw bit: no exit, no listeners, no box.
    EXPECT_EQ(thrownText([] {
                  engine::reportFatalError(engine::kUnspecifiedLocation, 0, engine::ERROR_ACTION_DEBUGOUT,
                                           "no throw bit");
              }),
              "no throw bit");
    engine::leaveXmlParse();
    EXPECT_EQ(engine::getXmlParseDepth(), 0);
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_TRUE(engine().getMessageBoxes().empty());
    EXPECT_TRUE(engine().logContains(kBannerStart + "in parse" + kBannerEnd));
}

TEST_F(FatalError, ErrorSignalIsNotEmittedOnAWorkerThread)
{
    std::string thrown;
    std::thread worker([&] {
        thrown = thrownText([] {
            // This call has no throw bit, yet on a worker thread it still throws, and logging is
            // the only other step that happens.
            engine::reportFatalError(engine::kUnspecifiedLocation, 0, engine::ERROR_ACTION_NO_BOX & ~engine::ERROR_ACTION_THROW,
                                     "worker failed");
        });
    });
    worker.join();
    EXPECT_EQ(thrown, "worker failed");
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_TRUE(engine().getMessageBoxes().empty());
    EXPECT_TRUE(engine().logContains(kBannerStart + "worker failed" + kBannerEnd));

    // The same text reported again on the main thread reaches the listeners.
    thrownText([&] { engine::fatalError("%s", thrown.c_str()); });
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].text, "worker failed");
}

TEST_F(FatalError, ListenerLeavingWhileToldDoesNotDisturbOthers)
{
    ReportListener second;
    ReportListener third;
    // second disconnects during the first emission; the other two listeners still receive both
    // reports.
    second.leaveWhenTold = true;
    thrownText([] { engine::fatalError("first"); });
    thrownText([] { engine::fatalError("second"); });
    EXPECT_EQ(listener.reports.size(), 2u);
    EXPECT_EQ(second.reports.size(), 1u);
    EXPECT_EQ(third.reports.size(), 2u);
}

TEST_F(FatalError, LongTextIsCutAtTheFormatBuffer)
{
    const std::string longText(60000, 'y');
    const std::string text = thrownText([&] { engine::fatalError("%s", longText.c_str()); });
    // The thrown text is cut to the buffer size minus one.
    EXPECT_EQ(text.size(), engine::kFatalErrorFormatBuffer - 1);
}

TEST(FatalErrorWithoutEngine, StillThrowsTheText)
{
    ASSERT_EQ(engine::getEngine(), nullptr);
    // With no engine there is nowhere to log, but the text is still thrown.
    EXPECT_EQ(thrownText([] { engine::fatalError("no engine %d", 1); }), "no engine 1");
}

class FatalErrorDeathTest : public testsupport::HeadlessEngineTest {};

TEST_F(FatalErrorDeathTest, WithoutThrowBitTheProcessExitsAfterTheListeners)
{
    // The threadsafe style runs the death test in a freshly started child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ReportListener told;
            struct Echo : sigslot::HasSlots {
                void onError(const char*, unsigned int, ERROR_ACTION, const std::string& text)
                {
                    std::fprintf(stderr, "listener heard: %s\n", text.c_str());
                }
            } echo;
            engine::fatalErrorSignal().connect(&echo, &Echo::onError);
            engine::reportFatalError(engine::kUnspecifiedLocation, 0,
                                     engine::ERROR_ACTION_ALL & ~engine::ERROR_ACTION_THROW, "the end");
        },
        ::testing::ExitedWithCode(255), "listener heard: the end");
}

TEST(Exception, CarriesItsMessage)
{
    engine::Exception empty;
    EXPECT_STREQ(empty.what(), "");
    engine::Exception e("boom");
    engine::Exception copy(e);
    // The copy has its own message: appending to it leaves e unchanged, and what() through the
    // std::exception base shows the appended text.
    copy.appendMessage(" and more");
    EXPECT_STREQ(e.what(), "boom");
    EXPECT_STREQ(copy.what(), "boom and more");
    const std::exception& base = copy;
    EXPECT_STREQ(base.what(), "boom and more");
}

} // namespace
