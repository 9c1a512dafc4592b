// Resolves a reward name to a new reward: a single reward, a sequence, or a
// weighted random choice among other names resolved in turn. A name reached
// twice within one lookup, and a name that is none of the three, are fatal
// data errors.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/ICellReward.h"

#include <string>

RefPtr<ICellReward> findReward(const std::string& name);
