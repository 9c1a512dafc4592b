// States makers that make no states, for tests that run a game manager or a
// chapter without its state machine: a manager or chapter made while no maker
// is registered is a fatal error, so such a test says on purpose that it
// wants none. The fixture clears the maker again (setStatesMaker(nullptr)).
#pragma once

#include "source/game/VornhelmChapter.h"
#include "source/game/VornhelmGameMgr.h"

namespace testsupport {

inline void makeNoGameStates(VornhelmGameMgr&) {}
inline void makeNoChapterStates(VornhelmChapter&) {}

// Every manager made from now on has no states.
inline void registerEmptyGameStates()
{
    VornhelmGameMgr::setStatesMaker(&makeNoGameStates);
}

// Every chapter made from now on has no states.
inline void registerEmptyChapterStates()
{
    VornhelmChapter::setStatesMaker(&makeNoChapterStates);
}

} // namespace testsupport
