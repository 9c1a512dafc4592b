// Named messages: a name without listeners, names differing in case, a
// listener leaving during the dispatch, and the order of two listeners.

#include "source/data/MessageMap.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each listener appends its name to a log shared through a reference, so that log must outlive
// every listener. heardAndLeave disconnects the listener from every signal while a dispatch is
// still running.
class Listener : public sigslot::HasSlots {
public:
    Listener(std::vector<std::string>& calls, std::string name) : calls(calls), name(std::move(name)) {}
    void heard() { calls.push_back(name); }
    void heardAndLeave()
    {
        calls.push_back(name);
        disconnectAll();
    }

    std::vector<std::string>& calls;
    std::string name;
};

class NamedMessages : public testsupport::HeadlessEngineTest {
protected:
    // The map and the log live for the whole test, longer than the listeners declared inside it.
    MessageMap map;
    std::vector<std::string> calls;
};

TEST_F(NamedMessages, ANameWithoutListenersIsLoggedAndGetsAnEmptyEntry)
{
    dispatchNamedMessage("show2xcrown", map);
    EXPECT_TRUE(engine().logContains("DISPATCHING MESSAGE \"show2xcrown\"\n"));
    // Dispatching a name that nobody is connected to still logs it and creates one entry for it in
    // the map.
    ASSERT_EQ(map.count("show2xcrown"), 1u);
}

TEST_F(NamedMessages, NamesDifferingInCaseAreDifferentMessages)
{
    Listener lower(calls, "lower");
    getMessageSignal("thawtimer", map).connect(&lower, &Listener::heard);
    // Message lookup is case-sensitive, so "ThawTimer" reaches nobody.
    dispatchNamedMessage("ThawTimer", map);
    EXPECT_TRUE(calls.empty());
    dispatchNamedMessage("thawtimer", map);
    EXPECT_EQ(calls, std::vector<std::string>{"lower"});
}

TEST_F(NamedMessages, AListenerLeavingDuringTheDispatchDoesNotStopTheOthers)
{
    Listener leaving(calls, "leaving");
    Listener staying(calls, "staying");
    getMessageSignal("chesttapped", map).connect(&leaving, &Listener::heardAndLeave);
    getMessageSignal("chesttapped", map).connect(&staying, &Listener::heard);
    dispatchNamedMessage("chesttapped", map);
    dispatchNamedMessage("chesttapped", map);
    // The leaving listener is called once and then gone. The staying listener still runs in that
    // same dispatch and again in the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"leaving", "staying", "staying"}));
}

TEST_F(NamedMessages, ListenersAreCalledInTheOrderTheyConnected)
{
    Listener first(calls, "first");
    Listener second(calls, "second");
    getMessageSignal("levelcoolingdown", map).connect(&second, &Listener::heard);
    getMessageSignal("levelcoolingdown", map).connect(&first, &Listener::heard);
    dispatchNamedMessage("levelcoolingdown", map);
    // Listeners are called in the order they connected, not in any order taken from their names.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
}

} // namespace
