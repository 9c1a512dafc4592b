/*
 * These tests cover a state machine that keeps one current state per owner. On each change, it
 * calls exit on the old state, then enter on the new one, and hands the new state its owner. The
 * change runs even when the target is already current, while a null state clears the machine
 * without calling enter. Each test state writes its enter and exit calls to a shared log, so the
 * order of those calls can be compared directly.
 */
#include "engine/StaticStateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Owner;

struct TestState : StaticState<Owner> {
    TestState(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void enter() override { log->push_back("enter " + name); }
    void exit() override { log->push_back("exit " + name); }
    std::vector<std::string>* log;
    std::string name;
};

struct Owner {
    // The machine receives its owner at construction, and each state it enters records that owner.
    Owner() : machine(this) {}
    StaticStateMachine<Owner> machine;
};

TEST(StateMachine, TransitionsCallExitThenEnterAndSetTheOwner)
{
    std::vector<std::string> log;
    Owner owner;
    TestState a(&log, "a"), b(&log, "b");

    owner.machine.changeState(&a); // first state: only enter
    owner.machine.changeState(&b);
    owner.machine.changeState(&b); // to the current state: exit and enter again
    owner.machine.changeState(nullptr);
    owner.machine.changeState(&a); // after null: no exit
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b", "enter b",
                                             "exit b", "enter a"}));
    EXPECT_EQ(a.getOwner(), &owner);
    EXPECT_EQ(owner.machine.getCurrentState(), &a);
}

TEST(StateMachine, SharedStateTakesTheOwnerThatEnteredItLast)
{
    std::vector<std::string> log;
    Owner first, second;
    TestState shared(&log, "s");
    first.machine.changeState(&shared);
    second.machine.changeState(&shared);
    // A state shared by two machines keeps the owner of whichever machine entered it most
    // recently.
    EXPECT_EQ(shared.getOwner(), &second);
}

TEST(StateMachine, DefaultTickReturnsFalse)
{
    StaticState<Owner> plain;
    EXPECT_FALSE(plain.tick(0.1f));
    // A state that has never been entered has no owner, and its default tick returns false.
    EXPECT_EQ(plain.getOwner(), nullptr);
}

} // namespace
