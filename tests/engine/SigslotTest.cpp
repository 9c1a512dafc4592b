#include "engine/sigslot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

struct Receiver : sigslot::HasSlots {
    Receiver(Log* log, std::string name) : log(log), name(std::move(name)) {}
    void onEvent(int v) { log->push_back(name + std::to_string(v)); if (action) action(); }
    void onPlain() { log->push_back(name); }
    Log* log;
    std::string name;
    std::function<void()> action;
};

TEST(Signal, CallsReceiversInConnectionOrderOnEveryEmit)
{
    Log log;
    Receiver a(&log, "a"), b(&log, "b"), c(&log, "c");
    sigslot::signal1<int> s;
    s.connect(&a, &Receiver::onEvent);
    s.connect(&b, &Receiver::onEvent);
    s.connect(&c, &Receiver::onEvent);
    s.emit(1);
    s.emit(2);
    EXPECT_EQ(log, (Log{"a1", "b1", "c1", "a2", "b2", "c2"}));
}

TEST(Signal, ReceiverDisconnectingItselfIsNotCalledAgainAndOthersStillRun)
{
    Log log;
    Receiver a(&log, "a"), b(&log, "b");
    sigslot::signal1<int> s;
    s.connect(&a, &Receiver::onEvent);
    s.connect(&b, &Receiver::onEvent);
    a.action = [&] { s.disconnect(&a); };
    s.emit(1);
    s.emit(2);
    EXPECT_EQ(log, (Log{"a1", "b1", "b2"}));
    EXPECT_EQ(a.signalCount(), 0u);
}

TEST(Signal, ReceiverDestroyedInsideItsOwnSlotLeavesTheWalkIntact)
{
    Log log;
    auto a = std::make_unique<Receiver>(&log, "a");
    Receiver b(&log, "b");
    sigslot::signal1<int> s;
    s.connect(a.get(), &Receiver::onEvent);
    s.connect(&b, &Receiver::onEvent);
    a->action = [&] { a.reset(); };
    s.emit(1);
    s.emit(2);
    EXPECT_EQ(log, (Log{"a1", "b1", "b2"}));
}

// The walk must survive a slot removing the connection that comes next.
TEST(Signal, DisconnectingNextReceiverDuringEmitIsSafe)
{
    Log log;
    Receiver a(&log, "a"), b(&log, "b"), c(&log, "c");
    sigslot::signal1<int> s;
    s.connect(&a, &Receiver::onEvent);
    s.connect(&b, &Receiver::onEvent);
    s.connect(&c, &Receiver::onEvent);
    a.action = [&] { s.disconnect(&b); };
    s.emit(1);
    EXPECT_EQ(log, (Log{"a1", "c1"}));
    EXPECT_EQ(s.connectionCount(), 2u);
}

TEST(Signal, DestroyingNextReceiverDuringEmitIsSafe)
{
    Log log;
    Receiver a(&log, "a");
    auto b = std::make_unique<Receiver>(&log, "b");
    Receiver c(&log, "c");
    sigslot::signal1<int> s;
    s.connect(&a, &Receiver::onEvent);
    s.connect(b.get(), &Receiver::onEvent);
    s.connect(&c, &Receiver::onEvent);
    a.action = [&] { b.reset(); };
    s.emit(1);
    s.emit(2);
    EXPECT_EQ(log, (Log{"a1", "c1", "a2", "c2"}));
}

TEST(Signal, DisconnectAllDuringEmitStopsTheRestOfTheWalk)
{
    Log log;
    Receiver a(&log, "a"), b(&log, "b");
    sigslot::signal1<int> s;
    s.connect(&a, &Receiver::onEvent);
    s.connect(&b, &Receiver::onEvent);
    a.action = [&] { s.disconnectAll(); };
    s.emit(1);
    EXPECT_EQ(log, (Log{"a1"}));
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(b.signalCount(), 0u);
}

TEST(Signal, ConnectionAppendedDuringWalkIsCalledUnlessCurrentWasLast)
{
    Log log;
    Receiver a(&log, "a"), b(&log, "b"), late(&log, "n");
    sigslot::signal1<int> s;
    s.connect(&a, &Receiver::onEvent);
    s.connect(&b, &Receiver::onEvent);
    // Appended while a (not the last) runs: called in the same emit.
    a.action = [&] { s.connect(&late, &Receiver::onEvent); a.action = nullptr; };
    s.emit(1);
    EXPECT_EQ(log, (Log{"a1", "b1", "n1"}));

    log.clear();
    Receiver x(&log, "x"), y(&log, "y");
    sigslot::signal1<int> t;
    t.connect(&x, &Receiver::onEvent);
    // Appended while x, the last one, runs: not called until the next emit.
    x.action = [&] { t.connect(&y, &Receiver::onEvent); x.action = nullptr; };
    t.emit(1);
    t.emit(2);
    EXPECT_EQ(log, (Log{"x1", "x2", "y2"}));
}

// "Last" counts live links only: links after the current one that an earlier
// slot of the same emit removed do not make a connection appended now callable.
TEST(Signal, AppendedConnectionAfterADeadTail)
{
    struct Case {
        const char* what;
        bool removeTailFirst;  // a removes c before b runs
        Log expected;
    };
    const Case cases[] = {
        {"b is the last live link when its call begins", true, {"a1", "b1", "a2", "b2", "n2"}},
        {"c is still live after b", false, {"a1", "b1", "c1", "n1", "a2", "b2", "c2", "n2"}},
    };
    for (const Case& c : cases) {
        Log log;
        Receiver a(&log, "a"), b(&log, "b"), tail(&log, "c"), late(&log, "n");
        sigslot::signal1<int> s;
        s.connect(&a, &Receiver::onEvent);
        s.connect(&b, &Receiver::onEvent);
        s.connect(&tail, &Receiver::onEvent);
        if (c.removeTailFirst)
            a.action = [&] { s.disconnect(&tail); a.action = nullptr; };
        b.action = [&] { s.connect(&late, &Receiver::onEvent); b.action = nullptr; };
        s.emit(1);
        s.emit(2);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

// A slot that removes the next link and appends one was not the last live
// link when its call began: the appended one runs in the same emit.
TEST(Signal, RemovingTheNextLinkInsideTheCallKeepsAppendedOnesCallable)
{
    Log log;
    Receiver a(&log, "a"), b(&log, "b"), late(&log, "n");
    sigslot::signal1<int> s;
    s.connect(&a, &Receiver::onEvent);
    s.connect(&b, &Receiver::onEvent);
    a.action = [&] {
        s.disconnect(&b);
        s.connect(&late, &Receiver::onEvent);
        a.action = nullptr;
    };
    s.emit(1);
    EXPECT_EQ(log, (Log{"a1", "n1"}));
}

// A slot that deletes the object owning the signal: no emit on the stack may
// touch the signal once that call returns (AddressSanitizer reports any use).
TEST(Signal, SignalDestroyedByItsOwnSlot)
{
    struct Owner {
        sigslot::signal1<int> changed;
    };
    enum Where { OnlySlot, LastSlot, MiddleSlot, NestedEmit, AfterARemoval };
    struct Case {
        const char* what;
        Where where;
        Log expected;
    };
    const Case cases[] = {
        {"the only slot", OnlySlot, {"k1"}},
        {"the last of three", LastSlot, {"a1", "b1", "k1"}},
        {"a slot in the middle: nothing after it runs", MiddleSlot, {"a1", "k1"}},
        {"inside an emit nested in another", NestedEmit, {"a1", "a2", "k2"}},
        {"with a dead link waiting for the sweep", AfterARemoval, {"a1", "k1"}},
    };
    for (const Case& c : cases) {
        Log log;
        Receiver a(&log, "a"), b(&log, "b"), killer(&log, "k");
        auto* owner = new Owner;
        sigslot::signal1<int>& s = owner->changed;
        switch (c.where) {
        case OnlySlot:
            s.connect(&killer, &Receiver::onEvent);
            break;
        case LastSlot:
            s.connect(&a, &Receiver::onEvent);
            s.connect(&b, &Receiver::onEvent);
            s.connect(&killer, &Receiver::onEvent);
            break;
        case MiddleSlot:
            s.connect(&a, &Receiver::onEvent);
            s.connect(&killer, &Receiver::onEvent);
            s.connect(&b, &Receiver::onEvent);
            break;
        case NestedEmit:
            // a re-emits once; the killer runs only in the inner emit.
            s.connect(&a, &Receiver::onEvent);
            s.connect(&killer, &Receiver::onEvent);
            a.action = [&] { a.action = nullptr; s.emit(2); };
            break;
        case AfterARemoval:
            s.connect(&a, &Receiver::onEvent);
            s.connect(&b, &Receiver::onEvent);
            s.connect(&killer, &Receiver::onEvent);
            a.action = [&] { s.disconnect(&b); };
            break;
        }
        bool deleted = false;
        killer.action = [&] {
            delete owner;
            deleted = true;
        };
        s.emit(1);
        EXPECT_TRUE(deleted) << c.what;
        EXPECT_EQ(log, c.expected) << c.what;
        // Every receiver forgot the destroyed signal.
        EXPECT_EQ(a.signalCount() + b.signalCount() + killer.signalCount(), 0u) << c.what;
    }
}

TEST(Signal, ReceiverConnectedTwiceIsCalledTwiceAndDisconnectRemovesOnlyOne)
{
    Log log;
    Receiver a(&log, "a");
    sigslot::signal1<int> s;
    s.connect(&a, &Receiver::onEvent);
    s.connect(&a, &Receiver::onEvent);
    s.emit(1);
    EXPECT_EQ(log, (Log{"a1", "a1"}));
    s.disconnect(&a);
    log.clear();
    s.emit(2);
    EXPECT_EQ(log, (Log{"a2"}));
}

// With one of two connections removed, the receiver must still know the signal,
// so that destroying it disconnects the remaining connection.
TEST(Signal, DisconnectKeepsReceiverRecordWhileAnotherConnectionRemains)
{
    Log log;
    sigslot::signal1<int> s;
    {
        Receiver a(&log, "a");
        s.connect(&a, &Receiver::onEvent);
        s.connect(&a, &Receiver::onEvent);
        s.disconnect(&a);
        EXPECT_EQ(a.connectionCount(&s), 1);
    }
    EXPECT_TRUE(s.empty());
    s.emit(1); // must not call into the destroyed receiver
    EXPECT_TRUE(log.empty());
}

TEST(Signal, DestroyedSignalIsForgottenByItsReceivers)
{
    Log log;
    Receiver a(&log, "a");
    {
        sigslot::signal0 s;
        s.connect(&a, &Receiver::onPlain);
        EXPECT_EQ(a.signalCount(), 1u);
    }
    EXPECT_EQ(a.signalCount(), 0u);
}

TEST(Signal, CopyIsAnIndependentSignalWithTheSameReceivers)
{
    Log log;
    Receiver a(&log, "a"), b(&log, "b");
    sigslot::signal1<int> s;
    s.connect(&a, &Receiver::onEvent);
    s.connect(&b, &Receiver::onEvent);
    {
        sigslot::signal1<int> copy(s);
        EXPECT_EQ(a.signalCount(), 2u);
        // Changes to the original during the copy's emit do not change its walk.
        a.action = [&] { s.disconnect(&b); };
        copy.emit(1);
    }
    EXPECT_EQ(log, (Log{"a1", "b1"}));
    EXPECT_EQ(a.signalCount(), 1u);
    EXPECT_EQ(b.signalCount(), 0u);
}

TEST(Signal, DuplicateConnectsAnotherReceiverWhereTheFirstIs)
{
    Log log;
    Receiver a(&log, "a");
    sigslot::signal1<int> s;
    s.connect(&a, &Receiver::onEvent);
    {
        Receiver copy(a);
        copy.name = "c";
        EXPECT_EQ(copy.signalCount(), 0u); // a copy starts unconnected
        for (sigslot::_signal_base* signal : a.getSenders())
            signal->slotDuplicate(&a, &copy);
        s.emit(1);
    }
    s.emit(2);
    EXPECT_EQ(log, (Log{"a1", "c1", "a2"}));
}

TEST(Signal, EmptySignalEmitsNothing)
{
    sigslot::signal2<int, const std::string&> s;
    s.emit(1, "x");
    EXPECT_TRUE(s.empty());
}

} // namespace
