// The rewards' registration: fills the factory slots of the reward, reward
// sequence and scoring event classes and the makers of the reward action
// words, and gives the cells' Reward state its reward finder. The game
// layer's registration call runs it once at start.
#pragma once

void registerRewardFactories();
