// The fixture of the reward tests: real cells on real pots, with reward,
// sequence and random classes made in the test dataset.
#pragma once

#include "tests/support/game/KindsBoard.h"

class RewardFixture : public testsupport::KindsBoard {};
