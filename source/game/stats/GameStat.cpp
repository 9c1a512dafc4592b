/*
 * Holds one statistic's value and folds each sample in by its rule.
 */
#include "source/game/stats/GameStat.h"

GameStat::GameStat(const StatType& rule) : rule_(rule), value_(statStartValue(rule))
{
}

void GameStat::combine(float sample)
{
    value_ = combineStat(rule_, value_, sample);
}
