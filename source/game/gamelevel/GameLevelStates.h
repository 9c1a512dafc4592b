// The states a normal level runs through, one a file: Init until it starts,
// the intro while the board fades in, play (with click frenzies and their
// cool-down inside it), the post-level counts, Done, and the
// self-destruction that fades the board out and lets the level go.
#pragma once

#include "source/game/gamelevel/LevelClickFrenzyCooldownState.h"
#include "source/game/gamelevel/LevelClickFrenzyState.h"
#include "source/game/gamelevel/LevelCoolDownState.h"
#include "source/game/gamelevel/LevelCountMoneyState.h"
#include "source/game/gamelevel/LevelDoneState.h"
#include "source/game/gamelevel/LevelInitState.h"
#include "source/game/gamelevel/LevelIntroState.h"
#include "source/game/gamelevel/LevelJackpotCountState.h"
#include "source/game/gamelevel/LevelPlayState.h"
#include "source/game/gamelevel/LevelTimeCountState.h"
#include "source/game/gamelevel/SelfDestructState.h"
