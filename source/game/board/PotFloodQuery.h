// The record of one flood search over the pots (IPot::visit): how deep it may
// still go, every pot entered so far, the chain from the start to the pot
// being tried, an optional goal and the criteria a pot must meet for the
// search to go on through it. The caller owns it; the pots fill it in.
#pragma once

#include <list>
#include <set>
#include <vector>

class IPot;

struct PotFloodQuery {
    // A test of a pot against the chain so far with the caller's argument.
    using Test = bool (*)(IPot* pot, const std::list<IPot*>& chain, void* argument);
    struct Criterion {
        Test test = nullptr;
        void* argument = nullptr;
    };

    int remainingDepth = 0;
    std::vector<IPot*> entered;      // every pot entered, in order
    std::list<IPot*> chain;          // the current chain, most recent last
    Test goal = nullptr;             // optional
    void* goalArgument = nullptr;
    std::vector<Criterion> criteria;
    std::set<IPot*> enteredSet;

    bool hasEntered(IPot* pot) const { return enteredSet.count(pot) != 0; }
};
