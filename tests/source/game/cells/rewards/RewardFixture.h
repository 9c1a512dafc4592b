// The fixture of the reward tests: real cells on real pots, with reward,
// sequence and random classes made in the test dataset.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/CellRewardClass.h"
#include "source/data/CellRewardRandomClass.h"
#include "source/data/CellRewardSequenceClass.h"
#include "tests/support/game/KindsBoard.h"

#include <string>
#include <utility>
#include <vector>

class RewardFixture : public testsupport::KindsBoard {
protected:
    // An action entry: its word and its parameters.
    using Entry = std::vector<std::pair<const char*, const char*>>;

    CellRewardClass* addReward(const std::string& name);
    // An action on the reward's preparing (prepare) or giving timeline.
    static void addAction(CellRewardClass* reward, bool prepare, float delay, const std::string& word,
                          const Entry& parameters = {});
    CellRewardSequenceClass* addSequence(const std::string& name, const std::vector<std::string>& names);
    CellRewardRandomClass* addRandom(const std::string& name,
                                     const std::vector<std::pair<std::string, float>>& entries);
};
