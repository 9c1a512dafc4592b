// The fixture of the reward tests: real cells on real pots, with reward,
// sequence and random classes made in the test dataset.
#pragma once

#include "tests/support/game/KindsBoard.h"

class RewardFixture : public testsupport::KindsBoard {
protected:
    // The coins, stars and freezes given are read off the recording HUD.
    RewardFixture() { recordHud(); }
};
