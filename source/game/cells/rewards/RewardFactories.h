// The rewards' registration: fills the factory slots of the reward, reward
// sequence and scoring event classes. The game layer's registration call runs
// it once at start.
#pragma once

void registerRewardFactories();
